#pragma once

#include <array>
#include <cstdint>
#include <span>

// One survey's SFI result: the leaf node of the drawn tree, the class 1 to 5, the points and the
// probabilities of classes 1 to 5 (rounded to two decimals once calculated).
struct TIFPResult
{
    std::int32_t Leaf = 0;
    std::int32_t ClassNo = 0;
    double Score = 0.0;
    double Pc1 = 0.0;
    double Pc2 = 0.0;
    double Pc3 = 0.0;
    double Pc4 = 0.0;
    double Pc5 = 0.0;

    // Probability of class index + 1 (index 0 to 4).
    double probability(int index) const;
    void setProbability(int index, double value);
    std::array<double, 5> probabilities() const { return {Pc1, Pc2, Pc3, Pc4, Pc5}; }

    friend bool operator==(const TIFPResult &, const TIFPResult &) = default;
};

// The twelve leaves in ascending node order, with their class and unrounded probabilities (as
// the nine-decimal figures of the classification); Score is 0 here.
inline constexpr std::array<TIFPResult, 12> IFPLeafTable = {{
    {5, 2, 0, 0.210526316, 0.578947368, 0.105263158, 0.105263158, 0},
    {10, 3, 0, 0, 0.222222222, 0.777777778, 0, 0},
    {12, 3, 0, 0, 0.117647059, 0.647058824, 0.176470588, 0.058823529},
    {13, 2, 0, 0.210526316, 0.578947368, 0.210526316, 0, 0},
    {14, 1, 0, 0.846153846, 0.153846154, 0, 0, 0},
    {15, 3, 0, 0.032258065, 0.258064516, 0.483870968, 0.193548387, 0.032258065},
    {16, 2, 0, 0, 0.826086957, 0.130434783, 0.043478261, 0},
    {17, 3, 0, 0, 0.096774194, 0.677419355, 0.193548387, 0.032258065},
    {18, 4, 0, 0, 0.052631579, 0.210526316, 0.684210526, 0.052631579},
    {19, 4, 0, 0, 0.04, 0.12, 0.84, 0},
    {21, 4, 0, 0, 0, 0.178571429, 0.5, 0.321428571},
    {22, 5, 0, 0, 0, 0.026315789, 0.210526316, 0.763157895},
}};

// The Shorezone Functionality Index: a fixed classification tree over nine survey fractions.
// Pure functions, no state; never instantiated.
class TIFPTree
{
public:
    TIFPTree() = delete;

    // The parameters always come in this order.
    enum Parameter
    {
        prArtif,
        prErbe,
        prInter,
        prConca,
        prCann,
        prArbo,
        prStrad,
        prEterv,
        prNigr,
        ParameterCount
    };

    static TIFPResult Calculate(double Artif, double Erbe, double Inter, double Conca, double Cann,
                                double Arbo, double Strad, double Eterv, double Nigr);
    // The same from nine values in parameter order; any other count leaves `Result` untouched.
    static void CalculateValues(std::span<const double> values, TIFPResult &Result);

    // The leaf node the values lead to.
    static int LeafNode(double Artif, double Erbe, double Inter, double Conca, double Cann, double Arbo,
                        double Strad, double Eterv, double Nigr);
    // The result a leaf gives: its record with the probabilities rounded to two decimals and the
    // points; a node that is no leaf gives an empty record.
    static TIFPResult LeafResult(int leafNode);
};
