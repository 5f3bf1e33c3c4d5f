// Redundancy checks of picked atoms before they go under a manual force constant: the same
// atoms in a manual specification of the kind, or in a coordinate that the automatic
// specifications of the kind located in the last calculation. Atom numbers are 1-based.
#pragma once

#include <cstdint>

// Where the atoms were found first: a manual atom group (group and spec 1-based) or a located
// coordinate (fcon its force-constant number).
struct RedundancyHit {
    enum Where { None, Manual, Generated } where = None;
    int32_t group = 0;
    int32_t spec = 0;
    int32_t fcon = 0;
};

// The searches: manual specifications first, then the located coordinates from the first to
// the last automatic one of the kind (only while totco holds them).
RedundancyHit findbondredundancy(int32_t a, int32_t b);
RedundancyHit findangleredundancy(int32_t vertex, int32_t b, int32_t c);
RedundancyHit findtauredundancy(int32_t a, int32_t b, int32_t c, int32_t d);
RedundancyHit findpsiredundancy(int32_t a, int32_t b, int32_t c, int32_t d);

// The checks: at most one warning; always true, so the addition goes on.
bool CheckBondRedundancy(int32_t a, int32_t b);
bool CheckAngleRedundancy(int32_t vertex, int32_t b, int32_t c);
bool CheckTauRedundancy(int32_t a, int32_t b, int32_t c, int32_t d);
bool CheckPsiRedundancy(int32_t a, int32_t b, int32_t c, int32_t d);
