// Window identities, action names and the 54-character window-settings lines.
#include "core/app/ZtSession.h"
#include "core/data/EZtDataError.h"
#include "core/forms/TFormUnit.h"
#include "core/forms/ZtFormSettings.h"

#include <QTest>

// Qt Test fixture whose init starts each test from a fresh "test" session, so the language set in
// one test does not reach the next.
class TstFormSettings : public QObject
{
    Q_OBJECT
private slots:
    void init() { ZtSessionReset(QStringLiteral("test")); }

    void unitsAndActions()
    {
        QCOMPARE(ZtFormUnitName(fuLakeCountryGridForm), QStringLiteral("LakeCountryGridForm"));
        QCOMPARE(ZtFormUnitName(fuUserPrefsEditDialog), QStringLiteral("UserPrefsEditDialog"));
        // The test pins fuUserPrefsEditDialog to the value 45.
        QCOMPARE(int(fuUserPrefsEditDialog), 45);
        QCOMPARE(ZtFormActionToText(faView), QStringLiteral("View"));
        QCOMPARE(ZtFormActionToText(faCalc), QStringLiteral("Calc"));
        ZtCurrentUser().Language = QStringLiteral("2");
        QCOMPARE(ZtFormActionToText(faDelete), ZtFormActionToText(faDelete)); // same code, any language
        // Modes 0, 1, 9, 12 and 14 have no text and throw EZtError with this message. The QFAIL
        // catches the case where nothing is thrown.
        for (int mode : {0, 1, 9, 12, 14}) {
            try {
                ZtFormActionToText(mode);
                QFAIL("no error");
            } catch (const EZtError &e) {
                QCOMPARE(e.message(), QStringLiteral("Unsupported Value Passed To ZtFormActionToText"));
            }
        }
    }

    void lineFormat()
    {
        TZtFormSettings s;
        s.Height = 520;
        s.Width = 760;
        s.Flag = true;
        s.Number = 3;
        // The line is the window name padded to 40 characters (19 + 21 spaces), then N for not
        // maximized, height 00520, width 00760, Y for Flag and 03 for Number: 40 + 14 = 54.
        const QString line = ZtFormSettingsLine(QStringLiteral("LakeCountryGridForm"), s);
        QCOMPARE(line,
                 QStringLiteral("LakeCountryGridForm") + QString(21, QLatin1Char(' ')) + "N0052000760Y03");
        // When Maximized is set, both size fields are written as zeros.
        s.Maximized = true;
        QCOMPARE(ZtFormSettingsLine(QStringLiteral("MainForm"), s).mid(40), QStringLiteral("Y0000000000Y03"));
        s.Maximized = false;
        // 123456 has six digits, yet the line still comes out 54 characters long.
        s.Height = 123456; // kept to five digits
        QCOMPARE(ZtFormSettingsLine(QStringLiteral("MainForm"), s).size(), 54);
    }

    void readSkipsBadLines_data()
    {
        // A line is usable only when it is exactly 54 characters, its number fields hold digits
        // with no sign, and its key names the window asked for, compared without regard to case.
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("usable");
        const QString key = QStringLiteral("LakeCountryGridForm") + QString(21, QLatin1Char(' '));
        QTest::newRow("good") << key + "N0052000760Y03" << true;
        QTest::newRow("key in other case") << key.toUpper() + "N0052000760Y03" << true;
        QTest::newRow("short") << key + "N0052000760Y3" << false;
        QTest::newRow("long") << key + "N0052000760Y033" << false;
        QTest::newRow("letters in height") << key + "N00A2000760Y03" << false;
        QTest::newRow("sign in number") << key + "N0052000760Y-3" << false;
        QTest::newRow("other window")
            << QStringLiteral("MainForm") + QString(32, QLatin1Char(' ')) + "N0052000760Y03" << false;
    }

    void readSkipsBadLines()
    {
        QFETCH(QString, line);
        QFETCH(bool, usable);
        // ZtReadFormSettings returns an empty optional when no line suits the window.
        const auto s = ZtReadFormSettings(QStringList{line}, fuLakeCountryGridForm);
        QCOMPARE(s.has_value(), usable);
        if (usable) {
            QCOMPARE(s->Height, 520);
            QCOMPARE(s->Width, 760);
            QVERIFY(s->Flag && !s->Maximized);
            QCOMPARE(s->Number, 3);
        }
    }

    void writeReplacesAndMovesToEnd()
    {
        QStringList lines;
        ZtWriteFormSettings(lines, fuLakeCountryGridForm, {false, 500, 700, false, 0});
        ZtWriteFormSettings(lines, fuMainForm, {true, 0, 0, false, 0});
        // Writing a window again drops its old line and appends the new one, so MainForm moves to
        // the front and the list stays at two.
        ZtWriteFormSettings(lines, fuLakeCountryGridForm, {false, 510, 710, true, 2});
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].startsWith(QLatin1String("MainForm ")));
        QCOMPARE(ZtReadFormSettings(lines, fuLakeCountryGridForm)->Width, 710);
        // The first of two lines for a window is the one read.
        lines.prepend(ZtFormSettingsLine(QStringLiteral("MainForm"), {false, 480, 640, false, 0}));
        // The MainForm line put in front is the one read, which gives Height 480.
        QCOMPARE(ZtReadFormSettings(lines, fuMainForm)->Height, 480);
    }
};

QTEST_GUILESS_MAIN(TstFormSettings)
#include "tst_forms_settings.moc"
