// The data-set block, its companion blocks and the global pointers of the record arrays.
// Everything starts zero and null; the start-up defaults fill the block.
#include "base/modeldata.h"

ModelDataBlock ModelData;
NrvsParams nrvsParams{};
NrvsOrientation nrvsOrientations[kIsoConfigs][kSpecComponents]{};
MeanSquareParams meanSquareParams{};

InputAtom* inputAtoms = nullptr;
AtomType* atomTypes = nullptr;
AutoBondSpec* autoBonds = nullptr;
ManBondSpec* manBonds = nullptr;
AutoAngleSpec* autoAngles = nullptr;
ManAngleSpec* manAngles = nullptr;
AutoTauSpec* autoTaus = nullptr;
ManTauSpec* manTaus = nullptr;
AutoPsiSpec* autoPsis = nullptr;
ManPsiSpec* manPsis = nullptr;
AutoInteractionSpec* autoInteractions = nullptr;
ManInteractionSpec* manInteractions = nullptr;
UbPolyhedronSpec* ubPolyhedra = nullptr;
UbBondSpec* ubBonds = nullptr;
FconEntry* fcons = nullptr;
GeneratedAtom* genat = nullptr;
InternalCoord* totco = nullptr;
InteractionPair* kint = nullptr;
UbCentre* ubAtoms = nullptr;
AtomVector* atomVectors = nullptr;
