// The Z-matrix store, its row operations and orientation, and the conversion of the rows into
// Cartesian atoms: each atom at its distance from the bond partner, at its angle with the
// angle partner and at its IUPAC dihedral with the dihedral partner, the first three atoms
// then turned and moved into the stored orientation.
#include "model/zmatrix.h"

#include "base/appstate.h"
#include "base/services.h"
#include "platform/msgservice.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

ZmatRow* zmatRows = nullptr;
ZmatAtom* zmatAtoms = nullptr;
int32_t zmatCapacity = 0;
const int32_t zmatGrowStep = 20;
int32_t zmatCount = 0;
double zmatOrientation[9] = {};
bool zmatFirstOpen = true;
bool zmatWindowOpen = false;

namespace {

// Shorter than this (Angstrom), a difference vector, or the cross product of a unit vector
// with a difference vector, is taken as zero: partners at one place, or a dihedral partner in
// line with the angle and bond partners.
constexpr double kDegenerateLength = 1e-6;

struct V3 {
    double x[3];
    double operator[](int i) const { return x[i]; }
};

V3 operator-(const V3& a, const V3& b) { return {{a[0] - b[0], a[1] - b[1], a[2] - b[2]}}; }
V3 operator+(const V3& a, const V3& b) { return {{a[0] + b[0], a[1] + b[1], a[2] + b[2]}}; }
V3 operator*(double s, const V3& a) { return {{s * a[0], s * a[1], s * a[2]}}; }
double dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double length(const V3& a) { return std::sqrt(dot(a, a)); }
V3 cross(const V3& a, const V3& b)
{
    return {{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}};
}
V3 unit(const V3& a) { return (1.0 / length(a)) * a; }

// Right-handed turn of p by angle (radians) about the unit axis (Rodrigues' formula).
V3 turn(const V3& p, const V3& axis, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return c * p + s * cross(axis, p) + (dot(axis, p) * (1.0 - c)) * axis;
}

V3 slot(const double* orientation, int first)
{
    return {{orientation[first], orientation[first + 1], orientation[first + 2]}};
}

void setslot(double* orientation, int first, const V3& v)
{
    for (int i = 0; i < 3; ++i)
        orientation[first + i] = v[i];
}

bool finite(const V3& v)
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// Grows one array of the store to the capacity wanted; the capacity it now has goes to
// *capacity (the old one when it failed).
template <class T>
bool growone(T*& block, int32_t* capacity, int32_t wanted)
{
    void* grown = growarray(block, sizeof(T), capacity, wanted);
    if (!grown)
        return false;
    block = static_cast<T*>(grown);
    return true;
}

// A partner that must name an earlier row: message and false when it does not.
bool earlierrow(int row, int partner, const char* kind)
{
    if (partner >= 1 && partner < row)
        return true;
    errormessage("Z-matrix row %d: the %s partner %d is not an earlier row", row, kind, partner);
    return false;
}

// The partners a row uses: from row 3 the bond and angle partners, from row 4 also the
// dihedral partner, each an earlier row and all different.
bool checkpartners(int row, const ZmatRow& r)
{
    if (row < 3)
        return true;
    if (!earlierrow(row, r.bondPartner, "bond") || !earlierrow(row, r.anglePartner, "angle"))
        return false;
    if (r.bondPartner == r.anglePartner) {
        errormessage("Z-matrix row %d: bond and angle partner are the same row %d", row,
                     r.bondPartner);
        return false;
    }
    if (row < 4)
        return true;
    if (!earlierrow(row, r.dihedralPartner, "dihedral"))
        return false;
    if (r.dihedralPartner == r.bondPartner || r.dihedralPartner == r.anglePartner) {
        errormessage("Z-matrix row %d: the dihedral partner %d is also bond or angle partner",
                     row, r.dihedralPartner);
        return false;
    }
    return true;
}

// The first turn takes (1, 0, 0) onto v; a v along -x has no defined axis and takes a half
// turn about z.
void firstturn(const V3& v, V3* points, int count)
{
    const V3 x{{1, 0, 0}};
    const double eps = AppState.epsilon;
    if (std::fabs(v[0] - 1.0) <= eps && std::fabs(v[1]) <= eps && std::fabs(v[2]) <= eps)
        return;
    V3 axis = cross(x, v);
    double angle;
    if (length(axis) < kDegenerateLength) {
        axis = V3{{0, 0, 1}};
        angle = std::acos(-1.0);
    } else {
        axis = unit(axis);
        angle = std::atan2(length(cross(x, v)), dot(x, v));
    }
    for (int i = 0; i < count; ++i)
        points[i] = turn(points[i], axis, angle);
}

// Places the atoms into positions; false after a message on a degenerate placement.
bool placeatoms(std::vector<V3>& p, const double* orientation)
{
    const double degToRad = AppState.degToRad;
    const int count = static_cast<int>(p.size());
    for (int k = 0; k < count; ++k) {
        const ZmatRow& r = zmatRows[k];
        if (k == 0) {
            p[0] = V3{{0, 0, 0}};
            continue;
        }
        if (k == 1) {
            p[1] = V3{{r.distance, 0, 0}};
            continue;
        }
        const V3 b = p[r.bondPartner - 1], a = p[r.anglePartner - 1];
        const V3 ab = a - b;
        if (length(ab) < kDegenerateLength) {
            errormessage("Z-matrix row %d: bond and angle partners lie at one place", k + 1);
            return false;
        }
        const V3 u = unit(ab);
        // For atom 3 the point (100, 100, 0) stands in for the dihedral partner.
        const V3 ref = k == 2 ? a - V3{{100, 100, 0}} : a - p[r.dihedralPartner - 1];
        const V3 e0 = cross(u, ref);
        if (length(e0) < kDegenerateLength) {
            errormessage("Z-matrix row %d: the dihedral partner is in line with the bond and "
                         "angle partners",
                         k + 1);
            return false;
        }
        const V3 e = unit(e0);
        const V3 g = unit(cross(u, e));
        const double tau = r.dihedral * degToRad, theta = r.angle * degToRad;
        const V3 w = std::sin(tau) * e + std::cos(tau) * g;
        p[k] = b + r.distance * (std::cos(theta) * u + std::sin(theta) * w);
        if (k == 2) {
            // The orientation: atom 2 along v, the plane normal (0, 0, -1) of the construction
            // onto n, everything moved by the atom-1 position.
            const V3 v = unit(slot(orientation, kZmatVector));
            V3 turned[2] = {p[1], p[2]};
            V3 f[1] = {V3{{0, 0, -1}}};
            firstturn(v, turned, 2);
            firstturn(v, f, 1);
            V3 n = slot(orientation, kZmatNormal);
            n = unit(n - dot(n, v) * v);
            const double second = std::atan2(dot(v, cross(f[0], n)), dot(f[0], n));
            turned[1] = turn(turned[1], v, second);
            const V3 origin = slot(orientation, kZmatPosition);
            p[0] = origin;
            p[1] = origin + turned[0];
            p[2] = origin + turned[1];
        }
    }
    return true;
}

// The orientation the conversion can use: finite, a non-zero vector and a normal with a part
// at right angles to it.
bool checkorientation(const double* orientation)
{
    const V3 v = slot(orientation, kZmatVector), n = slot(orientation, kZmatNormal);
    if (!finite(slot(orientation, kZmatPosition)) || !finite(v) || !finite(n) ||
        length(v) < kDegenerateLength) {
        errormessage("Z-matrix orientation: the atoms 1-2 vector is zero or not a number");
        return false;
    }
    const V3 vu = unit(v);
    if (length(n - dot(n, vu) * vu) < kDegenerateLength) {
        errormessage("Z-matrix orientation: the plane normal is zero or along the 1-2 vector");
        return false;
    }
    return true;
}

} // namespace

bool growzmatrix()
{
    int32_t rowsCapacity = zmatCapacity, atomsCapacity = zmatCapacity;
    const int32_t wanted = zmatCapacity + zmatGrowStep;
    // A grown first array that the second cannot follow is kept: it is only larger.
    if (!growone(zmatRows, &rowsCapacity, wanted) || !growone(zmatAtoms, &atomsCapacity, wanted)) {
        errormessage("Increased allocation of memory for Z-matrix FAILED");
        return false;
    }
    zmatCapacity = wanted;
    return true;
}

bool growzmatrixfor(int32_t row)
{
    if (row < 0)
        return false;
    while (row >= zmatCapacity)
        if (!growzmatrix())
            return false;
    return true;
}

bool insertzmatrow(int32_t row)
{
    if (row < 0 || row >= zmatCount)
        return false;
    if (zmatCount >= zmatCapacity && !growzmatrix())
        return false;
    std::memmove(&zmatRows[row + 1], &zmatRows[row],
                 static_cast<size_t>(zmatCount - row) * sizeof(ZmatRow));
    ZmatRow& r = zmatRows[row];
    r = ZmatRow{};
    std::strcpy(r.label, "XX");
    ++zmatCount;
    return true;
}

bool deletezmatrow(int32_t row)
{
    if (row < 0 || row >= zmatCount)
        return false;
    std::memmove(&zmatRows[row], &zmatRows[row + 1],
                 static_cast<size_t>(zmatCount - row - 1) * sizeof(ZmatRow));
    --zmatCount;
    return true;
}

bool swapzmatrows(int32_t row)
{
    if (row < 0 || row + 1 >= zmatCount)
        return false;
    std::swap(zmatRows[row], zmatRows[row + 1]);
    return true;
}

void clearzmatrix() { zmatCount = 0; }

void defaultzmatorientation(double orientation[9])
{
    const double defaults[9] = {0, 0, 0, 1, 0, 0, 0, 0, -1};
    std::memcpy(orientation, defaults, sizeof defaults);
}

bool storezmatorientation(const double edit[9])
{
    std::memcpy(zmatOrientation, edit, sizeof zmatOrientation);
    const double eps = AppState.epsilon;
    bool replaced = false;
    V3 v = slot(zmatOrientation, kZmatVector), n = slot(zmatOrientation, kZmatNormal);
    if (!finite(v) || length(v) < kDegenerateLength) {
        warningmessage("Zero atoms 1-2 vector - vector will be reset to default");
        v = V3{{1, 0, 0}};
        replaced = true;
    }
    if (!finite(n) || length(n) < kDegenerateLength) {
        warningmessage("Zero plane normal - plane will be reset to default");
        n = V3{{0, 0, -1}};
        replaced = true;
    }
    if (std::fabs(dot(v, n)) > eps) {
        warningmessage("Vector and plane not parallel - plane will be reset to default");
        if (std::fabs(v[1]) > eps || std::fabs(v[2]) > eps)
            n = V3{{0, -v[2], v[1]}};
        else
            n = V3{{-v[2], 0, v[0]}};
        replaced = true;
    }
    setslot(zmatOrientation, kZmatVector, unit(v));
    setslot(zmatOrientation, kZmatNormal, unit(n));
    if (!finite(slot(zmatOrientation, kZmatPosition)))
        setslot(zmatOrientation, kZmatPosition, V3{{0, 0, 0}});
    return replaced;
}

std::string zmatrowproblem(const ZmatRow& r)
{
    if (!std::isfinite(r.distance) || !std::isfinite(r.angle) || !std::isfinite(r.dihedral))
        return "a value is not a number";
    char text[160];
    if (r.distance < 0.0 || r.distance > kZmatMaxDistance) {
        std::snprintf(text, sizeof text, "distance %g is outside 0 to %g Angstrom", r.distance,
                      kZmatMaxDistance);
        return text;
    }
    if (r.angle < 0.0 || r.angle > kZmatMaxAngle) {
        std::snprintf(text, sizeof text, "angle %g is outside 0 to %g degrees", r.angle,
                      kZmatMaxAngle);
        return text;
    }
    if (std::fabs(r.dihedral) > kZmatMaxDihedral) {
        std::snprintf(text, sizeof text, "dihedral %g is outside -%g to %g degrees", r.dihedral,
                      kZmatMaxDihedral, kZmatMaxDihedral);
        return text;
    }
    if (r.bondPartner < 0 || r.anglePartner < 0 || r.dihedralPartner < 0)
        return "a negative partner number";
    return "";
}

bool zmatrixtocart()
{
    if (zmatCount < 0 || zmatCount > zmatCapacity || (zmatCount > 0 && !zmatAtoms))
        return false;
    for (int k = 0; k < zmatCount; ++k) {
        const ZmatRow& r = zmatRows[k];
        if (!checkpartners(k + 1, r))
            return false;
        const std::string problem = zmatrowproblem(r);
        if (!problem.empty()) {
            errormessage("Z-matrix row %d: %s", k + 1, problem.c_str());
            return false;
        }
    }
    if (zmatCount >= 3 && !checkorientation(zmatOrientation))
        return false;
    std::vector<V3> p(static_cast<size_t>(zmatCount));
    if (!placeatoms(p, zmatOrientation))
        return false;
    for (int k = 0; k < zmatCount; ++k)
        if (!finite(p[k])) {
            errormessage("Z-matrix row %d: the position is out of range", k + 1);
            return false;
        }
    for (int k = 0; k < zmatCount; ++k) {
        ZmatAtom& atom = zmatAtoms[k];
        for (int i = 0; i < 3; ++i)
            atom.position[i] = p[k][i];
        atom.type = zmatRows[k].type;
        std::memcpy(atom.label, zmatRows[k].label, sizeof atom.label);
        atom.label[kZmatLabelSize - 1] = '\0';
    }
    return true;
}
