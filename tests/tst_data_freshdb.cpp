// The fresh database made by the build: layout, named indexes and the bilingual dictionary.
#include "TestProgramFolder.h"

#include "core/data/EZtDataError.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtConnection.h"
#include "core/data/ZtDataAccess.h"
#include "core/data/ZtDataSet.h"
#include "core/data/ZtFreshDatabase.h"
#include "core/data/ZtSchemaUpgrade.h"
#include "core/localization/ZtCode.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>
#include <memory>

// All tests share one database: initTestCase creates it and cleanupTestCase destroys the data
// module before the folder. So a test that changes the database must put it back.
// columnsRefuseWhatTheyCannotHold empties its table after each row, and surveyOrdersUseIndexes
// relies on the upgrade to re-create the indexes it drops.
class TstFreshDb : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;
    std::unique_ptr<TFrmMainDataModule> m_dm;

    // Runs sql on the main connection. On failure it ends the whole run with the statement as
    // message, so setup statements need no checks of their own.
    QSqlQuery query(const QString &sql)
    {
        QSqlQuery q(m_dm->ADOConnMain->database());
        if (!q.exec(sql))
            qFatal("%s", qPrintable(sql));
        return q;
    }

    QStringList columns(const QString &table)
    {
        QSqlQuery q(m_dm->ADOConnMain->database());
        q.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"));
        q.addBindValue(table);
        q.exec();
        QStringList names;
        while (q.next())
            names << q.value(0).toString();
        return names;
    }

private slots:
    void initTestCase()
    {
        m_folder = std::make_unique<TestProgramFolder>();
        m_dm = std::make_unique<TFrmMainDataModule>();
        // dmConnectNew with an empty name connects to a new database. rmRaise makes a failure
        // throw, so setup cannot go on quietly without a database.
        ZtDataQuery(dmConnectNew, QString(), *m_dm->ADOConnMain, rmRaise);
    }

    void cleanupTestCase()
    {
        m_dm.reset();
        m_folder.reset();
    }

    void sound()
    {
        // SQLite answers integrity_check with the single row "ok" when nothing is wrong.
        QSqlQuery q = query(QStringLiteral("PRAGMA integrity_check"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
        q = query(QStringLiteral("PRAGMA journal_mode"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("wal"));
        // Creating a fresh database over the existing file must throw EZtError rather than
        // overwrite it.
        QVERIFY_THROWS_EXCEPTION(EZtError, ZtCreateFreshDatabase(m_folder->databaseFile()));
    }

    // Every table opens on each index the windows name, with the key the windows use.
    void namedIndexes_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QStringList>("fields");
        // Each lookup table gets two rows: PrimaryKey on RecordID and Code on Code.
        const QStringList lookups{"LakeCountry",      "LakeRegion",     "LakeProvince",
                                  "LakeOrigin",       "LakeTipology",   "LakeLocation",
                                  "LakeGeoSubstrate", "LakeTermedCirc", "LakeTrophicClass"};
        for (const QString &t : lookups) {
            QTest::newRow(qPrintable(t + "/PrimaryKey")) << t << "PrimaryKey" << QStringList{"RecordID"};
            QTest::newRow(qPrintable(t + "/Code")) << t << "Code" << QStringList{"Code"};
        }
        // These tables are checked only for PrimaryKey on RecordID.
        for (const char *t : {"DataSource", "Users", "System", "DataIndicatorGroup", "DataIndicator",
                              "Users_Filters", "Users_Layouts"})
            QTest::newRow(t) << t << "PrimaryKey" << QStringList{"RecordID"};
        // The main tables key on their own ID column.
        QTest::newRow("Lake") << "Lake"
                              << "PrimaryKey" << QStringList{"LakeID"};
        QTest::newRow("ShoreZone") << "ShoreZone"
                                   << "PrimaryKey" << QStringList{"ShoreID"};
        QTest::newRow("Survey") << "Survey"
                                << "PrimaryKey" << QStringList{"SurveyID"};
        QTest::newRow("Document") << "Document"
                                  << "PrimaryKey" << QStringList{"DocumentID"};
        QTest::newRow("Photo") << "Photo"
                               << "PrimaryKey" << QStringList{"PhotoID"};
        // The row name is the index, while the table is DataIndicator; likewise for DataGroup.
        QTest::newRow("DataField") << "DataIndicator"
                                   << "DataField" << QStringList{"DataField"};
        QTest::newRow("DataGroup") << "DataIndicatorGroup"
                                   << "DataGroup" << QStringList{"DataGroup"};
        // Composite keys are compared as ordered lists, so the field order is part of the check.
        QTest::newRow("LakeIDShoreID") << "ShoreZone"
                                       << "LakeIDShoreID" << QStringList{"LakeID", "ShoreID"};
        QTest::newRow("LakeIDShoreIDSurveyID")
            << "Survey"
            << "LakeIDShoreIDSurveyID" << QStringList{"LakeID", "ShoreID", "SurveyID"};
    }

    void namedIndexes()
    {
        QFETCH(QString, table);
        QFETCH(QString, index);
        QFETCH(QStringList, fields);
        // Opens the table through the named index under the name TblCheck. With rmRaise, a missing
        // index throws instead of returning false.
        TZtTable t(m_dm->ADOConnMain, QStringLiteral("TblCheck"), nullptr, table, index);
        QVERIFY(ZtDataTable(dmOpen, dtUnknown, t, rmRaise));
        QCOMPARE(t.indexFields(), fields);
        const QStringList cols = columns(table);
        // Every table ends with the four audit columns in this order; mid(size - 4) takes the last
        // four, whatever the table's width.
        QCOMPARE(cols.mid(cols.size() - 4),
                 (QStringList{"CreateID", "CreateDate", "ChangeID", "ChangeDate"}));
    }

    // The survey lists of a shore zone are read in their orders through an index, without sorting,
    // also in a database made before those indexes: the session adds them.
    void surveyOrdersUseIndexes_data()
    {
        QTest::addColumn<bool>("olderDatabase");
        QTest::newRow("fresh") << false;
        QTest::newRow("made before the indexes") << true;
    }

    void surveyOrdersUseIndexes()
    {
        QFETCH(bool, olderDatabase);
        // The older-database row drops both order indexes, then the upgrade must add them back.
        // This also leaves them in place for the tests after it.
        if (olderDatabase) {
            query(QStringLiteral("DROP INDEX Survey_LakeIDShoreIDArbu"));
            query(QStringLiteral("DROP INDEX Survey_LakeIDShoreIDSurveyDate"));
            QVERIFY(ZtUpgradeSchema(*m_dm->ADOConnMain));
        }
        for (const QString order : {"Arbu", "SurveyDate"}) {
            // The statement shape the grid reads a level with.
            QSqlQuery q(m_dm->ADOConnMain->database());
            // Filters on the order column and sorts by it and then SurveyID, with a limit. The
            // order is pasted in; the values are bound.
            q.prepare(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM (SELECT V.* FROM Survey V WHERE V.LakeID "
                                     "= ? AND V.ShoreID = ?) AS \"ZtSource\" WHERE \"%1\" >= ? ORDER BY \"%1\", "
                                     "\"SurveyID\" LIMIT ?")
                          .arg(order));
            // Binds lake 1, shore 2, a lower bound of 0.5 and a limit of 200. The plan does not
            // depend on such rows existing.
            for (const QVariant &v : {QVariant(1), QVariant(2), QVariant(0.5), QVariant(200)})
                q.addBindValue(v);
            QVERIFY(q.exec());
            QString plan;
            while (q.next())
                plan += q.value(3).toString() + QLatin1Char('\n');
            // The expected index name is Survey_LakeIDShoreID followed by the order, for example
            // Survey_LakeIDShoreIDArbu.
            QVERIFY2(plan.contains(QStringLiteral("Survey_LakeIDShoreID") + order), qPrintable(plan));
            // A TEMP B-TREE step means SQLite sorts separately; without one, the index itself
            // gives the order.
            QVERIFY2(!plan.contains(QLatin1String("TEMP B-TREE")), qPrintable(plan));
        }
    }

    // The survey fields named by the dictionary codes exist.
    void surveyFields()
    {
        const QStringList cols = columns(QStringLiteral("Survey"));
        // Codes whose first two digits are 03 to 06 name a Survey column in their text1.
        for (const TZtCodeRow &row : ZtCodeRows(ZtCode_DATA_FIELD)) {
            const QString code = QString::fromUtf8(row.code);
            if (code.left(2).toInt() >= 3 && code.left(2).toInt() <= 6)
                QVERIFY2(cols.contains(QString::fromUtf8(row.text1)), row.text1);
        }
        // Data sources are referenced by 22 lake fields and one shore-zone field.
        const QStringList lake = columns(QStringLiteral("Lake"));
        QCOMPARE(lake.filter(QRegularExpression(QStringLiteral("_SourceID$"))).size(), 22);
        QVERIFY(columns(QStringLiteral("ShoreZone")).contains(QStringLiteral("LatLon_SourceID")));
    }

    // Columns refuse what they cannot hold: integers refuse fractions and values out of range, as
    // texts refuse over-long values.
    void columnsRefuseWhatTheyCannotHold_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("accepted");
        // Ampie is treated as an unsigned 16-bit word: 0 to 65535. So -1 and 65536 are refused,
        // 3.0 is accepted as a whole number, and NULL is accepted.
        QTest::newRow("word, whole") << "Survey"
                                     << "Ampie" << QVariant(2) << true;
        QTest::newRow("word, fraction") << "Survey"
                                        << "Ampie" << QVariant(0.5) << false;
        QTest::newRow("word, whole in a double") << "Survey"
                                                 << "Ampie" << QVariant(3.0) << true;
        QTest::newRow("word, negative") << "Survey"
                                        << "Ampie" << QVariant(-1) << false;
        QTest::newRow("word, too large") << "Survey"
                                         << "Ampie" << QVariant(65536) << false;
        QTest::newRow("word, empty") << "Survey"
                                     << "Ampie" << QVariant() << true;
        QTest::newRow("smallint, fraction") << "Survey"
                                            << "FormNumber" << QVariant(-1.25) << false;
        // A text that is not a number is refused by a smallint column.
        QTest::newRow("smallint, not a number") << "Survey"
                                                << "FormNumber" << QVariant("12a") << false;
        QTest::newRow("integer, fraction") << "Survey"
                                           << "LakeID" << QVariant(7.5) << false;
        // LakeCountry Code holds two characters: "IT" fits and "ITA" is refused.
        QTest::newRow("text, too long") << "LakeCountry"
                                        << "Code" << QVariant("ITA") << false;
        QTest::newRow("text, fits") << "LakeCountry"
                                    << "Code" << QVariant("IT") << true;
    }

    void columnsRefuseWhatTheyCannotHold()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(bool, accepted);
        QSqlQuery q(m_dm->ADOConnMain->database());
        // Table and column are pasted into the statement; only the value is bound.
        QVERIFY(q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, column)));
        q.addBindValue(value);
        // exec returning false is the refusal, for example a failed constraint.
        QCOMPARE(q.exec(), accepted);
        // Empties the table after each row so inserted rows do not pile up in the shared database.
        query(QStringLiteral("DELETE FROM %1").arg(table));
    }

    void dictionaryMatchesCodeTables()
    {
        QStringList groups;
        for (QSqlQuery q = query(
                 QStringLiteral("SELECT DataGroup, DataTable, LabelENG, LabelITA FROM DataIndicatorGroup "
                                "ORDER BY RecordID"));
             q.next();) {
            groups << q.value(0).toString();
            // The section is the first two digits of DataGroup. DataTable is that section capped
            // at 3: group 05… gives "3" and 02… gives "2".
            const int section = q.value(0).toString().left(2).toInt();
            QCOMPARE(q.value(1).toString(), QString::number(qMin(section, 3)));
            // Both labels must be filled in.
            QVERIFY(!q.value(2).toString().isEmpty() && !q.value(3).toString().isEmpty());
        }
        QStringList expectedGroups;
        for (const TZtCodeRow &row : ZtCodeRows(ZtCode_DATA_GROUP_ALL))
            expectedGroups << QString::fromUtf8(row.code);
        // Groups read in RecordID order must equal the dictionary's group codes in their order.
        QCOMPARE(groups, expectedGroups);

        QStringList fields;
        for (QSqlQuery q =
                 query(QStringLiteral("SELECT DataField, DataGroup, LabelENG, LabelITA, HintENG, HintITA, "
                                      "HelpENG, HelpITA FROM DataIndicator ORDER BY RecordID"));
             q.next();) {
            const QString code = q.value(0).toString();
            fields << code;
            // A field's group is its first four characters plus "00": a field coded 040312 would
            // belong to 040300.
            QCOMPARE(q.value(1).toString(), code.left(4) + QStringLiteral("00"));
            // Columns 2 to 5 are the labels and hints in both languages, and none may be empty.
            for (int i = 2; i <= 5; ++i)
                QVERIFY2(!q.value(i).toString().isEmpty(), qPrintable(code));
            // Every survey parameter tells the surveyor how to score it, in both languages.
            const int section = code.left(2).toInt();
            // Sections 4 to 6 also need help text longer than 40 characters in each language.
            if (section >= 4 && section <= 6)
                QVERIFY2(q.value(6).toString().size() > 40 && q.value(7).toString().size() > 40,
                         qPrintable(code));
        }
        QStringList expectedFields;
        for (const TZtCodeRow &row : ZtCodeRows(ZtCode_DATA_FIELD))
            expectedFields << QString::fromUtf8(row.code);
        // The fields must match the dictionary codes in the same order.
        QCOMPARE(fields, expectedFields);
    }
};

// Runs the tests without creating a GUI application object.
QTEST_GUILESS_MAIN(TstFreshDb)
#include "tst_data_freshdb.moc"
