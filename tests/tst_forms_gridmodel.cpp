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

Q_DECLARE_METATYPE(TZtFilterCriterion)

class TstGridModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;
    std::unique_ptr<TFrmMainDataModule> m_dm;
    std::unique_ptr<TZtGridModel> m_model;

    QStringList column(int col, const QModelIndex &parent = {})
    {
        QStringList out;
        for (int r = 0; r < m_model->rowCount(parent); ++r)
            out << m_model->data(m_model->index(r, col, parent)).toString();
        return out;
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<TestProgramFolder>();
        m_dm = std::make_unique<TFrmMainDataModule>();
        ZtDataQuery(dmConnectNew, QString(), *m_dm->ADOConnMain, rmRaise);
        QSqlQuery q(m_dm->ADOConnMain->database());
        q.prepare(QStringLiteral("INSERT INTO Lake (LakeName, Country, Altitude) VALUES (?, ?, ?)"));
        const QList<std::tuple<QString, QString, int>> lakes = {
            {"Garda", "IT", 65},   {"como", "IT", 198}, {"Léman", "CH", 372},     {"Maggiore", "IT", 193},
            {"Lugano", "CH", 271}, {"Bled", "SI", 475}, {"Ohrid", QString(), 693}};
        for (const auto &[name, country, altitude] : lakes) {
            q.addBindValue(name);
            q.addBindValue(country.isEmpty() ? QVariant() : QVariant(country));
            q.addBindValue(altitude);
            QVERIFY(q.exec());
        }
        m_model = std::make_unique<TZtGridModel>();
        m_model->setSource(m_dm->ADOConnMain->connectionName(), QStringLiteral("Lake"),
                           QStringLiteral("LakeID"),
                           {{QStringLiteral("LakeName"), QStringLiteral("Name")},
                            {QStringLiteral("Country"), QStringLiteral("Country")},
                            {QStringLiteral("Altitude"), QStringLiteral("Altitude"), false}});
        m_model->refresh();
    }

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
        m_model->sort(0, Qt::AscendingOrder); // case-insensitive
        QCOMPARE(column(0), (QStringList{"Bled", "como", "Garda", "Léman", "Lugano", "Maggiore", "Ohrid"}));
        m_model->sort(2, Qt::DescendingOrder); // numbers as numbers
        QCOMPARE(column(2).first(), QStringLiteral("693"));
        QCOMPARE(column(2).last(), QStringLiteral("65"));
    }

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
        QTest::newRow("unknown column left out")
            << QList<TZtFilterCriterion>{{"Gone", "contains", "x"}}
            << QStringList{"Garda", "como", "Léman", "Maggiore", "Lugano", "Bled", "Ohrid"};
    }

    void filters()
    {
        QFETCH(QList<TZtFilterCriterion>, criteria);
        QFETCH(QStringList, names);
        m_model->setFilter(criteria);
        m_model->refresh();
        QCOMPARE(column(0), names);
        QCOMPARE(m_model->matchingCount(), int(names.size()));
    }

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

    void groups()
    {
        m_model->setGrouping({1});
        m_model->setSortOrder({{0, Qt::AscendingOrder}});
        m_model->refresh();
        QCOMPARE(m_model->rowCount(), 4); // none, CH, IT, SI
        const QModelIndex it = m_model->index(2, 0);
        QVERIFY(m_model->isGroupRow(it));
        QCOMPARE(m_model->data(it).toString(), QStringLiteral("Country : IT (3)"));
        QCOMPARE(column(0, it), (QStringList{"como", "Garda", "Maggiore"}));
        QVERIFY(!m_model->isGroupRow(m_model->index(0, 0, it)));
        QCOMPARE(m_model->parent(m_model->index(1, 0, it)), it);

        // Finding a row opens its group.
        QSqlQuery q(m_dm->ADOConnMain->database());
        q.exec(QStringLiteral("SELECT LakeID FROM Lake WHERE LakeName = 'Maggiore'"));
        q.next();
        const QModelIndex found = m_model->indexOfKey(q.value(0));
        QCOMPARE(m_model->data(found).toString(), QStringLiteral("Maggiore"));
        QCOMPARE(found.parent(), it);
        QCOMPARE(m_model->data(m_model->firstDataRow()).toString(), QStringLiteral("Ohrid"));
    }

    void incrementalSearch()
    {
        m_model->sort(0, Qt::AscendingOrder);
        const QModelIndex first = m_model->findPrefix(0, QStringLiteral("l"), m_model->index(0, 0));
        QCOMPARE(m_model->data(first).toString(), QStringLiteral("Léman"));
        const QModelIndex next = m_model->findPrefix(0, QStringLiteral("lu"), first);
        QCOMPARE(m_model->data(next).toString(), QStringLiteral("Lugano"));
        // Past the last match it starts again from the top.
        const QModelIndex wrapped = m_model->findPrefix(0, QStringLiteral("b"), next);
        QCOMPARE(m_model->data(wrapped).toString(), QStringLiteral("Bled"));
        QVERIFY(!m_model->findPrefix(0, QStringLiteral("zz"), next).isValid());
    }

    // Seeking a row honours the filter: a row the filter hides is not found, only the row now in
    // its place when the nearest is asked for.
    void seekUnderFilter()
    {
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
        QCOMPARE(m_model->data(m_model->indexOfKey(keyOf("Léman"), true)).toString(),
                 QStringLiteral("Maggiore"));
        // Past the last row the nearest is the last row; a key that does not exist is nowhere.
        QCOMPARE(m_model->data(m_model->indexOfKey(keyOf("Ohrid"), true)).toString(),
                 QStringLiteral("Maggiore"));
        QVERIFY(!m_model->indexOfKey(999999, true).isValid());
    }

    // A read that fails after the rows were counted is reported once and stops further reads
    // until the next refresh, which reads again.
    void readFailureIsReported()
    {
        QSignalSpy failures(m_model.get(), &TZtGridModel::readFailure);
        m_folder->exec(QStringLiteral("ALTER TABLE Lake RENAME TO LakeGone"));
        QVERIFY(m_model->data(m_model->index(0, 0)).toString().isEmpty());
        QVERIFY(!m_model->findPrefix(0, QStringLiteral("g"), m_model->index(0, 0)).isValid());
        QCOMPARE(failures.size(), 1);
        QVERIFY(m_model->readFailed());
        QVERIFY_THROWS_EXCEPTION(EZtError, m_model->refresh());
        m_folder->exec(QStringLiteral("ALTER TABLE LakeGone RENAME TO Lake"));
        m_model->refresh();
        QVERIFY(!m_model->readFailed());
        QCOMPARE(m_model->data(m_model->index(0, 0)).toString(), QStringLiteral("Garda"));
    }

    // Rows are read in blocks and memory stays bounded, whatever is looked at.
    void memoryIsBounded()
    {
        QSqlQuery q(m_dm->ADOConnMain->database());
        m_dm->ADOConnMain->startTransaction();
        q.prepare(QStringLiteral("INSERT INTO Lake (LakeName, Altitude) VALUES (?, ?)"));
        for (int i = 0; i < 60000; ++i) {
            q.addBindValue(QStringLiteral("Lake %1").arg(i));
            q.addBindValue(i % 1000);
            QVERIFY(q.exec());
        }
        m_dm->ADOConnMain->commit();
        m_model->refresh();
        QCOMPARE(m_model->rowCount(), 60007);
        for (int r = 0; r < 60007; r += 97)
            m_model->data(m_model->index(r, 0));
        QVERIFY(m_model->cachedRows() <= 20200);
        QCOMPARE(m_model->data(m_model->index(60006, 0)).toString(), QStringLiteral("Lake 59999"));
    }

    void layoutRoundTrip()
    {
        TZtGridLayout layout;
        layout.columns = {{"Code", true, 1, 80}, {"Description", false, 0, 240}};
        layout.sort = {{"Code", true}};
        layout.groups = {"Description"};
        layout.autoWidth = false;
        layout.groupBox = true;
        const TZtGridLayout back = TZtGridLayout::fromJson(layout.toJson());
        QCOMPARE(back.columns.size(), 2);
        QCOMPARE(back.columns[1].key, QStringLiteral("Description"));
        QVERIFY(!back.columns[1].visible);
        QCOMPARE(back.columns[0].width, 80);
        QCOMPARE(back.sort.first(), qMakePair(QStringLiteral("Code"), true));
        QCOMPARE(back.groups, QStringList{"Description"});
        QVERIFY(!back.autoWidth && back.groupBox);
        QVERIFY(TZtGridLayout::fromJson(QStringLiteral("not json")).columns.isEmpty());

        const QList<TZtFilterCriterion> filter = {{"LakeName", "contains", "ga"},
                                                  {"Altitude", "greater", "100"}};
        QCOMPARE(ZtGridFilterFromJson(ZtGridFilterToJson(filter)), filter);
        QVERIFY(ZtGridFilterFromJson(QStringLiteral("{]")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstGridModel)
#include "tst_forms_gridmodel.moc"
