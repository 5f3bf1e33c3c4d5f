// Shared pieces of the internal-coordinate searches: lattice translations, secondary atoms,
// growth of totco, the sign rule of the bending vectors and the listing switches.
#include "model/coordsearch.h"

#include "model/coordlocate.h"
#include "platform/msgservice.h"

#include <cstdarg>
#include <cstdio>

namespace {

// Values of one axis: -1, 0, 1 when the axis is in use, else 0.
std::vector<int> axisvalues(int axis, int low)
{
    if (ModelData.useLattice[axis] != 0)
        return {0};
    std::vector<int> v;
    for (int t = low; t <= 1; ++t)
        v.push_back(t);
    return v;
}

} // namespace

std::vector<Translation> fulltranslations()
{
    std::vector<Translation> list;
    for (int a : axisvalues(0, -1))
        for (int b : axisvalues(1, -1))
            for (int c : axisvalues(2, -1))
                list.push_back({{a, b, c}});
    return list;
}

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

void movedposition(int32_t n, const Translation& t, double out[3])
{
    const double* p = atompos(n);
    for (int i = 0; i < 3; ++i)
        out[i] = p[i] + t.t[0] * ModelData.latticeVectors[i][0] +
                 t.t[1] * ModelData.latticeVectors[i][1] + t.t[2] * ModelData.latticeVectors[i][2];
}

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
    m.iprim[m.secondaryAtomCount] = primaryAtom;
    m.secondaryAtomCount += 1;
    number = m.primaryAtomCount + m.secondaryAtomCount;
    GeneratedAtom& atom = genat[number - 1];
    atom = genat[primaryAtom - 1];
    for (int i = 0; i < 3; ++i)
        atom.pos[i] = position[i];
    return true;
}

bool atomasreached(int32_t atom, const Translation& t, const double position[3], double tolerance,
                   int32_t& number)
{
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
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::fprintf(ModelData.listingFile, "\n%s\n", text);
}

bool validatom(int32_t n)
{
    return n >= 1 && n <= ModelData.primaryAtomCount + ModelData.secondaryAtomCount;
}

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

int signnormalise(double v[3])
{
    const int sign = decidingsign(v);
    if (sign < 0)
        for (int i = 0; i < 3; ++i)
            v[i] = -v[i];
    return sign;
}
