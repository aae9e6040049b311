// Batch SFI recalculation against the storage's own pace: a database of generated surveys
// (parameters in steps of 0.05, a few NULLs) is recalculated by the batch window's own button
// handler, progress bar included, and a copy of the same file by one set-based UPDATE whose CASE
// expressions walk the same tree. Prints surveys per second for both and their ratio, and checks
// that both stored the same results.
#include "core/app/ZtAppFolders.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtConnection.h"
#include "core/data/ZtDataAccess.h"
#include "core/data/ZtFreshDatabase.h"
#include "core/sfi/TCalcIFPBatch.h"
#include "core/sfi/TIFPTree.h"
#include "ui/sfi/TFrmCalcIFPBatchForm.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <stdexcept>

namespace {

// Generates surveys through the application's data module, disconnects, copies the database file,
// runs a hand-built CASE update on the copy, then reconnects to the original and drives the batch
// form's calculation on it. The CASE tree is built recursively from a table of tests keyed by node
// number. Any node without a test is a leaf, whose values come from named parameters bound from
// IFPLeafTable through TIFPTree::LeafResult. Both paths write the same eight result columns, which
// differences compares across the two files. The copy is taken before either recalculation, so
// both paths start from identical data.
const char *const kDoubleColumns[] = {"Arbo",  "Arbu",  "Cann",  "Erbe",  "Nudo",  "Igro",  "Nigr",  "Esot",
                                      "Co_va", "Co_cb", "Co_ca", "Inter", "Tipol", "Strad", "Ferro", "Parch",
                                      "Strut", "Conca", "Conve", "Compl", "Artif", "Canal", "Eterv"};

// Throws with the step name and the query's last error text.
void check(bool ok, const QSqlQuery &q, const char *what)
{
    if (!ok)
        throw std::runtime_error(std::string(what) + ": " + q.lastError().text().toStdString());
}

// Surveys go in inside one transaction; the column order (four ids, then kDoubleColumns) is what
// binding index 4 + c relies on.
void generate(TZtConnection &connection, int surveys)
{
    QStringList columns{QStringLiteral("LakeID"), QStringLiteral("ShoreID"), QStringLiteral("FormNumber"),
                        QStringLiteral("Surveyor")};
    for (const char *c : kDoubleColumns)
        columns << QLatin1String(c);
    // One "?" per column: 4 + 23 = 27 placeholders.
    const QString marks = QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','));
    QRandomGenerator random(4242);
    connection.startTransaction();
    QSqlQuery q(connection.database());
    check(
        q.prepare(
            QStringLiteral("INSERT INTO Survey (%1) VALUES (%2)").arg(columns.join(QLatin1Char(',')), marks)),
        q, "prepare insert");
    for (int i = 0; i < surveys; ++i) {
        // LakeID cycles 1 to 500, ShoreID 1 to 20 and FormNumber 0 to 999; survey 1234 gets lake
        // 235, shore 15 and form 234.
        q.bindValue(0, i % 500 + 1);
        q.bindValue(1, i % 20 + 1);
        q.bindValue(2, i % 1000);
        q.bindValue(3, QStringLiteral("Surveyor %1").arg(i % 37));
        for (int c = 0; c < int(std::size(kDoubleColumns)); ++c) {
            // One value in a hundred is missing; the batch reads it as 0.
            if (random.bounded(100) == 0)
                q.bindValue(4 + c, QVariant(QMetaType::fromType<double>()));
            else
                q.bindValue(4 + c, random.bounded(21) / 20.0);
        }
        check(q.exec(), q, "insert");
    }
    connection.commit();
}

// The tree as nested CASE expressions; `leafValue` names the parameter of a leaf's value.
struct Test
{
    // The survey column this node tests; caseFor wraps it in IFNULL(column, 0).
    const char *column;
    const char *comparison; // the side of the left child, with :t<threshold>
    // Child node numbers: the left child is taken when the comparison holds, the right child
    // otherwise.
    int left;
    int right;
};

// Linear search over the eleven internal nodes; a node missing from the table, such as 5, 10 or
// 12, returns nullptr and is treated as a leaf.
const Test *testAt(int node)
{
    static const std::pair<int, Test> tests[] = {
        {0, {"Artif", "< :t022", 1, 2}},   {1, {"Erbe", "<= :t018", 3, 4}},
        {2, {"Inter", "< :t022", 5, 6}},   {3, {"Inter", "< :t022", 7, 8}},
        {4, {"Arbo", "< :t028", 9, 10}},   {6, {"Eterv", "< :t022", 11, 12}},
        {7, {"Conca", "> :t025", 13, 14}}, {8, {"Cann", "< :t022", 15, 16}},
        {9, {"Strad", "< :t028", 17, 18}}, {11, {"Artif", "< :t038", 19, 20}},
        {20, {"Nigr", "< :t005", 21, 22}},
    };
    for (const auto &[n, t] : tests)
        if (n == node)
            return &t;
    return nullptr;
}

// Recursive: a leaf becomes the parameter ":column_node", and an internal node becomes a CASE over
// its two subtrees. With column IFP, node 20 gives CASE WHEN IFNULL(Nigr, 0) < :t005 THEN :IFP_21
// ELSE :IFP_22 END.
QString caseFor(int node, const QString &column)
{
    const Test *t = testAt(node);
    if (!t)
        return QStringLiteral(":%1_%2").arg(column).arg(node);
    return QStringLiteral("CASE WHEN IFNULL(%1, 0) %2 THEN %3 ELSE %4 END")
        .arg(QLatin1String(t->column), QLatin1String(t->comparison), caseFor(t->left, column),
             caseFor(t->right, column));
}

// Opens a named connection of its own to the copy, builds one UPDATE with no WHERE clause that
// sets all eight result columns, and times only its exec. The inner scope releases the
// QSqlDatabase handle before removeDatabase is called.
double setBasedUpdate(const QString &file, int surveys)
{
    const QString name = QStringLiteral("setbased");
    double seconds = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (!db.open())
            throw std::runtime_error("open copy");
        QSqlQuery q(db);
        check(q.exec(QStringLiteral("PRAGMA journal_mode=WAL")), q, "wal");
        check(q.exec(QStringLiteral("PRAGMA synchronous=FULL")), q, "synchronous");
        const QString columns[] = {QStringLiteral("IFP"),       QStringLiteral("IFP_leaf"),
                                   QStringLiteral("IFP_score"), QStringLiteral("IFP_Pc1"),
                                   QStringLiteral("IFP_Pc2"),   QStringLiteral("IFP_Pc3"),
                                   QStringLiteral("IFP_Pc4"),   QStringLiteral("IFP_Pc5")};
        QStringList sets;
        for (const QString &c : columns)
            sets << c + QStringLiteral(" = ") + caseFor(0, c);
        check(q.prepare(QStringLiteral("UPDATE Survey SET ") + sets.join(QStringLiteral(", "))), q,
              "prepare update");
        // Each :tNNN placeholder in the test table is bound to the threshold its name shows, for
        // example :t022 to 0.22.
        const std::pair<const char *, double> thresholds[] = {{":t005", 0.05}, {":t018", 0.18},
                                                              {":t022", 0.22}, {":t025", 0.25},
                                                              {":t028", 0.28}, {":t038", 0.38}};
        for (const auto &[placeholder, value] : thresholds)
            q.bindValue(QLatin1String(placeholder), value);
        // Binds each leaf's eight values under ":column_leaf"; the leaves of IFPLeafTable must
        // cover every node that caseFor turns into a parameter.
        for (const TIFPResult &leaf : IFPLeafTable) {
            const TIFPResult r = TIFPTree::LeafResult(leaf.Leaf);
            // Values follow the columns array: ClassNo goes into IFP, Leaf into IFP_leaf, Score
            // into IFP_score, then Pc1 to Pc5.
            const QVariant values[] = {r.ClassNo, r.Leaf, r.Score, r.Pc1, r.Pc2, r.Pc3, r.Pc4, r.Pc5};
            for (int c = 0; c < 8; ++c)
                q.bindValue(QStringLiteral(":%1_%2").arg(columns[c]).arg(r.Leaf), values[c]);
        }
        QElapsedTimer timer;
        timer.start();
        check(q.exec(), q, "set-based update");
        seconds = timer.nsecsElapsed() / 1e9;
        // With no WHERE clause, every survey row must be updated; any other count stops the bench.
        if (q.numRowsAffected() != surveys)
            throw std::runtime_error("set-based update missed rows");
    }
    QSqlDatabase::removeDatabase(name);
    return seconds;
}

// Rows whose eight result columns differ between the two files.
int differences(const QString &file, const QString &copy)
{
    // Attaches the copy to a connection on the original and counts rows that differ in any result
    // column. IS NOT treats two NULLs as equal, so the added a.IFP IS NULL also counts rows the
    // batch left without a result.
    const QString name = QStringLiteral("compare");
    int different = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (!db.open())
            throw std::runtime_error("open for comparing");
        QSqlQuery q(db);
        q.prepare(QStringLiteral("ATTACH DATABASE ? AS other"));
        q.addBindValue(copy);
        check(q.exec(), q, "attach");
        check(q.exec(QStringLiteral(
                  "SELECT COUNT(*) FROM Survey a JOIN other.Survey b ON a.SurveyID = b.SurveyID WHERE "
                  "a.IFP IS NOT b.IFP OR a.IFP_leaf IS NOT b.IFP_leaf OR a.IFP_score IS NOT b.IFP_score OR "
                  "a.IFP_Pc1 IS NOT b.IFP_Pc1 OR a.IFP_Pc2 IS NOT b.IFP_Pc2 OR a.IFP_Pc3 IS NOT b.IFP_Pc3 OR "
                  "a.IFP_Pc4 IS NOT b.IFP_Pc4 OR a.IFP_Pc5 IS NOT b.IFP_Pc5 OR a.IFP IS NULL")),
              q, "compare");
        q.next();
        different = q.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(name);
    return different;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    // A command-line count replaces the default of one million surveys.
    const int surveys = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 1000000;
    try {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("Data"));
        ZtSetApplicationFolder(dir.path());
        const QString file = ZtDatabaseFileName();
        const QString copy = dir.path() + QStringLiteral("/Data/copy.db");
        ZtCreateFreshDatabase(file);
        TFrmMainDataModule dm;
        ZtDataQuery(dmConnectNew, QString(), *dm.ADOConnMain, rmRaise);

        QElapsedTimer timer;
        timer.start();
        generate(*dm.ADOConnMain, surveys);
        out << "generate " << surveys << " surveys: " << timer.elapsed() << " ms" << Qt::endl;
        // Closing folds the journal into the file, so the copy is complete.
        ZtDataQuery(dmDisconnect, QString(), *dm.ADOConnMain, rmRaise);
        if (!QFile::copy(file, copy))
            throw std::runtime_error("copy");

        // The set-based run goes first, on the copy; the original still holds the generated,
        // unrecalculated rows.
        const double setSeconds = setBasedUpdate(copy, surveys);

        // Reconnects the data module so the batch form works on the original file.
        ZtDataQuery(dmConnectNew, QString(), *dm.ADOConnMain, rmRaise);
        TFrmCalcIFPBatchForm window(nullptr, faList, {}, 0);
        window.show();
        timer.restart();
        // The handler is called directly; its progress bar's final value is then checked against
        // the survey count.
        window.BtnCalcClick();
        const double batchSeconds = timer.nsecsElapsed() / 1e9;
        ZtDataQuery(dmDisconnect, QString(), *dm.ADOConnMain, rmRaise);
        if (window.ProgBar->value() != surveys)
            throw std::runtime_error("the batch went through a different number of surveys");

        // For example, 1,000,000 surveys taking 8 s in the batch and 2 s set-based give 125000 and
        // 500000 per second, a ratio of 0.25, which prints BELOW TARGET.
        const double batchRate = surveys / batchSeconds;
        const double setRate = surveys / setSeconds;
        out << QStringLiteral("batch recalculation (a commit every %1 ms of work): %2 s, %3 surveys/s")
                   .arg(TCalcIFPBatch::DefaultCommitInterval.count())
                   .arg(batchSeconds, 0, 'f', 3)
                   .arg(batchRate, 0, 'f', 0)
            << Qt::endl;
        out << QStringLiteral("set-based UPDATE:               %1 s, %2 surveys/s")
                   .arg(setSeconds, 0, 'f', 3)
                   .arg(setRate, 0, 'f', 0)
            << Qt::endl;
        const double ratio = batchRate / setRate;
        out << QStringLiteral("ratio batch / set-based: %1 (target >= 0.50)%2")
                   .arg(ratio, 0, 'f', 2)
                   .arg(ratio >= 0.5 ? QString() : QStringLiteral(" BELOW TARGET"))
            << Qt::endl;
        const int different = differences(file, copy);
        out << "surveys with different results: " << different << Qt::endl;
        // Exit code 0 when the results match, 1 when any differ, and 2 on an exception.
        return different == 0 ? 0 : 1;
    } catch (const std::exception &e) {
        out << "failed: " << e.what() << Qt::endl;
        return 2;
    }
}
