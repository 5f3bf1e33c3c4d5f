// The copy of the data set that the symmetry dialogs put back on Cancel and after a failure.
#include "cryst/ui/symmetrybackup.h"

SymmetryBackup::SymmetryBackup() : block_(std::make_unique<ModelDataBlock>(ModelData))
{
    if (inputAtoms != nullptr)
        for (int i = 0; i < ModelData.inputAtomCount; ++i)
            atoms_.push_back({inputAtoms[i].x, inputAtoms[i].y, inputAtoms[i].z});
}

void SymmetryBackup::Restore() const
{
    // The record arrays are not reallocated by any symmetry dialog, so the block's pointers
    // still name the arrays in use.
    ModelData = *block_;
    if (inputAtoms != nullptr && static_cast<int>(atoms_.size()) == ModelData.inputAtomCount)
        for (size_t i = 0; i < atoms_.size(); ++i) {
            inputAtoms[i].x = atoms_[i][0];
            inputAtoms[i].y = atoms_[i][1];
            inputAtoms[i].z = atoms_[i][2];
        }
}
