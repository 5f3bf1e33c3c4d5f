// Force-constant numbers of specification records from the current counts.
#include "model/speclist.h"

int32_t specfcon(FconKind kind, int32_t position)
{
    const ModelDataBlock& m = ModelData;
    // The counts follow the order of FconKind, so a kind's enum value is its index in this array.
    const int32_t counts[] = {m.autoBondCount, m.manBondCount, m.autoAngleCount, m.manAngleCount,
                              m.autoTauCount,  m.manTauCount,  m.autoPsiCount,  m.manPsiCount};
    int32_t number = position;
    // Adds the counts of the kinds before this one: for AutoAngle at position 3 with 5 automatic
    // and 2 manual bonds, 3 + 5 + 2 gives 10.
    for (int k = 0; k < static_cast<int>(kind); ++k)
        number += counts[k];
    return number;
}
