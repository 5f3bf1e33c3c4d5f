// Bond location: every bond between generated atoms that fits an automatic specification
// (atom types and a distance window, partners in the neighbouring cells included), the
// manual bonds, Badger's rule (R. M. Badger, J. Chem. Phys. 2 (1934) 128: k (d - d0)^3 =
// 1.86) and the bond listing.
#include "model/calcprogress.h"
#include "model/coordlocate.h"
#include "model/coordsearch.h"

#include <cmath>
#include <cstdio>

namespace {

// Badger's constant in mdyn/A x A^3, and the exponent of the files' d0 (not exactly 1/3).
constexpr double kBadgerConstant = 1.86;
constexpr double kBadgerExponent = 0.333333;

// The bond record from a to b as reached at p2; its s-vectors are the unit vector a -> b.
void fillbond(InternalCoord& c, int32_t a, int32_t b, int32_t reached, const double p1[3],
              const double p2[3], double d, int32_t fcon)
{
    // forceScale is left alone here; listbonds sets it from the specification's Badger settings.
    c.scale = 1.0;
    c.atoms[0] = a;
    c.atoms[1] = b;
    c.atoms[2] = reached;
    c.fcon = fcon;
    c.value = d;
    // The caller guarantees d > 0. For a at (0,0,0) and p2 at (0,0,2), d is 2, svec[1] is (0,0,1)
    // and svec[0] is (0,0,-1).
    for (int i = 0; i < 3; ++i) {
        c.svec[1][i] = (p2[i] - p1[i]) / d;
        c.svec[0][i] = -c.svec[1][i];
    }
}

// Mean length and d0 of a specification with Badger's rule on. A force of 0 or less or no
// bond located leaves d0 as it was (mean length 0 when nothing was found).
void badgerd0(int32_t found, double force, double& meanLength, double& d0)
{
    if (found <= 0) {
        meanLength = 0.0;
        return;
    }
    // On entry meanLength holds the sum of the lengths found. For force 4.65 and a mean of 1.54,
    // 1.86/4.65 = 0.4, whose cube root is about 0.737, so d0 is about 0.803.
    meanLength /= found;
    if (force > 0)
        d0 = meanLength - std::pow(kBadgerConstant / force, kBadgerExponent);
}

} // namespace

bool locateautobonds()
{
    ModelDataBlock& m = ModelData;
    const std::vector<Translation> shifts = halftranslations();
    for (int32_t s = 0; s < m.autoBondCount; ++s) {
        AutoBondSpec& spec = autoBonds[s];
        spec.found = 0;
        spec.meanLength = 0.0;
        // A dMax of zero or less takes the model default and is written back into the
        // specification.
        if (spec.dMax <= 0)
            spec.dMax = m.defaultMaxBondLength;
        // The window is tested on squared lengths, so the square root is taken only for pairs that
        // fit.
        const double max2 = spec.dMax * spec.dMax, min2 = spec.dMin * spec.dMin;
        for (int32_t k = 0; k < spec.count; ++k) {
            const int32_t t1 = spec.pairs[k].t[0], t2 = spec.pairs[k].t[1];
            for (int32_t a = 1; a <= m.primaryAtomCount; ++a) {
                // There is one progress point per atom and type pair. A halt returns false and
                // keeps the records appended so far.
                if (calcpoint(CalcStep::Location, a - 1, m.primaryAtomCount))
                    return false;
                int32_t partnerType;
                // An atom of type t1 looks for partners of type t2, and the reverse. When it
                // matches both types, t2 is taken.
                if (typematches(genat[a - 1].type, t1))
                    partnerType = t2;
                else if (typematches(genat[a - 1].type, t2))
                    partnerType = t1;
                else
                    continue;
                for (int32_t b = 1; b <= m.primaryAtomCount; ++b) {
                    if (!typematches(genat[b - 1].type, partnerType))
                        continue;
                    for (const Translation& t : shifts) {
                        // For the untranslated image only b > a is paired, so each pair inside the
                        // cell counts once and no atom bonds to itself.
                        if (t.zero() && b <= a)
                            continue;
                        double p2[3], v[3];
                        movedposition(b, t, p2);
                        const double* p1 = atompos(a);
                        diff3(p2, p1, v);
                        const double d2 = dot3(v, v);
                        // Rejecting d2 <= 0 drops coincident positions and keeps the division in
                        // fillbond defined.
                        if (d2 > max2 || min2 > d2 || d2 <= 0)
                            continue;
                        const double d = std::sqrt(d2);
                        InternalCoord* c = appendcoord();
                        if (c == nullptr)
                            return false;
                        spec.found += 1;
                        int32_t reached;
                        // reached is the atom number found at the translated position p2 within
                        // the tolerance, and it becomes the record's third atom.
                        if (!atomasreached(b, t, p2, kBondSecondaryTolerance, reached))
                            return false;
                        fillbond(*c, a, b, reached, atompos(a), p2, d, spec.fcon);
                        spec.meanLength += d;
                    }
                }
            }
        }
        // Only with Badger's rule on does the sum of lengths become a mean and d0 get recomputed;
        // otherwise meanLength keeps the sum.
        if (spec.badgerMode > 0)
            badgerd0(spec.found, spec.force, spec.meanLength, spec.d0);
    }
    return true;
}

bool locatemanualbonds()
{
    ModelDataBlock& m = ModelData;
    for (int32_t s = 0; s < m.manBondCount; ++s) {
        ManBondSpec& spec = manBonds[s];
        spec.found = 0;
        spec.meanLength = 0.0;
        for (int32_t k = 0; k < spec.count; ++k) {
            const int32_t a = spec.pairs[k].a[0], b = spec.pairs[k].a[1];
            double v[3];
            // v is filled only for two valid atoms. The test below checks validity first, so norm3
            // never reads an unset v.
            if (validatom(a) && validatom(b))
                diff3(atompos(b), atompos(a), v);
            if (!validatom(a) || !validatom(b) || norm3(v) <= 0) {
                listingwarning(" **** Manual bond %d - %d of fcon number %d left out: "
                               "coincident or unknown atoms ",
                               a, b, spec.fcon);
                continue;
            }
            const double d = norm3(v);
            InternalCoord* c = appendcoord();
            if (c == nullptr)
                return false;
            // A manual bond uses the atoms' own positions without translation, so the atom reached
            // is b itself.
            fillbond(*c, a, b, b, atompos(a), atompos(b), d, spec.fcon);
            spec.found += 1;
            spec.meanLength += d;
        }
        if (spec.badgerMode > 0)
            badgerd0(spec.found, spec.force, spec.meanLength, spec.d0);
    }
    return true;
}

void listbonds()
{
    ModelDataBlock& m = ModelData;
    const bool on = listingon(kListBondsAngles);
    FILE* f = m.listingFile;
    if (on) {
        std::fprintf(f,
                     "\n------------------------------------\n\n Internal Coordinates Located\n\n");
        if (m.autoBondCount > 0)
            std::fprintf(f, " Bonds\n No.   Fcon    At1p  At2p  At2s     Distance   Badger\n\n");
    }
    bool manualHeading = false;
    // Coordinates are numbered from 1. Those after lastAutoBondCoord belong to manual bonds, and
    // their heading is printed once.
    for (int32_t k = 1; k <= m.totcoCount; ++k) {
        InternalCoord& c = totco[k - 1];
        if (k > m.lastAutoBondCoord && !manualHeading) {
            manualHeading = true;
            if (on && m.manBondCount > 0)
                std::fprintf(f, "\n Bonds - Manual\n No.   Fcon    At1p  At2p  At2s     Distance   "
                                "Badger\n\n");
        }
        int32_t mode = 0;
        double force = 0, d0 = 0;
        // fcon 1..autoBondCount names an automatic specification and the next manBondCount name
        // manual ones. Any other fcon keeps mode 0 and a scale of 1.
        if (c.fcon >= 1 && c.fcon <= m.autoBondCount) {
            const AutoBondSpec& s = autoBonds[c.fcon - 1];
            mode = s.badgerMode, force = s.force, d0 = s.d0;
        } else if (c.fcon > m.autoBondCount && c.fcon <= m.autoBondCount + m.manBondCount) {
            const ManBondSpec& s = manBonds[c.fcon - m.autoBondCount - 1];
            mode = s.badgerMode, force = s.force, d0 = s.d0;
        }
        // The scale is reset on every call, so listing again recomputes it rather than compounding
        // it.
        c.forceScale = 1.0;
        if (mode > 0) {
            const double stretch = c.value - d0;
            if (force > 0 && stretch > 0)
                c.forceScale = (kBadgerConstant / (stretch * stretch * stretch)) / force;
            else
                listingwarning(" **** Badger's rule not applied to bond %d of fcon number %d: "
                               "force %.4f, length %.4f, d0 %.4f ",
                               k, c.fcon, force, c.value, d0);
        }
        if (on)
            std::fprintf(f, " %4d %4d  %6d%6d%6d  %10.3f   %8.3f\n", k, c.fcon, c.atoms[0],
                         c.atoms[1], c.atoms[2], c.value, c.forceScale);
    }
}
