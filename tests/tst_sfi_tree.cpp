// The classification tree: every result it can give, the paths, and the branch taken at each
// threshold by the nearest doubles.
#include "core/sfi/TIFPTree.h"

#include <QRandomGenerator>
#include <QTest>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

using P = TIFPTree::Parameter;

// Nine values in tree order, all 0 except the ones named.
QList<double> params(std::initializer_list<std::pair<P, double>> set)
{
    // Starts from ParameterCount zeros, so any parameter not named in set stays 0, and a later
    // pair for the same parameter overwrites an earlier one. The enum value is used as the list
    // position, so the enum order must match the argument order that calculate passes to
    // Calculate.
    QList<double> v(TIFPTree::ParameterCount, 0.0);
    for (const auto &[p, value] : set)
        v[p] = value;
    return v;
}

// Unpacks the list by position into the nine arguments; the list must hold at least nine values,
// which params and every test row supply.
TIFPResult calculate(const QList<double> &v)
{
    return TIFPTree::Calculate(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
}

// Equal to the bit, with both values printed when not.
bool same(double actual, double expected, const char *what)
{
    // Compares the bytes rather than using ==, so -0.0 and 0.0 count as different and a result one
    // unit in the last place off fails, where a tolerance compare would pass.
    if (std::memcmp(&actual, &expected, sizeof(double)) == 0)
        return true;
    qWarning("%s: %.17g, expected %.17g", what, actual, expected);
    return false;
}

// The leaves by their path conditions, with the thresholds as extended constants and "greater"
// meaning greater than the constant: the classification written the other way round.
int leafByPaths(const QList<double> &v)
{
    // Widening x to long double is exact, while a literal like 0.22L is the extended value nearest
    // the decimal. The comparison therefore decides against a threshold closer to the decimal than
    // any double, which is what places each nearest double on a definite side.
    const auto gt = [](double x, long double t) { return static_cast<long double>(x) > t; };
    const double artif = v[P::prArtif], erbe = v[P::prErbe], inter = v[P::prInter], conca = v[P::prConca],
                 cann = v[P::prCann], arbo = v[P::prArbo], strad = v[P::prStrad], eterv = v[P::prEterv],
                 nigr = v[P::prNigr];
    // Worked case: params({}) gives artif 0, not above 0.22, then erbe 0, inter 0 and conca 0,
    // none above their thresholds, so the result is 14, as in the "leaf 14" row.
    if (!gt(artif, 0.22L)) {
        if (!gt(erbe, 0.18L)) {
            if (!gt(inter, 0.22L))
                return gt(conca, 0.25L) ? 13 : 14;
            return gt(cann, 0.22L) ? 16 : 15;
        }
        if (gt(arbo, 0.28L))
            return 10;
        return gt(strad, 0.28L) ? 18 : 17;
    }
    // On this side an inter not above 0.22 ends at leaf 5 whatever the rest holds; artif is tested
    // a second time, at 0.38, only after eterv, so artif 0.3 with inter 0.5 ends at 19.
    if (!gt(inter, 0.22L))
        return 5;
    if (gt(eterv, 0.22L))
        return 12;
    if (!gt(artif, 0.38L))
        return 19;
    return gt(nigr, 0.05L) ? 22 : 21;
}

// Where long double has no 64-bit mantissa it may equal double, and then the nearest doubles of
// 0.22, 0.28, 0.38 and 0.05 would compare equal to their thresholds and fall on the not-greater
// side, against the tables below; checks that rely on leafByPaths are skipped there.
constexpr bool kExtended = LDBL_MANT_DIG == 64;

} // namespace

// Each _data slot feeds rows to the slot of the same name without that suffix, which runs once per
// row.
class TstSfiTree : public QObject
{
    Q_OBJECT
private slots:
    // The only results the calculation can give, one row per leaf, reached by a survey whose path
    // ends there.
    void results_data()
    {
        QTest::addColumn<QList<double>>("input");
        QTest::addColumn<int>("leaf");
        QTest::addColumn<int>("classNo");
        QTest::addColumn<QList<double>>("probabilities");
        QTest::addColumn<double>("score");
        // In every row the score equals the probability-weighted class number, e.g. leaf 5: 1·0.21
        // + 2·0.58 + 3·0.11 + 4·0.11 = 2.14. Each input sets only the parameters that steer the
        // path; here artif 0.5 is above 0.22 and inter 0 is not.
        QTest::newRow("leaf 5") << params({{P::prArtif, 0.5}}) << 5 << 2
                                << QList<double>{0.21, 0.58, 0.11, 0.11, 0.00} << 2.14;
        QTest::newRow("leaf 10") << params({{P::prErbe, 0.5}, {P::prArbo, 0.5}}) << 10 << 3
                                 << QList<double>{0.00, 0.22, 0.78, 0.00, 0.00} << 2.78;
        QTest::newRow("leaf 12") << params({{P::prArtif, 0.5}, {P::prInter, 0.5}, {P::prEterv, 0.5}}) << 12
                                 << 3 << QList<double>{0.00, 0.12, 0.65, 0.18, 0.06} << 3.21;
        QTest::newRow("leaf 13") << params({{P::prConca, 0.5}}) << 13 << 2
                                 << QList<double>{0.21, 0.58, 0.21, 0.00, 0.00} << 2.00;
        QTest::newRow("leaf 14") << params({}) << 14 << 1 << QList<double>{0.85, 0.15, 0.00, 0.00, 0.00}
                                 << 1.15;
        QTest::newRow("leaf 15") << params({{P::prInter, 0.5}}) << 15 << 3
                                 << QList<double>{0.03, 0.26, 0.48, 0.19, 0.03} << 2.90;
        QTest::newRow("leaf 16") << params({{P::prInter, 0.5}, {P::prCann, 0.5}}) << 16 << 2
                                 << QList<double>{0.00, 0.83, 0.13, 0.04, 0.00} << 2.21;
        QTest::newRow("leaf 17") << params({{P::prErbe, 0.5}}) << 17 << 3
                                 << QList<double>{0.00, 0.10, 0.68, 0.19, 0.03} << 3.15;
        QTest::newRow("leaf 18") << params({{P::prErbe, 0.5}, {P::prStrad, 0.5}}) << 18 << 4
                                 << QList<double>{0.00, 0.05, 0.21, 0.68, 0.05} << 3.70;
        QTest::newRow("leaf 19") << params({{P::prArtif, 0.3}, {P::prInter, 0.5}}) << 19 << 4
                                 << QList<double>{0.00, 0.04, 0.12, 0.84, 0.00} << 3.80;
        QTest::newRow("leaf 21") << params({{P::prArtif, 0.5}, {P::prInter, 0.5}}) << 21 << 4
                                 << QList<double>{0.00, 0.00, 0.18, 0.50, 0.32} << 4.14;
        QTest::newRow("leaf 22") << params({{P::prArtif, 0.5}, {P::prInter, 0.5}, {P::prNigr, 0.5}}) << 22
                                 << 5 << QList<double>{0.00, 0.00, 0.03, 0.21, 0.76} << 4.73;
    }

    void results()
    {
        QFETCH(QList<double>, input);
        QFETCH(int, leaf);
        QFETCH(int, classNo);
        QFETCH(QList<double>, probabilities);
        QFETCH(double, score);
        // Because same compares to the bit, each expected value must be exactly the double that
        // its decimal literal produces.
        const TIFPResult r = calculate(input);
        QCOMPARE(r.Leaf, leaf);
        QCOMPARE(r.ClassNo, classNo);
        // Probabilities are indexed 0 to 4, while the failure message prints i + 1 to match the
        // class numbering, which starts at 1.
        for (int i = 0; i < 5; ++i)
            QVERIFY2(same(r.probability(i), probabilities[i], "probability"),
                     qPrintable(QString::number(i + 1)));
        QVERIFY(same(r.Score, score, "score"));
        // The array form gives the same record.
        TIFPResult fromArray;
        // Wraps the list's storage with its size, nine here, the only count CalculateValues
        // calculates.
        TIFPTree::CalculateValues(std::span<const double>(input.constData(), std::size_t(input.size())),
                                  fromArray);
        QVERIFY(fromArray == r);
    }

    // The stored leaf records: the class is the one of highest probability and the fractions of
    // each leaf add up to 1.
    void leafTable()
    {
        // Twelve stored leaves, the same twelve that results_data reaches: 5, 10, 12 to 19 and 21,
        // 22.
        QCOMPARE(int(IFPLeafTable.size()), 12);
        int previous = 0;
        for (const TIFPResult &row : IFPLeafTable) {
            // Strictly increasing numbers mean the table is sorted and holds no leaf twice.
            QVERIFY(row.Leaf > previous);
            previous = row.Leaf;
            int best = 0;
            double sum = 0;
            // Only a strictly higher probability replaces best, so a tie keeps the lower class;
            // ClassNo is best + 1 because classes count from 1.
            for (int i = 0; i < 5; ++i) {
                sum += row.probability(i);
                if (row.probability(i) > row.probability(best))
                    best = i;
            }
            QCOMPARE(row.ClassNo, best + 1);
            // A tolerance instead of an exact 1.0, since sums of decimal fractions in double
            // rarely land on 1.0 exactly.
            QVERIFY2(std::fabs(sum - 1.0) < 5e-9, qPrintable(QString::number(row.Leaf)));
            QCOMPARE(row.Score, 0.0);
            QVERIFY(TIFPTree::LeafResult(row.Leaf).ClassNo == row.ClassNo);
        }
        // Internal nodes and unknown numbers are no leaves.
        for (int node : {0, 1, 6, 20, 23, -1})
            QVERIFY(TIFPTree::LeafResult(node) == TIFPResult());
    }

    // Named cases of the classification, including the decimals the edit form allows at the
    // thresholds.
    void paths_data()
    {
        QTest::addColumn<QList<double>>("input");
        QTest::addColumn<int>("leaf");
        // Every value is 1: artif, inter and eterv are all above 0.22, so the walk ends at 12.
        QTest::newRow("all one") << QList<double>(9, 1.0) << 12;
        // artif 0.40 passes 0.38 and eterv 0.20 stays below 0.22, so node 20 decides; the nearest
        // double of 0.05 counts as greater, giving 22.
        QTest::newRow("Nigr 0.05 on node 20")
            << params({{P::prArtif, 0.40}, {P::prInter, 0.30}, {P::prEterv, 0.20}, {P::prNigr, 0.05}}) << 22;
        QTest::newRow("Nigr 0 on node 20")
            << params({{P::prArtif, 0.40}, {P::prInter, 0.30}, {P::prEterv, 0.20}}) << 21;
        QTest::newRow("Conca exactly 0.25") << params({{P::prConca, 0.25}}) << 14;
        QTest::newRow("Conca 0.30") << params({{P::prConca, 0.30}}) << 13;
        // The nearest double of 0.18 counts as not greater and that of 0.22 as greater, so these
        // two sit on opposite sides of their thresholds.
        QTest::newRow("Erbe exactly 0.18 stays left") << params({{P::prErbe, 0.18}}) << 14;
        QTest::newRow("Artif exactly 0.22 goes right") << params({{P::prArtif, 0.22}}) << 5;
        QTest::newRow("Artif exactly 0.38, Nigr 0")
            << params({{P::prArtif, 0.38}, {P::prInter, 0.30}, {P::prEterv, 0.20}}) << 21;
        QTest::newRow("Artif exactly 0.38, Nigr 0.10")
            << params({{P::prArtif, 0.38}, {P::prInter, 0.30}, {P::prEterv, 0.20}, {P::prNigr, 0.10}}) << 22;
        QTest::newRow("Eterv 0.25 is above node 6's 0.22")
            << params({{P::prArtif, 0.30}, {P::prInter, 0.30}, {P::prEterv, 0.25}}) << 12;
        // No range is enforced: -3 is never above any threshold (leaf 14) and 7.5 always is,
        // ending like "all one" at 12.
        QTest::newRow("negative values") << QList<double>(9, -3.0) << 14;
        QTest::newRow("values above 1") << QList<double>(9, 7.5) << 12;
    }

    void paths()
    {
        QFETCH(QList<double>, input);
        QFETCH(int, leaf);
        QCOMPARE(calculate(input).Leaf, leaf);
        // The path-table check depends on extended literals, so it runs only where kExtended
        // holds.
        if (kExtended)
            QCOMPARE(leafByPaths(input), leaf);
    }

    // At every test node: the double nearest to the threshold's decimal and its two neighbours.
    // The doubles nearest to 0.22, 0.28, 0.38 and 0.05 count as greater, those nearest to 0.18
    // and 0.25 as not greater; the neighbours below are never greater, those above always.
    void boundaries_data()
    {
        QTest::addColumn<QList<double>>("base");
        QTest::addColumn<int>("parameter");
        QTest::addColumn<double>("threshold");
        QTest::addColumn<long double>("extended");
        QTest::addColumn<bool>("nearestIsGreater");
        QTest::addColumn<int>("leafNotGreater");
        QTest::addColumn<int>("leafGreater");
        // With all zeros, artif just below 0.22 walks the left side to 14, just above it reaches
        // inter 0 and ends at 5.
        QTest::newRow("node 0 Artif") << params({}) << int(P::prArtif) << 0.22 << 0.22L << true << 14 << 5;
        QTest::newRow("node 1 Erbe") << params({}) << int(P::prErbe) << 0.18 << 0.18L << false << 14 << 17;
        QTest::newRow("node 2 Inter")
            << params({{P::prArtif, 0.5}}) << int(P::prInter) << 0.22 << 0.22L << true << 5 << 21;
        QTest::newRow("node 3 Inter") << params({}) << int(P::prInter) << 0.22 << 0.22L << true << 14 << 15;
        QTest::newRow("node 4 Arbo") << params({{P::prErbe, 0.5}}) << int(P::prArbo) << 0.28 << 0.28L << true
                                     << 17 << 10;
        QTest::newRow("node 6 Eterv") << params({{P::prArtif, 0.5}, {P::prInter, 0.5}}) << int(P::prEterv)
                                      << 0.22 << 0.22L << true << 21 << 12;
        // The one node whose left child is the greater side.
        QTest::newRow("node 7 Conca") << params({}) << int(P::prConca) << 0.25 << 0.25L << false << 14 << 13;
        QTest::newRow("node 8 Cann") << params({{P::prInter, 0.5}}) << int(P::prCann) << 0.22 << 0.22L << true
                                     << 15 << 16;
        QTest::newRow("node 9 Strad")
            << params({{P::prErbe, 0.5}}) << int(P::prStrad) << 0.28 << 0.28L << true << 17 << 18;
        QTest::newRow("node 11 Artif")
            << params({{P::prInter, 0.5}}) << int(P::prArtif) << 0.38 << 0.38L << true << 19 << 21;
        // artif and inter 0.5 with eterv 0 lead past node 11 to node 20, where nigr alone chooses
        // 21 or 22.
        QTest::newRow("node 20 Nigr") << params({{P::prArtif, 0.5}, {P::prInter, 0.5}}) << int(P::prNigr)
                                      << 0.05 << 0.05L << true << 21 << 22;
    }

    void boundaries()
    {
        QFETCH(QList<double>, base);
        QFETCH(int, parameter);
        QFETCH(double, threshold);
        QFETCH(long double, extended);
        QFETCH(bool, nearestIsGreater);
        QFETCH(int, leafNotGreater);
        QFETCH(int, leafGreater);
        // nextafter toward -1.0 gives the next lower double and toward 2.0 the next higher; every
        // threshold lies between those bounds, so the direction is right for all rows.
        const struct
        {
            const char *name;
            double value;
            bool greater;
        } probes[] = {{"below", std::nextafter(threshold, -1.0), false},
                      {"nearest", threshold, nearestIsGreater},
                      {"above", std::nextafter(threshold, 2.0), true}};
        for (const auto &probe : probes) {
            QList<double> input = base;
            input[parameter] = probe.value;
            // Only the nearest probe may equal the threshold, which confirms that both neighbours
            // really moved off it.
            QCOMPARE(input[parameter] == threshold,
                     QString::fromLatin1(probe.name) == QLatin1String("nearest"));
            QVERIFY2(calculate(input).Leaf == (probe.greater ? leafGreater : leafNotGreater), probe.name);
            // The expectation is the extended-precision rule itself where the platform has it.
            if (kExtended)
                QVERIFY2((static_cast<long double>(probe.value) > extended) == probe.greater, probe.name);
        }
    }

    // The tree walk against the path table over many surveys in steps of 0.05, with NULL-free
    // random values around the thresholds as well.
    void agreesWithPathTable()
    {
        // leafByPaths is the reference here, so without extended precision the whole test is
        // skipped.
        if (!kExtended)
            QSKIP("needs the 80-bit extended type");
        // A fixed seed makes a failing survey repeat on every run.
        QRandomGenerator random(20240605);
        const double nearThresholds[] = {0.05, 0.18, 0.22, 0.25, 0.28, 0.38};
        for (int n = 0; n < 200000; ++n) {
            QList<double> v(9);
            for (double &x : v) {
                // One value in four is a threshold or one of its neighbouring doubles; the rest
                // fall on the grid 0, 0.05, …, 1.0, the 21 values of bounded(21) / 20.
                const quint32 kind = random.bounded(4);
                if (kind == 0) {
                    const double t = nearThresholds[random.bounded(int(std::size(nearThresholds)))];
                    // step is -1, 0 or 1: lower neighbour, the threshold itself, or upper
                    // neighbour.
                    const int step = int(random.bounded(3)) - 1;
                    x = step == 0 ? t : std::nextafter(t, step < 0 ? -1.0 : 2.0);
                } else {
                    x = random.bounded(21) / 20.0;
                }
            }
            const TIFPResult r = calculate(v);
            QCOMPARE(r.Leaf, leafByPaths(v));
            // The whole calculated record, not just the leaf, must equal what LeafResult gives for
            // that leaf.
            QVERIFY(r == TIFPTree::LeafResult(r.Leaf));
        }
    }

    // Only an array of exactly nine values is calculated; any other leaves the record as it was.
    void calculateValuesCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("calculated");
        QTest::newRow("none") << 0 << false;
        QTest::newRow("eight") << 8 << false;
        QTest::newRow("nine") << 9 << true;
        QTest::newRow("ten") << 10 << false;
    }

    void calculateValuesCount()
    {
        QFETCH(int, count);
        QFETCH(bool, calculated);
        const std::vector<double> values(std::size_t(count), 0.0);
        // Values no calculation produces (Leaf 99 is no leaf, ClassNo -7 no class), so any
        // overwrite of the record is detected.
        TIFPResult sentinel;
        sentinel.Leaf = 99;
        sentinel.ClassNo = -7;
        sentinel.Score = 12.5;
        sentinel.Pc3 = 0.333;
        TIFPResult r = sentinel;
        TIFPTree::CalculateValues(values, r);
        // Nine zeros must give the same record as Calculate on nine zero arguments.
        if (calculated)
            QVERIFY(r == TIFPTree::Calculate(0, 0, 0, 0, 0, 0, 0, 0, 0));
        else
            QVERIFY(r == sentinel);
    }
};

// Runs the tests without creating an application object; the moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_APPLESS_MAIN(TstSfiTree)
#include "tst_sfi_tree.moc"
