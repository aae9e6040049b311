// Conversions shared by many windows: rounding, date formats, colours, coordinates, texts.
#include "core/app/ZtColor.h"
#include "core/app/ZtConvert.h"
#include "core/app/ZtSession.h"

#include <QTest>

// Table-driven checks of the shared conversion helpers: decimal rounding, date-format patterns
// built from a date order and two styles, dates formatted in the user's language, colour names and
// numbers, degree-minute-second texts, padding and field conversions, and the session reset. Each
// _data slot fills a row table that QtTest replays through the matching slot, which fetches the
// columns by name and type. The metatype declaration lets a TZtDateOrder column be stored in and
// fetched from that table. init resets the session before every run, so a language or date order
// set by one test does not reach the next.
Q_DECLARE_METATYPE(TZtDateOrder)

class TstConvert : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test run and restores the session defaults that the rows below rely on,
    // such as language 1 and the month-day-year order.
    void init() { ZtSessionReset(QStringLiteral("test")); }

    void roundDecimals_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("expected");
        // Halves go away from zero on both signs. So 2.5 gives 3 and -2.5 gives -3, not 2 and -2.
        QTest::newRow("half up") << 2.5 << 0 << 3.0;
        QTest::newRow("half away from zero") << -2.5 << 0 << -3.0;
        // 0.125 is exact in binary, so 12.5 hundredths is a true half and rounds up to 13
        // hundredths.
        QTest::newRow("exact half at 2") << 0.125 << 2 << 0.13;
        QTest::newRow("negative half at 2") << -0.125 << 2 << -0.13;
        QTest::newRow("below half") << 0.124 << 2 << 0.12;
        // 1.115 is stored just below the half; in double arithmetic x*100 rounds up to 111.5,
        // in extended precision it stays below.
        QTest::newRow("extended precision") << 1.115 << 2 << 1.11;
        // A value that already has the wanted decimals must come back unchanged, although 0.22
        // itself is not exact in binary.
        QTest::newRow("no decimals to drop") << 0.22 << 2 << 0.22;
        // 0.123456 at 4 decimals gives 1234.56, which rounds to 1235 and then to 0.1235.
        QTest::newRow("four decimals") << 0.123456 << 4 << 0.1235;
    }

    void roundDecimals()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(double, expected);
        // QCOMPARE on doubles allows a small relative tolerance. That tolerance is far narrower
        // than a hundredth, so 1.11 against 1.12 still fails.
        QCOMPARE(RoundDecimals(value, decimals), expected);
    }

    void dateTimeFormat_data()
    {
        QTest::addColumn<TZtDateOrder>("order");
        QTest::addColumn<int>("dateStyle");
        QTest::addColumn<int>("timeStyle");
        QTest::addColumn<QString>("expected");
        // Date style 2 with the month-day-year order gives short weekday and month names. Time
        // style 0 adds no time part.
        QTest::newRow("date line") << doMDY << 2 << 0 << "ddd, mmm d, yy";
        QTest::newRow("DMY long") << doDMY << 3 << 0 << "dddd, d mmmm, yyyy";
        QTest::newRow("YMD short") << doYMD << 1 << 0 << "yy/mm/dd";
        // Time style 2 appends seconds and am/pm after a space. Style 3 adds milliseconds and a
        // one-letter a/p marker with no space before it.
        QTest::newRow("am/pm") << doDMY << 0 << 2 << "dd/mm/yyyy hh:nn:ss am/pm";
        QTest::newRow("a/p ms") << doMDY << 0 << 3 << "mm/dd/yyyy hh:nn:ss.zzza/p";
        // Style 4 gives the ISO pattern only together with doISO. doISO with another style falls
        // back to mm/dd/yyyy, and so does a real order with style 4.
        QTest::newRow("iso") << doISO << 4 << 3 << "yyyy-mm-dd hh:nn:ss.zzz";
        QTest::newRow("iso other style") << doISO << 0 << 0 << "mm/dd/yyyy";
        QTest::newRow("real order with style 4") << doYMD << 4 << 0 << "mm/dd/yyyy";
    }

    void dateTimeFormat()
    {
        QFETCH(TZtDateOrder, order);
        QFETCH(int, dateStyle);
        QFETCH(int, timeStyle);
        QFETCH(QString, expected);
        QCOMPARE(ZtDateTimeFormat(order, dateStyle, timeStyle), expected);
    }

    void formatDateTime_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        // Language code 1 prints English names and 2 prints Italian ones.
        QTest::newRow("date line en") << "1"
                                      << "ddd, mmm d, yy"
                                      << "Thu, Jul 14, 11";
        QTest::newRow("date line it") << "2"
                                      << "ddd, d mmm, yy"
                                      << "gio, 14 lug, 11";
        QTest::newRow("long it") << "2"
                                 << "dddd, d mmmm, yyyy"
                                 << "giovedì, 14 luglio, 2011";
        // Hour 15 prints as 03: hh is read on the 12-hour clock when an am/pm or a/p marker is
        // present in the pattern.
        QTest::newRow("pm") << "1"
                            << "dd/mm/yyyy hh:nn:ss am/pm"
                            << "14/07/2011 03:05:03 pm";
        QTest::newRow("a/p") << "1"
                             << "mm/dd/yy hh:nna/p"
                             << "07/14/11 03:05p";
        QTest::newRow("iso") << "1"
                             << "yyyy-mm-dd hh:nn:ss.zzz"
                             << "2011-07-14 15:05:03.120";
        // After an hour token, m means minutes, not month. Single letters print without leading
        // zeros, so 15:05 becomes 15:5.
        QTest::newRow("m after h is minutes") << "1"
                                              << "h:m"
                                              << "15:5";
        // Text inside single or double quotes is copied without its quotes, so mm and d stay
        // literal.
        QTest::newRow("quoted text") << "1"
                                     << "yyyy 'mm' \"d\""
                                     << "2011 mm d";
    }

    void formatDateTime()
    {
        QFETCH(QString, language);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        // The formatter reads the language from the current user when it runs, so setting it here
        // is enough. init restores it for the next row.
        ZtCurrentUser().Language = language;
        // A Thursday afternoon with milliseconds exercises weekday and month names, the pm marker
        // and the zzz token at once.
        QCOMPARE(ZtFormatDateTime(format, QDateTime(QDate(2011, 7, 14), QTime(15, 5, 3, 120))), expected);
    }

    void colourText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        // Colour names match in any letter case. A plain decimal, negative ones included, is read
        // as a stored colour value. A leading $ introduces hex.
        QTest::newRow("name") << "clRed" << int(clRed);
        QTest::newRow("name any case") << "CLNAVY" << int(clNavy);
        QTest::newRow("stored navy") << "8388608" << int(clNavy);
        QTest::newRow("button face") << "-16777201" << int(clBtnFace);
        QTest::newRow("hex") << "$00FF0000" << int(clBlue);
        // The expected value goes through the same QColor conversion the program uses, so it
        // follows QColor's own table of web names.
        QTest::newRow("web name") << "steelblue" << int(ZtQColorToColor(QColor(QStringLiteral("steelblue"))));
        // Empty, unreadable and out-of-range texts all yield the default passed in, here
        // clBackground.
        QTest::newRow("empty") << "" << int(clBackground);
        QTest::newRow("unreadable") << "navyish" << int(clBackground);
        QTest::newRow("out of range") << "99999999999" << int(clBackground);
    }

    void colourText()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(int(ZtStrToColorDef(text, clBackground)), expected);
    }

    void colourRoundTrip()
    {
        // Each colour, named or not, must survive ColorToStr followed by TryStrToColor. back
        // starts at 0, so the check only passes if the parse writes the matching value.
        for (TColor c : {clNavy, clBtnFace, clBackground, TColor(0x123456), clNone}) {
            TColor back = 0;
            QVERIFY(ZtTryStrToColor(ZtColorToStr(c), back));
            QCOMPARE(back, c);
        }
        // Named colours print by name. Other values print as $ followed by eight hex digits.
        QCOMPARE(ZtColorToStr(clNavy), QStringLiteral("clNavy"));
        QCOMPARE(ZtColorToStr(0x123456), QStringLiteral("$00123456"));
        QCOMPARE(ZtColorToQColor(clNavy), QColor(0, 0, 128));
        // The low byte becomes red and the high byte blue: 0x123456 gives red 0x56, green 0x34 and
        // blue 0x12.
        QCOMPARE(ZtColorToQColor(0x123456), QColor(0x56, 0x34, 0x12));
    }

    void coordinates_data()
    {
        QTest::addColumn<int>("deg");
        QTest::addColumn<int>("min");
        QTest::addColumn<double>("sec");
        QTest::addColumn<QString>("hemisphere");
        QTest::addColumn<QString>("expected");
        // Hemisphere codes 1 to 4 print North, South, East and West, as the rows show.
        QTest::newRow("north") << 45 << 30 << 12.0 << "1"
                               << "45° 30' 12.00\" North";
        // Seconds are rounded to two significant digits before being printed with two decimals. So
        // 45.67 becomes 46.00 and 5.678 becomes 5.70.
        QTest::newRow("two significant digits") << 10 << 5 << 45.67 << "3"
                                                << "10° 5' 46.00\" East";
        QTest::newRow("small seconds") << 9 << 0 << 5.678 << "4"
                                       << "9° 0' 5.70\" West";
        // With every part zero and no hemisphere the result is empty. A hemisphere alone is enough
        // to print the zeros.
        QTest::newRow("nothing") << 0 << 0 << 0.0 << ""
                                 << "";
        QTest::newRow("zero with hemisphere") << 0 << 0 << 0.0 << "2"
                                              << "0° 0' 0.00\" South";
    }

    void coordinates()
    {
        QFETCH(int, deg);
        QFETCH(int, min);
        QFETCH(double, sec);
        QFETCH(QString, hemisphere);
        QFETCH(QString, expected);
        QCOMPARE(ZtDmsToStr(deg, min, sec, hemisphere), expected);
    }

    void texts()
    {
        // Zero padding never truncates: 123456 is wider than 3 and stays whole.
        QCOMPARE(ZtIntToZeroStr(42, 5), QStringLiteral("00042"));
        QCOMPARE(ZtIntToZeroStr(123456, 3), QStringLiteral("123456"));
        // The fill text is repeated and cut at the width. A text already longer than the width is
        // itself cut to it.
        QCOMPARE(ZtPadStr(QStringLiteral("ab"), QStringLiteral("-="), 5), QStringLiteral("ab-=-"));
        QCOMPARE(ZtPadStr(QStringLiteral("abcdef"), QStringLiteral("-"), 3), QStringLiteral("abc"));
        QCOMPARE(ZtRepeatStr(QStringLiteral("ab"), 3), QStringLiteral("ababab"));
        // A negative count gives an empty string rather than failing.
        QCOMPARE(ZtRepeatStr(QStringLiteral("ab"), -1), QString());
        QCOMPARE(ZtQuotedStr(QStringLiteral("Garda")), QStringLiteral("\"Garda\""));
        // The lower-case letter y reads as true, but the word Yes does not.
        QVERIFY(ZtIndToBool(QStringLiteral("y")));
        QVERIFY(!ZtIndToBool(QStringLiteral("Yes")));
        QCOMPARE(ZtBoolToInd(false), QStringLiteral("N"));
        // Null fields read as an empty string or 0. Text that is not a number also reads as 0.
        QCOMPARE(ZtFieldToStr(QVariant()), QString());
        QCOMPARE(ZtFieldToInt(QVariant()), 0);
        QCOMPARE(ZtFieldToInt(QVariant(QStringLiteral("abc"))), 0);
        QCOMPARE(ZtFieldToFloat(QVariant(QStringLiteral("2.5"))), 2.5);
        // An invalid date is stored as a null field, and a null field reads back as an invalid
        // date.
        QVERIFY(ZtDateToField(QDateTime()).isNull());
        QVERIFY(!ZtFieldToDate(QVariant()).isValid());
        const QDateTime when(QDate(2011, 7, 14), QTime(9, 5, 3));
        // An ISO text with milliseconds read from a field gives back the same moment.
        QCOMPARE(ZtFieldToDate(QVariant(when.toString(Qt::ISODateWithMs))), when);
    }

    void sessionHelpers()
    {
        // These values are set before the reset to show what it restores. Language, form settings
        // and date order go back to their defaults, while the menu style is kept.
        ZtCurrentUser().MenuStyle = QStringLiteral("7");
        ZtCurrentUser().Language = QStringLiteral("2");
        ZtCurrentUser().FormSettings << QStringLiteral("line");
        ZtSetDateOrder(QStringLiteral("D"));
        // The argument of the reset becomes the application title.
        ZtSessionReset(QStringLiteral("Quorvel Project"));
        QCOMPARE(ZtCurrentUser().Language, QStringLiteral("1"));
        QCOMPARE(ZtCurrentUser().MenuStyle, QStringLiteral("7")); // not reset
        QVERIFY(ZtCurrentUser().FormSettings.isEmpty());
        QCOMPARE(ZtSystem().DateOrder, doMDY);
        QCOMPARE(ZtSystem().ApplicationTitle, QStringLiteral("Quorvel Project"));
        // Codes D, Y and M choose the order. Any other code falls back to month-day-year.
        for (const auto &[code, order] : {std::pair{"D", doDMY}, {"Y", doYMD}, {"M", doMDY}, {"x", doMDY}}) {
            ZtSetDateOrder(QString::fromLatin1(code));
            QCOMPARE(ZtSystem().DateOrder, order);
        }
        // Temporary record ids are negative, and each call returns one less than the one before.
        const int first = ZtTempRecordId();
        QVERIFY(first < 0);
        QCOMPARE(ZtTempRecordId(), first - 1);
    }
};

QTEST_GUILESS_MAIN(TstConvert)
#include "tst_app_convert.moc"
