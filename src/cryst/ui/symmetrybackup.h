// A copy of the data set's symmetry taken when a symmetry dialog opens or a look-up starts,
// so that Cancel and a failed look-up or read leave the data set as it was.
#pragma once

#include "base/modeldata.h"

#include <array>
#include <memory>
#include <vector>

// Keeps the whole data-set block (the symmetry fields, and the cell that a look-up may adjust)
// and the input-atom coordinates (which an origin change moves).
class SymmetryBackup {
public:
    SymmetryBackup();
    // Puts the data set back as it was when the copy was taken.
    void Restore() const;

private:
    std::unique_ptr<ModelDataBlock> block_;
    std::vector<std::array<double, 3>> atoms_;
};
