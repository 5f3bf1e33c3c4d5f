// Shared pieces of the internal-coordinate searches: lattice translations, secondary atoms,
// appending to totco, vector helpers and the listing switches. Positions are Cartesian
// Angstrom; atom numbers are 1-based generated-atom numbers.
#pragma once

#include "base/modeldata.h"

#include <cmath>
#include <cstdint>
#include <vector>

// A lattice translation along the three cell axes.
struct Translation {
    int t[3];
    bool zero() const { return t[0] == 0 && t[1] == 0 && t[2] == 0; }
    bool operator==(const Translation& o) const
    {
        return t[0] == o.t[0] && t[1] == o.t[1] && t[2] == o.t[2];
    }
};

// Every translation -1, 0, 1 along the axes in use (0 along the others), a outermost.
std::vector<Translation> fulltranslations();
// One half of the neighbouring cells, none the inverse of another, (0, 0, 0) included.
std::vector<Translation> halftranslations();
// Position of genat atom n moved by t.
void movedposition(int32_t n, const Translation& t, double out[3]);

// The primary atoms at every translation of a list, sorted into cubic cells of a given edge,
// so that a search finds the images near a point without trying every atom in every cell.
// An image is numbered (atom - 1) * translations + its place in the list: ascending numbers
// run over the atoms and, within an atom, over the list in order, as the plain scans do.
class ImageGrid {
public:
    // Images of primary atoms 1 .. n under shifts; cells of edge reach (Angstrom).
    ImageGrid(const std::vector<Translation>& shifts, double reach);
    // Into out, ascending, the numbers of at least every image within distance r of p (a
    // superset: the caller keeps its own exact test).
    void near(const double p[3], double r, std::vector<int>& out) const;
    int32_t atom(int image) const { return image / count_ + 1; }
    int shift(int image) const { return image % count_; }

private:
    int count_;
    double edge_;
    std::vector<double> pos_;  // per image its position
    std::vector<int> always_;  // images of no finite position, returned by every search
    std::vector<int64_t> key_; // sorted cell keys
    std::vector<int> image_;   // images in the order of key_
    int64_t cellof(double x) const;
};

// Tolerances of the secondary-atom look-up (Angstrom, per coordinate).
constexpr double kSecondaryTolerance = 0.0002;
constexpr double kBondSecondaryTolerance = 0.002;

// The secondary atom at position made from primaryAtom, found within tolerance or appended;
// false after the allocation message.
bool secondaryatom(const double position[3], int32_t primaryAtom, double tolerance,
                   int32_t& number);
// The atom as reached: the in-cell atom without translation, else its secondary atom.
bool atomasreached(int32_t atom, const Translation& t, const double position[3], double tolerance,
                   int32_t& number);

// A new zeroed record at the end of totco; nullptr after "New allocation for totco failed".
InternalCoord* appendcoord();

// Listing sections of ModelData.listingFlags used by the location.
constexpr int kListBondsAngles = 2;
constexpr int kListFinalAtoms = 3;
constexpr int kListSvectors = 7;
// True when the listing is open and the section is on.
bool listingon(int section);
// A line written to the listing whatever the sections ("\n%s\n" around the text).
void listingwarning(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Position of a generated atom (1-based).
inline const double* atompos(int32_t n)
{
    return genat[n - 1].pos;
}
// True when n is a generated atom of this calculation.
bool validatom(int32_t n);

inline double dot3(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline void cross3(const double a[3], const double b[3], double out[3])
{
    const double x = a[1] * b[2] - a[2] * b[1];
    const double y = a[2] * b[0] - a[0] * b[2];
    const double z = a[0] * b[1] - a[1] * b[0];
    out[0] = x;
    out[1] = y;
    out[2] = z;
}
inline double norm3(const double a[3])
{
    return std::sqrt(dot3(a, a));
}
inline void diff3(const double a[3], const double b[3], double out[3])
{
    for (int i = 0; i < 3; ++i)
        out[i] = a[i] - b[i];
}
// Negates v when its deciding component is negative: z when above 0.0001 in size, else x
// when it is, else y. Returns -1 when it negated, else +1.
int signnormalise(double v[3]);
// Sign of the deciding component of v by the same rule, without changing v.
int decidingsign(const double v[3]);

// The searches, in their order inside locatecoords; each false after an allocation failure.
bool locateautobonds();
bool locatemanualbonds();
void listbonds();
bool locateautoangles();
bool locatemanualangles();
bool listtauangles();
bool findmanualtau();
bool listpsiangles();
bool findmanualpsi();
