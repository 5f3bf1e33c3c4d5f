// Atom types present in the structure and the type-number check of the specifications: each
// failure is one listing line naming the force constant, the item and the position in it.
#include "model/calctypes.h"

#include "base/modeldata.h"
#include "model/listing.h"

#include <cstdio>
#include <cstdlib>

std::vector<int32_t> selectedTypes;

void buildselectedtypes()
{
    selectedTypes.clear();
    // A type is added only when no earlier atom had it, which keeps first-occurrence order: atom
    // types 6, 1, 6, 8 give {6, 1, 8}.
    for (int i = 0; i < ModelData.inputAtomCount; ++i) {
        const int32_t t = inputAtoms[i].type;
        bool known = false;
        for (int32_t s : selectedTypes)
            known = known || s == t;
        if (!known)
            selectedTypes.push_back(t);
    }
}

bool typeselected(int32_t type)
{
    for (int32_t s : selectedTypes) {
        // A negative type matches by element: -6 accepts 6, 106 and 206, because each of them
        // leaves 6 modulo 100.
        if (type < 0 ? s % 100 == -type : s == type)
            return true;
    }
    return false;
}

namespace {

// Reports every type of an item list not found; "kind" names the specification in the line.
template <class Spec, class Tuple>
int checkitems(FILE* out, const char* kind, int fcon, const Spec& spec, Tuple* Spec::*items,
               int width)
{
    // items is a member pointer to the specification's array of tuples, and tuplevalues gives the
    // width type numbers of each tuple. Failures are counted even when out is null, so the total
    // stays correct without a listing file.
    int failures = 0;
    for (int j = 0; j < spec.count; ++j) {
        const int32_t* t = tuplevalues((spec.*items)[j]);
        for (int k = 0; k < width; ++k) {
            if (typeselected(t[k]))
                continue;
            ++failures;
            if (out)
                std::fprintf(out, "***%s coordinate %d, specification %d, type %d is out of bounds - value %d\n",
                             kind, fcon, j + 1, k + 1, t[k]);
        }
    }
    return failures;
}

int checkureybradley(FILE* out)
{
    const ModelDataBlock& m = ModelData;
    int failures = 0;
    // U-B bond specifications are numbered after the valence force constants: with
    // valenceFconCount 20, the first one is reported as coordinate 21.
    for (int r = 0; r < m.ubBondCount; ++r) {
        const int32_t types[2] = {ubBonds[r].type1, ubBonds[r].type2};
        for (int k = 0; k < 2; ++k) {
            if (typeselected(types[k]))
                continue;
            ++failures;
            if (out)
                std::fprintf(out, "***U-B X-X bond coordinate %d, type %d is out of bounds - value %d\n",
                             m.valenceFconCount + r + 1, k + 1, types[k]);
        }
    }
    for (int p = 0; p < m.ubPolyhedronCount; ++p) {
        const UbPolyhedronSpec& s = ubPolyhedra[p];
        const int kappa = kappafconnumber(p);
        if (!typeselected(s.centralType)) {
            ++failures;
            if (out)
                std::fprintf(out, "***U-B polyhedron %d central atom type is out of bounds - value %d\n",
                             kappa, s.centralType);
        }
        // Slots from the last non-zero one down to slot 1; slot 1 always.
        int last = 1;
        for (int slot = kUbMaxLigands; slot >= 1; --slot)
            if (s.ligandTypes[slot - 1] != 0) {
                last = slot;
                break;
            }
        // Example: ligand types {5, 0, 7, 0, ...} give last 3, so slots 3, 2 and 1 are checked,
        // including the zero in slot 2; when every slot is zero, only slot 1 is checked.
        for (int slot = last; slot >= 1; --slot) {
            if (typeselected(s.ligandTypes[slot - 1]))
                continue;
            ++failures;
            if (out)
                std::fprintf(out, "***U-B polyhedron %d, ligand type %d is out of bounds - value %d\n",
                             kappa, slot, s.ligandTypes[slot - 1]);
        }
    }
    return failures;
}

int checkinteractions(FILE* out)
{
    const ModelDataBlock& m = ModelData;
    // The primary coordinate numbers of an automatic interaction refer to the bond and angle
    // specifications. A number passes when it is non-zero and not above their combined count.
    const int bondsAndAngles = m.autoBondCount + m.manBondCount + m.autoAngleCount + m.manAngleCount;
    int failures = 0;
    // Automatic interactions are numbered after the fconCount force constants, and manual ones
    // after the automatic interactions. buildcartfmatrix uses the same numbering when it chooses
    // columns.
    for (int i = 0; i < m.autoInteractionCount; ++i) {
        const AutoInteractionSpec& s = autoInteractions[i];
        for (int j = 0; j < s.count; ++j) {
            const int32_t prim[2] = {s.items[j].prim1, s.items[j].prim2};
            for (int k = 0; k < 2; ++k) {
                if (prim[k] != 0 && prim[k] <= bondsAndAngles)
                    continue;
                ++failures;
                if (out)
                    std::fprintf(out, "***Auto interaction %d, specification %d, coordinate type %d is out of bounds - value %d\n",
                                 m.fconCount + i + 1, j + 1, k + 1, prim[k]);
            }
            if (!typeselected(s.items[j].com1)) {
                ++failures;
                if (out)
                    std::fprintf(out, "***Auto interaction %d, specification %d, common atom type %d is out of bounds - value %d\n",
                                 m.fconCount + i + 1, j + 1, 1, s.items[j].com1);
            }
        }
    }
    for (int i = 0; i < m.manInteractionCount; ++i) {
        const ManInteractionSpec& s = manInteractions[i];
        // The count is capped at kManInteractionPairs because only that many pairs are stored; a
        // pair entry fails only when it is zero.
        const int pairs = s.count < kManInteractionPairs ? s.count : kManInteractionPairs;
        for (int j = 0; j < pairs; ++j)
            for (int k = 0; k < 2; ++k) {
                if (s.pairs[j][k] != 0)
                    continue;
                ++failures;
                if (out)
                    std::fprintf(out, "***Manual interaction %d, specification %d, coordinate %d is out of bounds - value %d\n",
                                 m.fconCount + m.autoInteractionCount + i + 1, j + 1, k + 1,
                                 s.pairs[j][k]);
            }
    }
    return failures;
}

} // namespace

int checkspecificationtypes()
{
    const ModelDataBlock& m = ModelData;
    FILE* out = m.listingFile;
    // These running bases give the force-constant numbers used in the messages. With 3 automatic
    // and 2 manual bond specifications, angleBase is 5 and the first automatic angle is reported
    // as 6; tau and psi are numbered the same way.
    const int angleBase = m.autoBondCount + m.manBondCount;
    const int tauBase = angleBase + m.autoAngleCount + m.manAngleCount;
    const int psiBase = tauBase + m.autoTauCount + m.manTauCount;
    int failures = 0;
    for (int i = 0; i < m.autoBondCount; ++i)
        failures += checkitems(out, "Bond", i + 1, autoBonds[i], &AutoBondSpec::pairs, 2);
    for (int i = 0; i < m.autoAngleCount; ++i)
        failures += checkitems(out, "Angle", angleBase + i + 1, autoAngles[i],
                               &AutoAngleSpec::triples, 3);
    for (int i = 0; i < m.autoTauCount; ++i)
        failures += checkitems(out, "Tau", tauBase + i + 1, autoTaus[i], &AutoTauSpec::quads, 4);
    for (int i = 0; i < m.autoPsiCount; ++i)
        failures += checkitems(out, "Psi", psiBase + i + 1, autoPsis[i], &AutoPsiSpec::quads, 4);
    failures += checkureybradley(out);
    failures += checkinteractions(out);
    return failures;
}
