// The folder the desktop entry starts the window in: the documents folder
// user-dirs.dirs names, or the home folder where it does not exist.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "app/DocumentsFolder.h"

class DocumentsFolderTest : public QObject {
  Q_OBJECT

 private slots:
  void theUsersDocumentsFolderElseHome();
};

void DocumentsFolderTest::theUsersDocumentsFolderElseHome() {
  QTemporaryDir home;
  QVERIFY(home.isValid());
  qputenv("HOME", home.path().toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
  QVERIFY(QDir(home.path()).mkpath(QStringLiteral("config")));
  QFile dirs(home.path() + QStringLiteral("/config/user-dirs.dirs"));
  QVERIFY(dirs.open(QIODevice::WriteOnly));
  dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
  dirs.close();
  // Named but not there: the home folder.
  QCOMPARE(DocumentsFolder(), home.path());
  QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Papers")));
  QCOMPARE(DocumentsFolder(), home.path() + QStringLiteral("/Papers"));
}

QTEST_GUILESS_MAIN(DocumentsFolderTest)
#include "DocumentsFolderTest.moc"
