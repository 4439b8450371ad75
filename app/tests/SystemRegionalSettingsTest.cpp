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
    // Words between the parts of the time ("AP h시 m분 s초", "H時mm分ss秒",
    // "HH 'h' mm 'min' ss 's'", "H นาฬิกา mm นาที ss วินาที"): ":" stands between
    // the parts; the day period keeps its text and place.
    QTest::newRow("Korean") << "ko_KR" << "." << QString::fromUtf8("05. 4. 18. 오후 1:05:09")
                            << QString::fromUtf8("05. 4. 18. 오전 9:05:09");
    QTest::newRow("Japanese") << "ja_JP" << "." << "2005/04/18 13:05:09" << "2005/04/18 9:05:09";
    QTest::newRow("Canadian French") << "fr_CA" << "," << "2005-04-18 13:05:09" << "2005-04-18 09:05:09";
    QTest::newRow("Thai") << "th_TH" << "." << "18/4/05 13:05:09" << "18/4/05 9:05:09";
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
             QString::fromUtf8("오후 1:05:09"));
  }

  void monthNamesComeFromTheLocale() {
    const RegionalSettings s = RegionalSettingsFromLocale(QLocale(QStringLiteral("de_DE")));
    QCOMPARE(QString::fromStdString(s.ShortMonthNames[11]), QStringLiteral("Dez."));
    QCOMPARE(QString::fromStdString(s.LongDayNames[0]), QStringLiteral("Sonntag"));
  }
};

QTEST_APPLESS_MAIN(SystemRegionalSettingsTest)
#include "SystemRegionalSettingsTest.moc"
