// Shared pieces of the internal-coordinate searches: lattice translations, secondary atoms,
// growth of totco, the sign rule of the bending vectors and the listing switches.
#include "model/coordsearch.h"

#include "model/coordlocate.h"
#include "platform/msgservice.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <numeric>

namespace {

// Values of one axis: -1, 0, 1 when the axis is in use, else 0.
std::vector<int> axisvalues(int axis, int low)
{
    // A non-zero useLattice entry marks an axis without periodicity, so only 0 is offered there;
    // otherwise the values run from low up to 1.
    if (ModelData.useLattice[axis] != 0)
        return {0};
    std::vector<int> v;
    for (int t = low; t <= 1; ++t)
        v.push_back(t);
    return v;
}

} // namespace

// With all three axes periodic this gives 27 translations, c varying fastest; with none periodic,
// only (0, 0, 0).
std::vector<Translation> fulltranslations()
{
    std::vector<Translation> list;
    for (int a : axisvalues(0, -1))
        for (int b : axisvalues(1, -1))
            for (int c : axisvalues(2, -1))
                list.push_back({{a, b, c}});
    return list;
}

// b never goes below 0, c reaches -1 only when b is 1, and (-1, 0, 0) is dropped as the inverse of
// (1, 0, 0). With all axes periodic that leaves 14 translations: the zero one and 13 of the 26
// neighbours.
std::vector<Translation> halftranslations()
{
    std::vector<Translation> list;
    for (int a : axisvalues(0, -1))
        for (int b : axisvalues(1, 0))
            for (int c : axisvalues(2, b == 1 ? -1 : 0)) {
                if (a == -1 && b == 0 && c == 0)
                    continue;
                list.push_back({{a, b, c}});
            }
    return list;
}

// Column k of ModelData.latticeVectors serves as the Cartesian vector of axis k, so t = (1, 0, -1)
// adds column 0 and subtracts column 2.
void movedposition(int32_t n, const Translation& t, double out[3])
{
    const double* p = atompos(n);
    for (int i = 0; i < 3; ++i)
        out[i] = p[i] + t.t[0] * ModelData.latticeVectors[i][0] +
                 t.t[1] * ModelData.latticeVectors[i][1] + t.t[2] * ModelData.latticeVectors[i][2];
}

namespace {

// Widening of a search box beyond its radius (Angstrom): images found by the box are tested
// again by the search on the same positions, so this only has to cover rounding.
constexpr double kBoxMargin = 1e-6;
// Cells per axis in the cell key (positions farther out than this many cells share cells).
constexpr int64_t kKeyRange = 1 << 20;

// True when q lies in the axis-aligned box of half-edge reach around p.
bool withinbox(const double q[3], const double p[3], double reach)
{
    return std::fabs(q[0] - p[0]) <= reach && std::fabs(q[1] - p[1]) <= reach &&
           std::fabs(q[2] - p[2]) <= reach;
}

// Each clamped index is shifted into 1 .. 2^21 - 1 and the three are read as digits of base 2^21,
// so distinct cells get distinct keys, all below 2^63.
int64_t cellkey(const int64_t c[3])
{
    return ((c[0] + kKeyRange) * (2 * kKeyRange) + (c[1] + kKeyRange)) * (2 * kKeyRange) +
           (c[2] + kKeyRange);
}

} // namespace

// count_ is at least 1 so atom() and shift() never divide by zero, and a non-finite or
// non-positive reach falls back to cells of 1 Angstrom. With 4 shifts, image 9 is atom 3 under
// shift 1; an empty shift list gives no images.
ImageGrid::ImageGrid(const std::vector<Translation>& shifts, double reach)
    : count_(std::max(1, static_cast<int>(shifts.size()))),
      edge_(std::isfinite(reach) && reach > 0 ? reach + kBoxMargin : 1.0)
{
    const int32_t n = ModelData.primaryAtomCount;
    const int images = shifts.empty() ? 0 : n * count_;
    pos_.resize(static_cast<std::size_t>(images) * 3);
    std::vector<int64_t> keys(static_cast<std::size_t>(images));
    std::vector<int> order;
    for (int k = 0; k < images; ++k) {
        double* q = &pos_[static_cast<std::size_t>(k) * 3];
        movedposition(atom(k), shifts[static_cast<std::size_t>(shift(k))], q);
        // An image without a finite position has no cell, so it is kept aside and handed to every
        // search.
        if (!std::isfinite(q[0]) || !std::isfinite(q[1]) || !std::isfinite(q[2])) {
            always_.push_back(k);
            continue;
        }
        const int64_t c[3] = {cellof(q[0]), cellof(q[1]), cellof(q[2])};
        keys[static_cast<std::size_t>(k)] = cellkey(c);
        order.push_back(k);
    }
    std::stable_sort(order.begin(), order.end(), [&keys](int x, int y) {
        return keys[static_cast<std::size_t>(x)] < keys[static_cast<std::size_t>(y)];
    });
    image_ = order;
    key_.reserve(order.size());
    for (int k : order)
        key_.push_back(keys[static_cast<std::size_t>(k)]);
}

// Clamping makes far positions share the outermost cells instead of overflowing the key; the box
// test in near() still sorts them out. With edge_ 2.000001, x = 5 gives floor(2.4999988) = 2.
int64_t ImageGrid::cellof(double x) const
{
    const double c = std::floor(x / edge_);
    return static_cast<int64_t>(std::min<double>(std::max<double>(c, -(kKeyRange - 1)),
                                                 kKeyRange - 1));
}

void ImageGrid::near(const double p[3], double r, std::vector<int>& out) const
{
    out.clear();
    const int total = static_cast<int>(pos_.size() / 3);
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]) ||
        !std::isfinite(r)) {
        out.resize(static_cast<std::size_t>(total));
        std::iota(out.begin(), out.end(), 0);
        return;
    }
    const double reach = std::max(r, 0.0) + kBoxMargin;
    int64_t low[3], high[3];
    for (int i = 0; i < 3; ++i) {
        low[i] = cellof(p[i] - reach);
        high[i] = cellof(p[i] + reach);
    }
    // Images without a cell go in first; every placed image sits in exactly one cell and each cell
    // is visited once, so no image is added twice.
    out = always_;
    const double cells = static_cast<double>(high[0] - low[0] + 1) *
                         static_cast<double>(high[1] - low[1] + 1) *
                         static_cast<double>(high[2] - low[2] + 1);
    if (cells > static_cast<double>(total)) {
        // A box of more cells than images: every image is tried.
        for (int k : image_) {
            const double* q = &pos_[static_cast<std::size_t>(k) * 3];
            if (withinbox(q, p, reach))
                out.push_back(k);
        }
        std::sort(out.begin(), out.end());
        return;
    }
    for (int64_t a = low[0]; a <= high[0]; ++a)
        for (int64_t b = low[1]; b <= high[1]; ++b)
            for (int64_t c = low[2]; c <= high[2]; ++c) {
                const int64_t cell[3] = {a, b, c};
                const int64_t key = cellkey(cell);
                auto at = std::lower_bound(key_.begin(), key_.end(), key);
                for (; at != key_.end() && *at == key; ++at) {
                    const int k = image_[static_cast<std::size_t>(at - key_.begin())];
                    const double* q = &pos_[static_cast<std::size_t>(k) * 3];
                    if (withinbox(q, p, reach))
                        out.push_back(k);
                }
            }
    // The cell walk does not produce ascending numbers, so this sort restores the order of a plain
    // scan over atoms and shifts.
    std::sort(out.begin(), out.end());
}

// The lowest-numbered secondary atom within tolerance on all three coordinates is returned.
// Otherwise iprim grows by 10 and genat by 20 when full; either failure returns false with the
// atom counts unchanged.
bool secondaryatom(const double position[3], int32_t primaryAtom, double tolerance, int32_t& number)
{
    ModelDataBlock& m = ModelData;
    for (int32_t k = 1; k <= m.secondaryAtomCount; ++k) {
        const double* p = genat[m.primaryAtomCount + k - 1].pos;
        if (std::fabs(p[0] - position[0]) <= tolerance &&
            std::fabs(p[1] - position[1]) <= tolerance &&
            std::fabs(p[2] - position[2]) <= tolerance) {
            number = m.primaryAtomCount + k;
            return true;
        }
    }
    if (m.secondaryAtomCount >= m.iprimCapacity &&
        !growrecords(m.iprim, m.iprimCapacity, m.iprimCapacity + 10)) {
        errormessage("New allocation for iprim failed");
        return false;
    }
    if (m.primaryAtomCount + m.secondaryAtomCount >= m.genatCapacity &&
        !growrecords(genat, m.genatCapacity, m.genatCapacity + 20)) {
        errormessage("New allocation for genat failed");
        return false;
    }
    // iprim records, from index 0, the primary atom of each secondary atom; with 10 primary and 3
    // secondary atoms the new atom is number 14, in genat[13] and iprim[3].
    m.iprim[m.secondaryAtomCount] = primaryAtom;
    m.secondaryAtomCount += 1;
    number = m.primaryAtomCount + m.secondaryAtomCount;
    GeneratedAtom& atom = genat[number - 1];
    // Every field of the primary atom's record is copied, and then only the position is replaced.
    atom = genat[primaryAtom - 1];
    for (int i = 0; i < 3; ++i)
        atom.pos[i] = position[i];
    return true;
}

bool atomasreached(int32_t atom, const Translation& t, const double position[3], double tolerance,
                   int32_t& number)
{
    // An untranslated atom is the primary atom itself: no look-up and no new record.
    if (t.zero()) {
        number = atom;
        return true;
    }
    return secondaryatom(position, atom, tolerance, number);
}

bool addsecondaryatom(const double position[3], int32_t& number, int32_t primaryAtom)
{
    return secondaryatom(position, primaryAtom, kSecondaryTolerance, number);
}

InternalCoord* appendcoord()
{
    ModelDataBlock& m = ModelData;
    // Growth is 20 records at a time and the count advances only after it succeeded; the new
    // record is value-initialised so nothing carries over from earlier use.
    if (m.totcoCount >= m.totcoCapacity &&
        !growrecords(totco, m.totcoCapacity, m.totcoCapacity + 20)) {
        errormessage("New allocation for totco failed");
        return nullptr;
    }
    InternalCoord* c = &totco[m.totcoCount++];
    *c = InternalCoord{};
    return c;
}

bool listingon(int section)
{
    return ModelData.listingFile != nullptr && ModelData.listingFlags[section] == 0;
}

void listingwarning(const char* format, ...)
{
    if (ModelData.listingFile == nullptr)
        return;
    char text[256];
    va_list args;
    va_start(args, format);
    // Text beyond 255 characters is cut short rather than overrunning the buffer.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::fprintf(ModelData.listingFile, "\n%s\n", text);
}

bool validatom(int32_t n)
{
    return n >= 1 && n <= ModelData.primaryAtomCount + ModelData.secondaryAtomCount;
}

// y decides only when z and x are both within 0.0001 of zero. For (-0.5, 0.2, 0.00005), z is too
// small, x decides and the result is -1.
int decidingsign(const double v[3])
{
    constexpr double kDeciding = 0.0001;
    double component = v[1];
    if (std::fabs(v[2]) > kDeciding)
        component = v[2];
    else if (std::fabs(v[0]) > kDeciding)
        component = v[0];
    return component < 0 ? -1 : 1;
}

// For that vector v becomes (0.5, -0.2, -0.00005) and -1 is returned, so a caller can undo the
// flip.
int signnormalise(double v[3])
{
    const int sign = decidingsign(v);
    if (sign < 0)
        for (int i = 0; i < 3; ++i)
            v[i] = -v[i];
    return sign;
}
