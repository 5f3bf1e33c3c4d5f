// Turns the primary generated atoms of the last calculation (Cartesian, centred on the
// centre of mass) back into fractional input atoms and leaves the data set in P1, in the same
// state as the symmetry option "Use no symmetry". The generated atoms themselves are left as
// the calculation made them.
#include "model/removesymmetry.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/strutil.h"
#include "cryst/pointgroups.h"
#include "platform/msgservice.h"

#include <cstring>

bool removesymmetry()
{
    ModelDataBlock& m = ModelData;
    const int32_t n = m.primaryAtomCount;
    if (n <= 0 || genat == nullptr || n > m.genatCapacity) {
        showmessage("No generated atoms - must Calculate", kCaptionMessage);
        return false;
    }
    if (showmessage("Convert generated atoms to input atoms and remove symmetry?", "",
                    MsgButtons::OkCancel) != MsgAnswer::Ok)
        return false;
    if (n > m.inputAtomCapacity && !growrecords(inputAtoms, m.inputAtomCapacity, n + 20)) {
        errormessage("New allocation for input atoms failed");
        return false;
    }
    for (int32_t i = 0; i < n; ++i) {
        const GeneratedAtom& g = genat[i];
        double p[3];
        for (int k = 0; k < 3; ++k)
            p[k] = m.centreOfMass[k] + g.pos[k];
        double f[3];
        for (int j = 0; j < 3; ++j)
            f[j] = p[0] * m.reciprocalMatrix[0][j] + p[1] * m.reciprocalMatrix[1][j] +
                   p[2] * m.reciprocalMatrix[2][j];
        InputAtom& a = inputAtoms[i];
        a.x = f[0];
        a.y = f[1];
        a.z = f[2];
        a.type = g.type;
        copyfield(a.label, std::string_view(g.label, strnlen(g.label, sizeof g.label)));
    }
    m.inputAtomCount = n;

    setnosymmetry();
    copyfield(m.spaceGroupHall, "P 1");
    copyfield(m.spaceGroupNumber, "1");
    m.spaceGroupNo = 1;
    m.pointGroupListIndex = 0;
    m.cryPointGroupIndex = 1;
    AppState.dataModified = 1;
    return true;
}
