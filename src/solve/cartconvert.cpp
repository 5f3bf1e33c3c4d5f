// Cartesian-to-internal conversion: the normal equations of F(e) = c + sum_k x(k) D(e, k) over
// the Cartesian elements that take part, the constant c eliminated by removing the means, solved
// with the general inverter; then the listing and the optional copy into the specifications.
#include "solve/cartconvert.h"

#include "base/matrix.h"
#include "base/modeldata.h"
#include "model/fcontable.h"
#include "platform/msgservice.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Elements smaller than this (md/A) without a derivative contribution stay out of the fit.
constexpr double kElementFloor = 0.0001;

// The fitted values x (row order) into the specification records of category cat, rows first
// .. first + n - 1 of the category.
void storevalue(int cat, int32_t i, double v)
{
    // Category cat is the 0-based index into convertcategories' table and i the 0-based row within
    // that category; an unknown category stores nothing.
    switch (cat) {
    case 0:
        autoBonds[i].force = v;
        break;
    case 1:
        manBonds[i].force = v;
        break;
    case 2:
        autoAngles[i].force = v;
        break;
    case 3:
        manAngles[i].force = v;
        break;
    case 4:
        autoTaus[i].force = v;
        break;
    case 5:
        manTaus[i].force = v;
        break;
    case 6:
        autoPsis[i].force = v;
        break;
    case 7:
        manPsis[i].force = v;
        break;
    case 8:
        // Categories 8 and 9 write the same Urey-Bradley record for the same index i, its f and
        // its f' respectively.
        ubBonds[i].f = v;
        break;
    case 9:
        ubBonds[i].fPrime = v;
        break;
    case 10: {
        // Kappa goes through the polyhedron's kappaSlot, a 1-based index; an i past the polyhedron
        // count, or a slot outside 1..ubPolyhedronCount, drops the value.
        const int32_t slot = i < ModelData.ubPolyhedronCount ? ubPolyhedra[i].kappaSlot : 0;
        if (slot >= 1 && slot <= ModelData.ubPolyhedronCount)
            ubPolyhedra[slot - 1].kappa = v;
        break;
    }
    case 11:
        autoInteractions[i].force = v;
        break;
    case 12:
        manInteractions[i].force = v;
        break;
    default:
        break;
    }
}

// Categories 12 and 13 (0-based 11 and 12) hold interactions, whose unit changes the Cartesian
// matrix by twice its amount in the derivative build.
bool halved(int cat)
{
    return cat >= 11;
}

} // namespace

int convertcategories(ConvertCategory out[13])
{
    const ModelDataBlock& m = ModelData;
    // With Urey-Bradley bonds present the f category spans ubFPrimeOffset rows, and f' repeats
    // that count only when f' values are given; without bonds both are empty.
    const int32_t ub = m.ubBondCount > 0 ? m.ubFPrimeOffset : 0;
    const ConvertCategory table[13] = {
        {"Bonds (Automatic):       ", m.autoBondCount},
        {"Bonds (Manual):          ", m.manBondCount},
        {"Angles (Automatic):      ", m.autoAngleCount},
        {"Angles (Manual):         ", m.manAngleCount},
        {"Tau (Automatic):         ", m.autoTauCount},
        {"Tau (Manual):            ", m.manTauCount},
        {"Psi (Automatic):         ", m.autoPsiCount},
        {"Psi (Manual):            ", m.manPsiCount},
        {"Urey-Bradley f:          ", ub},
        {"Urey-Bradley f':         ", m.ubFPrimeMode == kUbFPrimeGiven ? ub : 0},
        {"Urey-Bradley kappa:      ", m.ubBondCount > 0 ? m.kappaCount : 0},
        {"Interactions (Automatic):", m.autoInteractionCount},
        {"Interactions (Manual)   :", m.manInteractionCount},
    };
    for (int k = 0; k < 13; ++k)
        out[k] = table[k];
    return 13;
}

bool convertcartforces()
{
    ModelDataBlock& m = ModelData;
    FILE* out = m.listingFile;
    const int32_t k = m.fconTotal;
    const int64_t n = m.cartCoordCount;
    // p is the length of the packed lower triangle: n = 6 Cartesian coordinates give 6 x 7 / 2 =
    // 21 elements, each with k derivative entries in d.
    const int64_t p = n * (n + 1) / 2;
    if (k < 1 || m.derivativeMatrix == nullptr || m.derivativeCounts == nullptr ||
        m.cartFMatrix == nullptr || p > m.cartFMatrixSize) {
        errormessage("Conversion from Cartesian to Internal Force Constants: no derivative "
                     "matrix to fit");
        return false;
    }
    const double* f = m.cartFMatrix;
    const double* d = m.derivativeMatrix;
    std::vector<double> s(k, 0.0), b(k, 0.0), x(k, 0.0), a(static_cast<size_t>(k) * k, 0.0);
    double count = 0.0, sumF = 0.0;
    for (int64_t e = 0; e < p; ++e) {
        // An element enters the fit when some force constant contributes to it or its magnitude
        // exceeds kElementFloor; count and sumF cover only the elements that enter.
        if (m.derivativeCounts[e] <= 0 && std::fabs(f[e]) <= kElementFloor)
            continue;
        count += 1.0;
        sumF += f[e];
        const double* row = d + e * k;
        for (int32_t r = 0; r < k; ++r) {
            // A zero entry adds nothing to s, b or row r of a, so skipping it leaves every sum
            // unchanged.
            if (row[r] == 0.0)
                continue;
            s[r] += row[r];
            b[r] += f[e] * row[r];
            double* ar = &a[static_cast<size_t>(r) * k];
            for (int32_t l = 0; l < k; ++l)
                ar[l] += row[r] * row[l];
        }
    }
    for (int32_t r = 0; r < k; ++r) {
        // Removing the means: each sum becomes count x (sum of products) - (product of sums),
        // which is count squared times the covariance, so the constant c drops out; e.g. count 2,
        // s 3, raw b 5 and sumF 4 give 2 x 5 - 3 x 4 = -2.
        b[r] = count * b[r] - s[r] * sumF;
        for (int32_t l = 0; l < k; ++l)
            a[static_cast<size_t>(r) * k + l] = count * a[static_cast<size_t>(r) * k + l] -
                                                s[r] * s[l];
    }
    // a is inverted in place, and a return of 0.0 is taken as a singular fit; that case is listed
    // and reported, and nothing is offered for copying.
    if (invertmatrix(a.data(), k) == 0.0) {
        if (out != nullptr)
            std::fprintf(out, "\n------------------------------------\n\n Conversion from "
                              "Cartesian to Internal Force Constants failed: the fit is "
                              "singular\n");
        errormessage("Conversion from Cartesian to Internal Force Constants failed: the fit is "
                     "singular (a force constant may have no coordinate in the structure)");
        return false;
    }
    // x = a^-1 b, the fitted force constants in row order.
    for (int32_t r = 0; r < k; ++r) {
        double v = 0.0;
        for (int32_t l = 0; l < k; ++l)
            v += a[static_cast<size_t>(r) * k + l] * b[l];
        x[r] = v;
    }
    // The answer is asked before the listing, so the copy happens row by row inside the listing
    // loop below.
    const bool copy = showmessage("Conversion from Cartesian to Internal Force Constants "
                                  "completed\nCopy derived values to force constants? ",
                                  "", MsgButtons::YesNo) == MsgAnswer::Yes;
    if (out != nullptr)
        std::fprintf(out, "\n------------------------------------\n\n Conversion from Cartesian "
                          "to Internal Force Constants\n\n Derived Values of Internal Force "
                          "Constants\n\n");
    ConvertCategory cats[13];
    convertcategories(cats);
    // row runs through the force-constant rows continuously across categories, in the order
    // convertcategories gives.
    int32_t row = 0;
    for (int cat = 0; cat < 13; ++cat) {
        if (cats[cat].rows == 0)
            continue;
        if (out != nullptr)
            std::fputs(cats[cat].label, out);
        int column = 0;
        for (int32_t i = 0; i < cats[cat].rows; ++i, ++row) {
            // Rows at or beyond k list 0 and are never stored; interaction rows are halved before
            // they are both listed and stored.
            const double v = row < k ? (halved(cat) ? x[row] / 2.0 : x[row]) : 0.0;
            if (copy && row < k)
                storevalue(cat, i, v);
            // Six values go to a line, and each continuation starts with 25 blanks so it sits
            // under the 25-character label.
            if (++column > 6) {
                column = 1;
                if (out != nullptr)
                    std::fprintf(out, "\n%25s", "");
            }
            if (out != nullptr)
                std::fprintf(out, " %9.5f ", v);
        }
        if (out != nullptr)
            std::fputs("\n", out);
    }
    // True whether or not the user chose to copy.
    return true;
}
