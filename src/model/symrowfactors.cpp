// The factors of the symmetry-coordinate rows of every species of the run, kept from the
// symmetry analysis to the solution passes, which read the rows back from the scratch store.
#include "model/symrowfactors.h"

#include <cstring>
#include <map>
#include <utility>

namespace {

std::map<int, SymRowFactors>& kept()
{
    static std::map<int, SymRowFactors> factors;
    return factors;
}

bool samerow(const std::vector<double>& kept, const double* row, int n)
{
    return static_cast<int>(kept.size()) == n &&
           std::memcmp(kept.data(), row, sizeof(double) * static_cast<size_t>(n)) == 0;
}

} // namespace

void keepsymrowfactors(int s, SymRowFactors factors)
{
    if (factors.m <= 0)
        kept().erase(s);
    else
        kept()[s] = std::move(factors);
}

const SymRowFactors* symrowfactors(int s, int m, int n, const double* u)
{
    auto it = kept().find(s);
    if (it == kept().end() || u == nullptr)
        return nullptr;
    const SymRowFactors& f = it->second;
    if (f.m != m || f.n != n || m <= 0 || !samerow(f.firstRow, u, n) ||
        !samerow(f.lastRow, u + static_cast<size_t>(m - 1) * static_cast<size_t>(n), n))
        return nullptr;
    return &f;
}
