// The grid's rows: counting, order, filters, groups, finding rows, and saved arrangements.
#include "TestProgramFolder.h"

#include "core/data/EZtDataError.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtConnection.h"
#include "core/data/ZtDataAccess.h"
#include "core/forms/TZtGridModel.h"
#include "core/forms/ZtGridLayout.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <memory>

// QFETCH needs the criterion registered as a metatype, because filterRowText keeps a single
// criterion in a data column.
Q_DECLARE_METATYPE(TZtFilterCriterion)
using TZtSortList = QList<QPair<int, Qt::SortOrder>>;

// Every test starts from a new program folder, data module and grid model over the same seven
// lakes, so no test sees rows or settings left by another.
class TstGridModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;
    // Its main connection is opened in init, and the model reads through that connection's name,
    // so the module must outlive the model.
    std::unique_ptr<TFrmMainDataModule> m_dm;
    std::unique_ptr<TZtGridModel> m_model;

    // Reads the display text of every row of one column under parent. With the default parent it
    // lists top-level rows; under grouping those are the group rows, so children need the group
    // index.
    QStringList column(int col, const QModelIndex &parent = {})
    {
        QStringList out;
        for (int r = 0; r < m_model->rowCount(parent); ++r)
            out << m_model->data(m_model->index(r, col, parent)).toString();
        return out;
    }

private slots:
    // The seven lakes are inserted through one reused prepared statement before the model is
    // built. Their insert order is the unsorted order that orderAndSort expects first.
    void init()
    {
        m_folder = std::make_unique<TestProgramFolder>();
        m_dm = std::make_unique<TFrmMainDataModule>();
        // Connects the data module's main connection before any query below uses its database.
        ZtDataQuery(dmConnectNew, QString(), *m_dm->ADOConnMain, rmRaise);
        QSqlQuery q(m_dm->ADOConnMain->database());
        q.prepare(QStringLiteral("INSERT INTO Lake (LakeName, Country, Altitude) VALUES (?, ?, ?)"));
        // The lakes include a lower-case "como", an accented "Léman" and Ohrid with no country, so
        // sorting and filtering meet case, accents and a null.
        const QList<std::tuple<QString, QString, int>> lakes = {
            {"Garda", "IT", 65},   {"como", "IT", 198}, {"Léman", "CH", 372},     {"Maggiore", "IT", 193},
            {"Lugano", "CH", 271}, {"Bled", "SI", 475}, {"Ohrid", QString(), 693}};
        for (const auto &[name, country, altitude] : lakes) {
            q.addBindValue(name);
            // An empty country is bound as SQL NULL rather than an empty string, so the "empty"
            // filter and nulls-first grouping see a real null.
            q.addBindValue(country.isEmpty() ? QVariant() : QVariant(country));
            q.addBindValue(altitude);
            QVERIFY(q.exec());
        }
        m_model = std::make_unique<TZtGridModel>();
        // Columns are registered in this order, so the tests' indexes mean 0 name, 1 country and 2
        // altitude.
        m_model->setSource(m_dm->ADOConnMain->connectionName(), QStringLiteral("Lake"),
                           QStringLiteral("LakeID"),
                           {{QStringLiteral("LakeName"), QStringLiteral("Name")},
                            {QStringLiteral("Country"), QStringLiteral("Country")},
                            {QStringLiteral("Altitude"), QStringLiteral("Altitude"), false}});
        // Rows exist only after a refresh. Tests that change the filter or the sort order call
        // refresh again, while sort() in orderAndSort applies at once.
        m_model->refresh();
    }

    // The model is destroyed before the data module whose connection it reads through, and the
    // folder holding the database goes last.
    void cleanup()
    {
        m_model.reset();
        m_dm.reset();
        m_folder.reset();
    }

    void orderAndSort()
    {
        QCOMPARE(m_model->matchingCount(), 7);
        QCOMPARE(column(0), (QStringList{"Garda", "como", "Léman", "Maggiore", "Lugano", "Bled", "Ohrid"}));
        // "como" lands between Bled and Garda only because the comparison ignores case; with byte
        // order it would sort after every capitalised name.
        m_model->sort(0, Qt::AscendingOrder); // case-insensitive
        QCOMPARE(column(0), (QStringList{"Bled", "como", "Garda", "Léman", "Lugano", "Maggiore", "Ohrid"}));
        // The comparison is numeric: as text, descending order would put "65" second, straight
        // after "693", not last.
        m_model->sort(2, Qt::DescendingOrder); // numbers as numbers
        QCOMPARE(column(2).first(), QStringLiteral("693"));
        QCOMPARE(column(2).last(), QStringLiteral("65"));
    }

    // Each row gives criteria and the names expected in key order. "equals" with "it" still finds
    // IT, two criteria must both hold (como 198 and Maggiore 193 pass, Garda 65 fails), and "%" is
    // matched as a literal character.
    void filters_data()
    {
        QTest::addColumn<QList<TZtFilterCriterion>>("criteria");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("contains, any case")
            << QList<TZtFilterCriterion>{{"LakeName", "contains", "GA"}} << QStringList{"Garda", "Lugano"};
        QTest::newRow("accented letters")
            << QList<TZtFilterCriterion>{{"LakeName", "contains", "LÉ"}} << QStringList{"Léman"};
        QTest::newRow("wildcards are text")
            << QList<TZtFilterCriterion>{{"LakeName", "contains", "%"}} << QStringList{};
        QTest::newRow("two criteria")
            << QList<TZtFilterCriterion>{{"Country", "equals", "it"}, {"Altitude", "greater", "100"}}
            << QStringList{"como", "Maggiore"};
        QTest::newRow("empty") << QList<TZtFilterCriterion>{{"Country", "empty", ""}} << QStringList{"Ohrid"};
        // A criterion naming a column the model lacks is dropped, so all seven lakes stay.
        QTest::newRow("unknown column left out")
            << QList<TZtFilterCriterion>{{"Gone", "contains", "x"}}
            << QStringList{"Garda", "como", "Léman", "Maggiore", "Lugano", "Bled", "Ohrid"};
    }

    void filters()
    {
        QFETCH(QList<TZtFilterCriterion>, criteria);
        QFETCH(QStringList, names);
        // setFilter alone does not change the rows; the following refresh applies it.
        m_model->setFilter(criteria);
        m_model->refresh();
        QCOMPARE(column(0), names);
        // matchingCount must agree with the rows actually listed, including zero for the "%" row.
        QCOMPARE(m_model->matchingCount(), int(names.size()));
    }

    // The text typed in a filter row becomes a criterion. A leading operator picks the comparison
    // and the spaces after it are dropped ("> 100" gives "100"); text without an operator means
    // contains.
    void filterRowText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TZtFilterCriterion>("criterion");
        QTest::newRow("plain") << "gar" << TZtFilterCriterion{"C", "contains", "gar"};
        QTest::newRow("greater") << "> 100" << TZtFilterCriterion{"C", "greater", "100"};
        QTest::newRow("at least") << ">=100" << TZtFilterCriterion{"C", "greaterOrEqual", "100"};
        QTest::newRow("not") << "<>IT" << TZtFilterCriterion{"C", "notEquals", "IT"};
        QTest::newRow("equals") << "=IT" << TZtFilterCriterion{"C", "equals", "IT"};
    }

    void filterRowText()
    {
        QFETCH(QString, text);
        QFETCH(TZtFilterCriterion, criterion);
        QCOMPARE(TZtGridModel::criterionFromText(QStringLiteral("C"), text), criterion);
    }

    // Grouping on country gives one top-level row per distinct value, including null, and the name
    // sort orders the lakes inside each group.
    void groups()
    {
        m_model->setGrouping({1});
        m_model->setSortOrder({{0, Qt::AscendingOrder}});
        m_model->refresh();
        // The null group comes first, then CH, IT and SI, so IT is the third top-level row.
        QCOMPARE(m_model->rowCount(), 4); // none, CH, IT, SI
        const QModelIndex it = m_model->index(2, 0);
        QVERIFY(m_model->isGroupRow(it));
        // A group row shows the column caption, the value and the number of lakes in it.
        QCOMPARE(m_model->data(it).toString(), QStringLiteral("Country : IT (3)"));
        QCOMPARE(column(0, it), (QStringList{"como", "Garda", "Maggiore"}));
        QVERIFY(!m_model->isGroupRow(m_model->index(0, 0, it)));
        // Children report their group row as parent, which a tree view needs in order to nest
        // them.
        QCOMPARE(m_model->parent(m_model->index(1, 0, it)), it);

        // Finding a row opens its group.
        QSqlQuery q(m_dm->ADOConnMain->database());
        q.exec(QStringLiteral("SELECT LakeID FROM Lake WHERE LakeName = 'Maggiore'"));
        q.next();
        const QModelIndex found = m_model->indexOfKey(q.value(0));
        QCOMPARE(m_model->data(found).toString(), QStringLiteral("Maggiore"));
        QCOMPARE(found.parent(), it);
        // firstDataRow skips group rows. The first group is the null country, whose only lake is
        // Ohrid.
        QCOMPARE(m_model->data(m_model->firstDataRow()).toString(), QStringLiteral("Ohrid"));
    }

    void incrementalSearch()
    {
        m_model->sort(0, Qt::AscendingOrder);
        // Starting at Bled, the first name beginning with "l" in either case is Léman.
        const QModelIndex first = m_model->findPrefix(0, QStringLiteral("l"), m_model->index(0, 0));
        QCOMPARE(m_model->data(first).toString(), QStringLiteral("Léman"));
        // The search goes on from the given row, so "lu" passes Léman and stops at Lugano.
        const QModelIndex next = m_model->findPrefix(0, QStringLiteral("lu"), first);
        QCOMPARE(m_model->data(next).toString(), QStringLiteral("Lugano"));
        // Past the last match it starts again from the top.
        const QModelIndex wrapped = m_model->findPrefix(0, QStringLiteral("b"), next);
        QCOMPARE(m_model->data(wrapped).toString(), QStringLiteral("Bled"));
        // A prefix nothing matches gives an invalid index rather than the start row.
        QVERIFY(!m_model->findPrefix(0, QStringLiteral("zz"), next).isValid());
    }

    // Seeking a row honours the filter: a row the filter hides is not found, only the row now in
    // its place when the nearest is asked for.
    void seekUnderFilter()
    {
        // With the IT filter the rows are como, Garda and Maggiore in name order, so a hidden key
        // can be placed between them.
        m_model->setSortOrder({{0, Qt::AscendingOrder}});
        m_model->setFilter({{"Country", "equals", "IT"}}); // como, Garda, Maggiore
        m_model->refresh();
        auto keyOf = [this](const char *name) {
            QSqlQuery q(m_dm->ADOConnMain->database());
            q.prepare(QStringLiteral("SELECT LakeID FROM Lake WHERE LakeName = ?"));
            q.addBindValue(QString::fromUtf8(name));
            q.exec();
            return q.next() ? q.value(0) : QVariant();
        };
        QCOMPARE(m_model->data(m_model->indexOfKey(keyOf("Garda"))).toString(), QStringLiteral("Garda"));
        // Léman (CH) would sort between Garda and Maggiore.
        QVERIFY(!m_model->indexOfKey(keyOf("Léman")).isValid());
        // Asking for the nearest row yields the visible row that now stands where Léman would
        // sort.
        QCOMPARE(m_model->data(m_model->indexOfKey(keyOf("Léman"), true)).toString(),
                 QStringLiteral("Maggiore"));
        // Past the last row the nearest is the last row; a key that does not exist is nowhere.
        QCOMPARE(m_model->data(m_model->indexOfKey(keyOf("Ohrid"), true)).toString(),
                 QStringLiteral("Maggiore"));
        // Even with nearest asked for, a key missing from the table gives an invalid index.
        QVERIFY(!m_model->indexOfKey(999999, true).isValid());
    }

    // A read that fails after the rows were counted is reported once and stops further reads
    // until the next refresh, which reads again.
    void readFailureIsReported()
    {
        QSignalSpy failures(m_model.get(), &TZtGridModel::readFailure);
        // The model was refreshed in init, so its row count stands while every read of row data
        // now fails.
        m_folder->exec(QStringLiteral("ALTER TABLE Lake RENAME TO LakeGone"));
        // A failed read shows empty text instead of throwing out of data().
        QVERIFY(m_model->data(m_model->index(0, 0)).toString().isEmpty());
        // The search also reads rows, so it fails too, but it must not emit a second failure
        // signal.
        QVERIFY(!m_model->findPrefix(0, QStringLiteral("g"), m_model->index(0, 0)).isValid());
        QCOMPARE(failures.size(), 1);
        QVERIFY(m_model->readFailed());
        // A refresh while the table is missing raises EZtError instead of reporting through the
        // signal.
        QVERIFY_THROWS_EXCEPTION(EZtError, m_model->refresh());
        m_folder->exec(QStringLiteral("ALTER TABLE LakeGone RENAME TO Lake"));
        // Once the table is back, a refresh clears the failed state and rows read again.
        m_model->refresh();
        QVERIFY(!m_model->readFailed());
        QCOMPARE(m_model->data(m_model->index(0, 0)).toString(), QStringLiteral("Garda"));
    }

    // Rows are read in blocks and memory stays bounded, whatever is looked at.
    void memoryIsBounded()
    {
        QSqlQuery q(m_dm->ADOConnMain->database());
        // The 60000 inserts run in one transaction and are committed together before the model
        // refreshes.
        m_dm->ADOConnMain->startTransaction();
        q.prepare(QStringLiteral("INSERT INTO Lake (LakeName, Altitude) VALUES (?, ?)"));
        for (int i = 0; i < 60000; ++i) {
            q.addBindValue(QStringLiteral("Lake %1").arg(i));
            q.addBindValue(i % 1000);
            QVERIFY(q.exec());
        }
        m_dm->ADOConnMain->commit();
        m_model->refresh();
        // The 60000 new lakes plus the seven from init.
        QCOMPARE(m_model->rowCount(), 60007);
        // A step of 97 touches about 620 rows spread over the whole range, so many blocks are read
        // and the cache has to drop some.
        for (int r = 0; r < 60007; r += 97)
            m_model->data(m_model->index(r, 0));
        QVERIFY(m_model->cachedRows() <= 20200);
        // In key order the last row is the last inserted lake, index 59999.
        QCOMPARE(m_model->data(m_model->index(60006, 0)).toString(), QStringLiteral("Lake 59999"));
    }

    // Rows are read block by block from the last row of the block before (or, towards the start,
    // the first row of the block after): walking forwards, backwards from the end, or from a jump
    // into the middle gives the same order as sorting all rows at once, over duplicate values,
    // nulls, and names that differ only in case or accents.
    void keysetWalk_data()
    {
        QTest::addColumn<TZtSortList>("sort");
        QTest::addColumn<QList<TZtFilterCriterion>>("filter");
        using Sort = TZtSortList;
        // An empty sort list means key order only.
        QTest::newRow("key order") << Sort{} << QList<TZtFilterCriterion>{};
        QTest::newRow("name ascending") << Sort{{0, Qt::AscendingOrder}} << QList<TZtFilterCriterion>{};
        QTest::newRow("name descending") << Sort{{0, Qt::DescendingOrder}} << QList<TZtFilterCriterion>{};
        QTest::newRow("altitude descending, name")
            << Sort{{2, Qt::DescendingOrder}, {0, Qt::AscendingOrder}} << QList<TZtFilterCriterion>{};
        QTest::newRow("country, altitude")
            << Sort{{1, Qt::AscendingOrder}, {2, Qt::AscendingOrder}} << QList<TZtFilterCriterion>{};
        QTest::newRow("filtered, name descending")
            << Sort{{0, Qt::DescendingOrder}} << QList<TZtFilterCriterion>{{"LakeName", "contains", "a"}};
        QTest::newRow("filtered, altitude")
            << Sort{{2, Qt::AscendingOrder}} << QList<TZtFilterCriterion>{{"Altitude", "less", "4"}};
    }

    void keysetWalk()
    {
        QFETCH(TZtSortList, sort);
        QFETCH(QList<TZtFilterCriterion>, filter);
        // The names mix case and accent variants of one word, plus a null and an empty string, so
        // many rows tie after folding and only the later tie-breaks decide.
        const QStringList names = {"alpha", "Alpha", "ÁLPHA", "beta",  "Bèta", QString(), "",
                                   "Zeta",  "éclair", "Eclair", "ECLAIR", "Ohrid"};
        QSqlQuery q(m_dm->ADOConnMain->database());
        m_dm->ADOConnMain->startTransaction();
        q.prepare(QStringLiteral("INSERT INTO Lake (LakeName, Country, Altitude) VALUES (?, ?, ?)"));
        for (int i = 0; i < 1100; ++i) {
            const QString name = names[i % names.size()];
            q.addBindValue(name.isNull() ? QVariant() : QVariant(name));
            // Country cycles through "IT", lower-case "ch" and null, so sorting on it meets case
            // differences and nulls.
            q.addBindValue(i % 3 == 2 ? QVariant() : QVariant(i % 3 ? "ch" : "IT"));
            // Altitude is null on every seventh row and otherwise 0 to 4, so long runs of equal
            // values force the name and key tie-breaks.
            q.addBindValue(i % 7 == 0 ? QVariant() : QVariant(i % 5));
            QVERIFY(q.exec());
        }
        m_dm->ADOConnMain->commit();

        // The expected order: texts without regard to case or accents, then by upper case, then
        // by their bytes; nulls first; the key last.
        struct Row
        {
            qint64 key;
            QVariant values[3];
        };
        // Upper-cases, decomposes and drops the accent marks, so "éclair" and "Eclair" both fold
        // to "ECLAIR".
        auto folded = [](const QString &t) {
            QString out;
            for (QChar c : t.toUpper().normalized(QString::NormalizationForm_D))
                if (c.category() != QChar::Mark_NonSpacing)
                    out += c;
            return out;
        };
        // Nulls sort before every value and two nulls are equal. Text ties after folding are
        // broken by upper case, then by UTF-8 bytes: "alpha", "Alpha" and "ÁLPHA" come out as
        // Alpha, alpha, ÁLPHA.
        auto compare = [&](const QVariant &a, const QVariant &b, bool text) {
            if (a.isNull() || b.isNull())
                return int(!a.isNull()) - int(!b.isNull());
            if (!text)
                return a.toDouble() < b.toDouble() ? -1 : (a.toDouble() > b.toDouble() ? 1 : 0);
            const QString x = a.toString(), y = b.toString();
            if (int c = folded(x).compare(folded(y)))
                return c;
            if (int c = x.toUpper().compare(y.toUpper()))
                return c;
            return x.toUtf8().compare(y.toUtf8());
        };
        std::vector<Row> rows;
        q.exec(QStringLiteral("SELECT LakeID, LakeName, Country, Altitude FROM Lake"));
        while (q.next())
            rows.push_back({q.value(0).toLongLong(), {q.value(1), q.value(2), q.value(3)}});
        // This models only the two operators the data rows use: a case-insensitive contains on the
        // name, and "less" on altitude, which also drops null altitudes.
        std::erase_if(rows, [&](const Row &r) {
            for (const TZtFilterCriterion &f : filter) {
                if (f.op == QLatin1String("contains") &&
                    !r.values[0].toString().contains(f.value, Qt::CaseInsensitive))
                    return true;
                if (f.op == QLatin1String("less") && (r.values[2].isNull() || r.values[2].toInt() >= f.value.toInt()))
                    return true;
            }
            return false;
        });
        // Each sort column is compared in turn, with the direction flipping the result; the key
        // then breaks any remaining tie, always ascending.
        std::stable_sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) {
            for (const auto &[column, order] : sort)
                if (int c = compare(a.values[column], b.values[column], column < 2))
                    return order == Qt::AscendingOrder ? c < 0 : c > 0;
            return a.key < b.key;
        });
        QVariantList expected;
        for (const Row &r : rows)
            expected << r.key;
        // More than 600 expected rows makes sure the walks cross block boundaries.
        QVERIFY(expected.size() > 600); // several blocks

        m_model->setSortOrder(sort);
        m_model->setFilter(filter);
        // Past 150 rows a filtered count goes on in the background; the rows found so far stand.
        m_model->setCountSampleRows(150);
        const int n = int(expected.size());
        // After refresh, a filtered count may still be in progress, so the row count can be short.
        // The first row must already be right, and the test waits for countKnown before requiring
        // the full count.
        auto refreshed = [&] {
            m_model->refresh();
            QCOMPARE(m_model->countPending(), !filter.isEmpty());
            QVERIFY(m_model->rowCount() <= n);
            if (m_model->rowCount() > 0)
                QCOMPARE(m_model->keyOf(m_model->index(0, 0)), expected.first());
            QSignalSpy known(m_model.get(), &TZtGridModel::countKnown);
            if (m_model->countPending())
                QVERIFY(known.wait(10000));
            QCOMPARE(m_model->rowCount(), n);
        };
        // Each walk starts from a fresh refresh, so blocks cached by an earlier walk cannot hide
        // an ordering fault. Keys are stored by position and compared in full.
        auto walk = [&](QList<int> order) {
            refreshed();
            QVariantList seen(n);
            for (int r : order)
                seen[r] = m_model->keyOf(m_model->index(r, 0));
            QCOMPARE(seen, expected);
        };
        QList<int> forwards, backwards, fromMiddle;
        for (int r = 0; r < n; ++r) {
            forwards << r;
            backwards.prepend(r);
        }
        // Visits rows alternately outwards from the middle: for n = 10 the order is 5, 6, 4, 7, 3,
        // 8, 2, 9, 1, 0, so every row is read exactly once.
        fromMiddle << n / 2;
        for (int d = 1; d < n; ++d) {
            if (n / 2 + d < n)
                fromMiddle << n / 2 + d;
            if (n / 2 - d >= 0)
                fromMiddle << n / 2 - d;
        }
        walk(forwards);
        walk(backwards);
        walk(fromMiddle);
        // A jump past cached blocks, then back: rows read from far anchors agree as well.
        QList<int> jumps{n - 1, 3, n / 3, (2 * n) / 3, n / 3 - 1, n / 3 + 250};
        // A single refresh for all the jumps, so later jumps can land near or far from blocks
        // already read.
        refreshed();
        for (int r : jumps)
            QCOMPARE(m_model->keyOf(m_model->index(r, 0)), expected[r]);
    }

    void layoutRoundTrip()
    {
        TZtGridLayout layout;
        layout.columns = {{"Code", true, 1, 80}, {"Description", false, 0, 240}};
        layout.sort = {{"Code", true}};
        layout.groups = {"Description"};
        layout.autoWidth = false;
        layout.groupBox = true;
        // A layout written to JSON and read back must keep column visibility, width, sort, groups
        // and both flags.
        const TZtGridLayout back = TZtGridLayout::fromJson(layout.toJson());
        QCOMPARE(back.columns.size(), 2);
        QCOMPARE(back.columns[1].key, QStringLiteral("Description"));
        QVERIFY(!back.columns[1].visible);
        QCOMPARE(back.columns[0].width, 80);
        QCOMPARE(back.sort.first(), qMakePair(QStringLiteral("Code"), true));
        QCOMPARE(back.groups, QStringList{"Description"});
        QVERIFY(!back.autoWidth && back.groupBox);
        // Text that is not JSON gives an empty layout rather than an exception.
        QVERIFY(TZtGridLayout::fromJson(QStringLiteral("not json")).columns.isEmpty());

        const QList<TZtFilterCriterion> filter = {{"LakeName", "contains", "ga"},
                                                  {"Altitude", "greater", "100"}};
        QCOMPARE(ZtGridFilterFromJson(ZtGridFilterToJson(filter)), filter);
        // Malformed filter JSON gives an empty criterion list.
        QVERIFY(ZtGridFilterFromJson(QStringLiteral("{]")).isEmpty());
    }
};

// The model is tested without widgets, so no GUI application object is needed.
QTEST_GUILESS_MAIN(TstGridModel)
#include "tst_forms_gridmodel.moc"
