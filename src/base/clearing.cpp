// Clearing the data set before a read and pruning the atom types before a write.
#include "base/clearing.h"

#include "base/modeldata.h"
#include "base/teardown.h"
#include "platform/msgservice.h"

#include <cstring>

void cleardataset()
{
    freestructure();
    freefcons();
    freecalcarrays();
}

void pruneatomtypes()
{
    ModelDataBlock& m = ModelData;
    if (atomTypes == nullptr)
        return;
    bool allUsed = true;
    for (int32_t t = 0; t < m.atomTypeCount; ++t) {
        AtomType& type = atomTypes[t];
        type.inUse = 0;
        for (int32_t a = 0; a < m.inputAtomCount && inputAtoms != nullptr; ++a) {
            if (inputAtoms[a].type == type.type) {
                type.inUse = 1;
                break;
            }
        }
        allUsed = allUsed && type.inUse;
    }
    if (allUsed)
        return;
    if (showmessage("Not all atom types in the list are used - do you want to delete the unused "
                    "ones?",
                    "", MsgButtons::OkCancel) != MsgAnswer::Ok)
        return;
    int32_t kept = 0;
    for (int32_t t = 0; t < m.atomTypeCount; ++t) {
        if (atomTypes[t].inUse)
            atomTypes[kept++] = atomTypes[t];
    }
    // Vacated slots become zero again, as every slot beyond the count must be.
    std::memset(static_cast<void*>(atomTypes + kept), 0,
                static_cast<size_t>(m.atomTypeCount - kept) * sizeof(AtomType));
    m.atomTypeCount = kept;
}
