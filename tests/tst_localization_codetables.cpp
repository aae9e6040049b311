// Code tables and the text localizer (no database).
#include "core/app/ZtSession.h"
#include "core/data/EZtDataError.h"
#include "core/localization/ZtCode.h"
#include "core/localization/ZtCodeRow.h"
#include "core/localization/ZtLocalize.h"

#include <QRegularExpression>
#include <QTest>

// Checks the static code tables and the text localizer without a database. It covers designed row
// counts, code-to-text lookup by language and column with its fallbacks, and conversions between
// codes, tags and indexes. It also covers list building, that Italian texts keep the English
// markers, and the formatting and error paths of the localizer. init() resets the session before
// every test, and setLanguage then writes the language on the current user. Language "1" gives
// English and "2" gives Italian. Tables or codes that a lookup does not handle raise EZtError with
// a message naming the code and the function.
Q_DECLARE_METATYPE(TZtCode)

class TstCodeTables : public QObject
{
    Q_OBJECT

    static void setLanguage(const QString &language) { ZtCurrentUser().Language = language; }
    // Rows of a table without the texts added in blocks (codes "Q" or "R" and two
    // digits), so that adding texts does not change the designed counts.
    static int designedRows(TZtCode table)
    {
        int n = 0;
        for (const TZtCodeRow &row : ZtCodeRows(table)) {
            const QString code = QLatin1String(row.code);
            // For example, a block code such as R12A is skipped, while 0302 is counted. The fourth
            // character is not checked.
            const bool added = table == ZtCode_UI_LOCALIZER && code.size() == 4 &&
                               (code[0] == QLatin1Char('Q') || code[0] == QLatin1Char('R')) &&
                               code[1].isDigit() && code[2].isDigit();
            n += added ? 0 : 1;
        }
        return n;
    }

private slots:
    void init() { ZtSessionReset(QStringLiteral("test")); }

    void rowCounts()
    {
        // Counts are listed in enumeration order. If a table is added without a count here,
        // aggregate initialisation gives it 0, so the test fails until a count is added.
        const int expected[ZtCodeTableCount] = {3, 8, 25, 7, 3, 15,  113, 3, 4, 2,
                                                2, 2, 4,  9, 4, 544, 34,  2, 2};
        for (int t = 0; t < ZtCodeTableCount; ++t)
            QCOMPARE(designedRows(TZtCode(t)), expected[t]);
    }

    // defaultKind picks what an unknown code returns: 0 gives "Unknown", 1 gives "Invalid" and 2
    // gives an empty string. Codes match regardless of case. An empty language and language "3"
    // both give the Italian text.
    void codeToDesc_data()
    {
        QTest::addColumn<TZtCode>("table");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("defaultKind");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");

        QTest::newRow("italian") << ZtCode_UI_LOCALIZER << "0302" << 1 << 0 << "2"
                                 << "Gestione del lago";
        QTest::newRow("english") << ZtCode_UI_LOCALIZER << "0302" << 1 << 0 << "1"
                                 << "Lake Master Setup";
        QTest::newRow("lower-case code") << ZtCode_UI_LOCALIZER << "070d" << 1 << 0 << "1"
                                         << "Class (Probability)";
        QTest::newRow("empty language is Italian") << ZtCode_YES_NO_IND << "Y" << 1 << 0 << ""
                                                   << "Sì";
        QTest::newRow("language 3 is Italian") << ZtCode_GEOCODE_ALL << "4" << 1 << 0 << "3"
                                               << "Ovest";
        // With column 2, the second text comes back even though the language is English.
        QTest::newRow("column 2 asked directly") << ZtCode_GEOCODE_ALL << "4" << 2 << 0 << "1"
                                                 << "Ovest";
        QTest::newRow("validation name lower-case")
            << ZtCode_VAL_MESSAGES << "vmrequiredfield" << 1 << 0 << "1"
            << "Is A Required Field";
        QTest::newRow("validation italian") << ZtCode_VAL_MESSAGES << "VMNONE" << 1 << 0 << "2"
                                            << "Nessuno";
        QTest::newRow("unknown, kind 0") << ZtCode_UI_LOCALIZER << "ZZZZ" << 1 << 0 << "1"
                                         << "Unknown";
        QTest::newRow("unknown, kind 1") << ZtCode_UI_LOCALIZER << "ZZZZ" << 1 << 1 << "1"
                                         << "Invalid";
        QTest::newRow("unknown, kind 2") << ZtCode_UI_LOCALIZER << "ZZZZ" << 1 << 2 << "1"
                                         << "";
        // A table with one text column returns that text whatever the language.
        QTest::newRow("one-language table ignores language")
            << ZtCode_DATA_GROUP_SURVEY << "070100" << 1 << 0 << "2"
            << "Survey Shoreline Functioning Index (SFI) Result";
        QTest::newRow("group tables differ") << ZtCode_DATA_GROUP_ALL << "070100" << 1 << 0 << "1"
                                             << "Survey IFP Result";
        QTest::newRow("field name") << ZtCode_DATA_FIELD << "050401" << 1 << 0 << "2"
                                    << "Pende";
        // In the field table, column 2 holds the description, not an Italian text.
        QTest::newRow("field description") << ZtCode_DATA_FIELD << "050401" << 2 << 0 << "2"
                                           << "01 STR_OTHR Slope of  Banks";
        // Texts are returned exactly as stored, with no trimming.
        QTest::newRow("trailing spaces kept") << ZtCode_DATA_SECTION << "060" << 1 << 0 << "2"
                                              << "Giudizio personale  ";
    }

    void codeToDesc()
    {
        QFETCH(TZtCode, table);
        QFETCH(QString, code);
        QFETCH(int, column);
        QFETCH(int, defaultKind);
        QFETCH(QString, language);
        QFETCH(QString, expected);
        setLanguage(language);
        QCOMPARE(ZtCodeToDesc(table, code, column, defaultKind), expected);
    }

    void tableOutsideEnumeration()
    {
        try {
            // A table number one past the last enumerator is rejected. The message shows the table
            // number.
            ZtCodeToDesc(TZtCode(ZtCodeTableCount), QStringLiteral("1"));
            QFAIL("no error");
        } catch (const EZtError &e) {
            QCOMPARE(e.message(), QStringLiteral("ZtCode \"19\" Not In \"ZtCodeToDesc\""));
        }
    }

    void positions()
    {
        QCOMPARE(ZtTagToCode(ZtCode_UI_LOCALIZER, 1), QStringLiteral("0000"));
        QCOMPARE(ZtTagToCode(ZtCode_UI_LOCALIZER, 0), QString());
        QCOMPARE(ZtTagToCode(ZtCode_UI_LOCALIZER, int(ZtCodeRows(ZtCode_UI_LOCALIZER).size()) + 1),
                 QString());
        // Tags count rows from 1. Tag 0 and the row count plus one both give an empty code, and a
        // miss gives -1. The lookup of "n" shows that code matching ignores case.
        QCOMPARE(ZtCodeToTag(ZtCode_UI_LOCALIZER, QStringLiteral("3002")), 544);
        QCOMPARE(ZtCodeToTag(ZtCode_MENU_STYLE, QStringLiteral("x")), -1);
        QCOMPARE(ZtCodeToTag(ZtCode_YES_NO_IND, QStringLiteral("n")), 2);
        QCOMPARE(ZtIndexToCode(ZtCode_DATE_ORDER, 2), QStringLiteral("Y"));
        QCOMPARE(ZtIndexToCode(ZtCode_DATE_ORDER, 3), QString());
        QCOMPARE(ZtCodeToIndex(ZtCode_DATE_ORDER, QStringLiteral("M")), 0);
        // Indexes count from 0, and a miss gives -2, not the -1 that tag lookups return.
        QCOMPARE(ZtCodeToIndex(ZtCode_DATE_ORDER, QStringLiteral("Q")), -2);
    }

    void dataFieldLists()
    {
        // names starts with a stale entry. The first name after the call shows that the lists are
        // replaced, not appended to.
        QStringList names{QStringLiteral("stale")}, descriptions, codes;
        ZtLoadDataFieldLists(QStringLiteral("040100"), names, descriptions, codes);
        QCOMPARE(codes, (QStringList{"040101", "040102", "040103", "040104", "040105"}));
        QCOMPARE(names.first(), QStringLiteral("040101 - Arbo"));
        QCOMPARE(descriptions.last(), QStringLiteral("05 ECO_VEGO Bare Soil"));

        // A four-digit prefix matches no group, and all three lists come back empty.
        ZtLoadDataFieldLists(QStringLiteral("0401"), names, descriptions, codes);
        QVERIFY(names.isEmpty() && descriptions.isEmpty() && codes.isEmpty());
    }

    void listItems()
    {
        setLanguage(QStringLiteral("2"));
        // With false, each item is "code - text". With true, as on the next line, only the texts
        // are listed.
        QCOMPARE(ZtCodeListItems(ZtCode_DATA_TABLE, 1, false).first(), QStringLiteral("1 - Lago"));
        QCOMPARE(ZtCodeListItems(ZtCode_INTERFACE_STYLE, 1, true),
                 (QStringList{"Lineare", "Ultra-lineare", "Standard", "Windows XP"}));
        try {
            // The UI localizer table is refused for list building.
            ZtCodeListItems(ZtCode_UI_LOCALIZER, 1, false);
            QFAIL("no error");
        } catch (const EZtError &e) {
            QCOMPARE(e.message(),
                     QStringLiteral("ZtCode \"ZtCode_UI_LOCALIZER\" Not In \"ZtCodeLoadCbx-WithDesc\""));
        }
    }

    // Every bilingual row has an Italian text that keeps the English one's placeholders,
    // accelerators, hint separators and line breaks.
    void italianColumnMatchesEnglish()
    {
        // The markers are %S, %D, %s and %d placeholders, accelerator ampersands, the " >> " hint
        // separator, newlines and the | character.
        const QRegularExpression markers(QStringLiteral("%[SDsd]|&| >> |\\n|\\|"));
        for (int t = 0; t < ZtCodeTableCount; ++t) {
            if (!ZtCodeIsBilingual(TZtCode(t)))
                continue;
            for (const TZtCodeRow &row : ZtCodeRows(TZtCode(t))) {
                const QString en = QString::fromUtf8(row.text1);
                // A row with no Italian text gets an empty string here and fails the next check.
                const QString it = row.text2 ? QString::fromUtf8(row.text2) : QString();
                const QString where = ZtCodeName(TZtCode(t)) + QLatin1Char(' ') + QString::fromUtf8(row.code);
                QVERIFY2(!it.trimmed().isEmpty(), qPrintable(where));
                // Markers are upper-cased so that %s and %S compare equal. Ampersands are removed
                // from the ordered list, because an accelerator may sit elsewhere in the Italian
                // word; their count is compared on its own below.
                auto list = [&](const QString &s) {
                    QStringList found;
                    for (auto m = markers.globalMatch(s); m.hasNext();)
                        found << m.next().captured().toUpper();
                    found.removeAll(QStringLiteral("&"));
                    return found;
                };
                QVERIFY2(list(en) == list(it), qPrintable(where));
                QVERIFY2(en.count(QLatin1Char('&')) == it.count(QLatin1Char('&')), qPrintable(where));
            }
        }
    }

    void localizeControl()
    {
        setLanguage(QStringLiteral("1"));
        QCOMPARE(ZtLocalizeControl(QStringLiteral("0302")), QStringLiteral("Lake Master Setup"));
        // Arguments may be one string, an int or a list. Placeholders are filled in order, and
        // string arguments are wrapped in quotes by the stored text.
        QCOMPARE(ZtLocalizeControl(QStringLiteral("0206"), QStringLiteral("ISTAT 2010")),
                 QStringLiteral("Setup For Lake Data Source \"ISTAT 2010\""));
        QCOMPARE(ZtLocalizeControl(QStringLiteral("0014"), 7), QStringLiteral("Total Record References: 7"));
        QCOMPARE(ZtLocalizeControl(QStringLiteral("0701"), QVariantList{"12:05/06/2011", "North", "Garda"}),
                 QStringLiteral(
                     "Calculate SFI For Survey \"12:05/06/2011\" On Shore \"North\" On Lake \"Garda\""));
        setLanguage(QStringLiteral("2"));
        QCOMPARE(ZtLocalizeControl(QStringLiteral("0302")), QStringLiteral("Gestione del lago"));
        QCOMPARE(ZtLocalizeValidMessage(vmRequiredField), QStringLiteral("è un campo richiesto"));
        // Every validation message must have a non-empty Italian text.
        for (int v = 0; v < TValidMessageCount; ++v)
            QVERIFY(!ZtLocalizeValidMessage(TValidMessage(v)).isEmpty());
    }

    void localizeErrors()
    {
        try {
            ZtLocalizeControl(QStringLiteral("ZZ99"));
            QFAIL("no error");
        } catch (const EZtError &e) {
            QCOMPARE(e.message(), QStringLiteral("Code (ZZ99) Not Found In ZtLocalizeControl!"));
        }
        // A text with two placeholders given one argument.
        QVERIFY_THROWS_EXCEPTION(EZtError,
                                 ZtLocalizeControl(QStringLiteral("0701"), QStringLiteral("only one")));
        // A %D placeholder given a string argument also throws.
        QVERIFY_THROWS_EXCEPTION(EZtError, ZtFormat(QStringLiteral("%D"), {QStringLiteral("x")}));
        // %% gives a literal percent sign and consumes no argument.
        QCOMPARE(ZtFormat(QStringLiteral("100%% of %s"), {QStringLiteral("it")}),
                 QStringLiteral("100% of it"));
    }

    void shortHint_data()
    {
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("expected");
        // The short hint is the text before " >> ". A hint without the separator is kept whole,
        // and a hint that opens with the separator has an empty short part.
        QTest::newRow("with separator") << "Launch >> Launch Selected %S In Associated Application"
                                        << "Launch";
        QTest::newRow("without") << "Plain hint"
                                 << "Plain hint";
        QTest::newRow("at the start") << ">> only long"
                                      << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void shortHint()
    {
        QFETCH(QString, hint);
        QFETCH(QString, expected);
        QCOMPARE(ZtShortHint(hint), expected);
    }
};

// Runs with a core application and no GUI, since only strings are checked.
QTEST_GUILESS_MAIN(TstCodeTables)
#include "tst_localization_codetables.moc"
