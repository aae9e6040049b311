#include "core/sfi/TIFPTree.h"

#include "core/app/ZtConvert.h"

namespace {

// The thresholds were authored as extended-precision constants and every test asks "not greater
// than the constant". No double lies between such a constant and the double nearest to its
// decimal, so plain double comparisons give the same branch for every double input, on every
// platform: the doubles nearest to 0.22, 0.28, 0.38 and 0.05 lie above their constants (strict
// "<" keeps them on the greater side), the double nearest to 0.18 lies below its constant and
// 0.25 is exact ("<=").
constexpr double k005 = 0.05;
constexpr double k018 = 0.18;
constexpr double k022 = 0.22;
constexpr double k025 = 0.25;
constexpr double k028 = 0.28;
constexpr double k038 = 0.38;

constexpr double TIFPResult::*kProbabilities[5] = {&TIFPResult::Pc1, &TIFPResult::Pc2, &TIFPResult::Pc3,
                                                   &TIFPResult::Pc4, &TIFPResult::Pc5};

constexpr int leafIndex(int leafNode)
{
    for (int i = 0; i < int(IFPLeafTable.size()); ++i)
        if (IFPLeafTable[std::size_t(i)].Leaf == leafNode)
            return i;
    return -1;
}

TIFPResult roundedLeaf(const TIFPResult &leaf)
{
    TIFPResult r = leaf;
    long double sum = 0.0L;
    for (int i = 0; i < 5; ++i) {
        const double p = RoundDecimals(leaf.probability(i), 2);
        r.setProbability(i, p);
        sum += static_cast<long double>(i + 1) * static_cast<long double>(p);
    }
    r.Score = RoundDecimals(static_cast<double>(sum), 3);
    return r;
}

// The twelve possible results, worked out once.
const std::array<TIFPResult, 12> &leafResults()
{
    static const std::array<TIFPResult, 12> results = [] {
        std::array<TIFPResult, 12> all{};
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = roundedLeaf(IFPLeafTable[i]);
        return all;
    }();
    return results;
}

} // namespace

double TIFPResult::probability(int index) const
{
    return index >= 0 && index < 5 ? this->*kProbabilities[index] : 0.0;
}

void TIFPResult::setProbability(int index, double value)
{
    if (index >= 0 && index < 5)
        this->*kProbabilities[index] = value;
}

int TIFPTree::LeafNode(double Artif, double Erbe, double Inter, double Conca, double Cann, double Arbo,
                       double Strad, double Eterv, double Nigr)
{
    // Node by node as drawn; node 7 is the one whose left child is the greater side.
    if (Artif < k022) {
        if (Erbe <= k018) {
            if (Inter < k022)
                return Conca > k025 ? 13 : 14;
            return Cann < k022 ? 15 : 16;
        }
        if (Arbo < k028)
            return Strad < k028 ? 17 : 18;
        return 10;
    }
    if (Inter < k022)
        return 5;
    if (Eterv < k022) {
        if (Artif < k038)
            return 19;
        return Nigr < k005 ? 21 : 22;
    }
    return 12;
}

TIFPResult TIFPTree::LeafResult(int leafNode)
{
    const int index = leafIndex(leafNode);
    if (index < 0)
        return {};
    return leafResults()[std::size_t(index)];
}

TIFPResult TIFPTree::Calculate(double Artif, double Erbe, double Inter, double Conca, double Cann,
                               double Arbo, double Strad, double Eterv, double Nigr)
{
    return LeafResult(LeafNode(Artif, Erbe, Inter, Conca, Cann, Arbo, Strad, Eterv, Nigr));
}

void TIFPTree::CalculateValues(std::span<const double> values, TIFPResult &Result)
{
    if (values.size() != std::size_t(ParameterCount))
        return;
    Result = Calculate(values[0], values[1], values[2], values[3], values[4], values[5], values[6], values[7],
                       values[8]);
}
