// The force-constant table: one numbered list of all force constants (value table fcons and
// descriptor rows ModelData.fconInfo) built from the specification records, and the copy of
// refined values back into them.
//
// Numbering (fcon = row index + 1): automatic bonds, manual bonds, automatic angles, manual
// angles, automatic tau, manual tau, automatic psi, manual psi, U-B f (one per U-B bond),
// U-B f' (model "use given f'" only), kappa, automatic interactions, manual interactions.
// U-B rows exist only while a U-B bond record exists; interactions have descriptor rows only.
#pragma once

#include <cstdint>

// Counts the rows of every block and fixes where each begins (ModelData.valenceFconCount,
// ubFconEnd, ubFPrimeOffset, kappaCount, fconCount, fconTotal; UbPolyhedronSpec.kappaSlot).
void countfcons();

// Rebuilds both tables from the specification records and stores each primary record's fcon
// number. Returns false after an allocation-failure message (the tables are then empty).
bool buildfcontable();

// Carries table values back into the specification records; with withFlags non-zero also the
// least-squares flags and the kappa values.
void copyfconsback(int32_t withFlags);

// Model of the U-B f' term (ModelData.ubFPrimeMode).
constexpr int32_t kUbFPrimeFromKappa = 0; // model 1
constexpr int32_t kUbFPrimeGiven = 1;     // model 2: f' rows of their own
constexpr int32_t kUbFPrimeTenth = 2;     // model 3: f' = -0.1 f
