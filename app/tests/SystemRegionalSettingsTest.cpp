#include <QtTest>

#include "app/SystemRegionalSettings.h"
#include "report/DateTimeText.h"

class SystemRegionalSettingsTest : public QObject {
  Q_OBJECT

 private slots:
  void readsTheLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("stamp");  // 18 April 2005, 13:05:09
    QTest::addColumn<QString>("morning");  // 18 April 2005, 09:05:09
    QTest::newRow("German") << "de_DE" << "," << "18.04.05 13:05:09" << "18.04.05 09:05:09";
    QTest::newRow("US English") << "en_US" << "." << "4/18/05 1:05:09 PM" << "4/18/05 9:05:09 AM";
    QTest::newRow("C") << "C" << "." << "18 Apr 2005 13:05:09" << "18 Apr 2005 09:05:09";
    QTest::newRow("Finnish") << "fi_FI" << "," << "18.4.2005 13.05.09" << "18.4.2005 9.05.09";
    QTest::newRow("British") << "en_GB" << "." << "18/04/2005 13:05:09" << "18/04/2005 09:05:09";
  }

  void readsTheLocale() {
    QFETCH(QString, locale);
    QFETCH(QString, separator);
    QFETCH(QString, stamp);
    QFETCH(QString, morning);
    const RegionalSettings s = RegionalSettingsFromLocale(QLocale(locale));
    QCOMPARE(QString::fromStdString(s.DecimalSeparator), separator);
    QCOMPARE(QString::fromStdString(DateTimeText(ReportTimeOf({2005, 4, 18, 13, 5, 9}), s)), stamp);
    QCOMPARE(QString::fromStdString(DateTimeText(ReportTimeOf({2005, 4, 18, 9, 5, 9}), s)), morning);
  }

  void dayPeriodBeforeTheTime() {
    const RegionalSettings s = RegionalSettingsFromLocale(QLocale(QStringLiteral("ko_KR")));
    QVERIFY(s.TwelveHourClock);
    QVERIFY(s.DayPeriodBeforeTime);
    QVERIFY(!s.HourLeadingZero);
    QCOMPARE(QString::fromStdString(TimeText(CalendarTimeOf(ReportTimeOf({2005, 4, 18, 13, 5, 9})), s)),
             QString::fromUtf8("오후 1시 05시 09"));
  }

  void monthNamesComeFromTheLocale() {
    const RegionalSettings s = RegionalSettingsFromLocale(QLocale(QStringLiteral("de_DE")));
    QCOMPARE(QString::fromStdString(s.ShortMonthNames[11]), QStringLiteral("Dez."));
    QCOMPARE(QString::fromStdString(s.LongDayNames[0]), QStringLiteral("Sonntag"));
  }
};

QTEST_APPLESS_MAIN(SystemRegionalSettingsTest)
#include "SystemRegionalSettingsTest.moc"
