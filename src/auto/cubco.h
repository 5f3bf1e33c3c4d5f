// The Urey-Bradley ligand-ligand bond editor: two ligand types, the distance window, f and
// f' with their least-squares boxes and the d-factor, one record of ubBonds at a time.
#pragma once

#include "auto/ubeditor.h"

constexpr int kUbcoFId = 8948, kUbcoFLsqId = 8950, kUbcoFPrimeId = 8949, kUbcoFPrimeLsqId = 8951;
constexpr int kUbcoType1Id = 8527, kUbcoType2Id = 8528, kUbcoMinId = 8946, kUbcoMaxId = 8947;
constexpr int kUbcoModeId = 8761, kUbcoD0Id = 8762, kUbcoExponentId = 8763;

class Cubco : public UbRecordEditor {
public:
    ~Cubco() override;

    // Record current initialised; false after the growth message.
    bool InitNewBond();
    // Members into record current, the exponent and d0 clamped into their ranges.
    bool StoreBond();

private:
    Array Records() override;
    bool Grow() override;
    bool InitNew() override { return InitNewBond(); }
    void LoadMembers() override;
    void Store() override { StoreBond(); }
    bool Differs() override;
    void BuildLayout() override;
    void Drop(int32_t index) override { removeubbond(index); }

    int32_t type1 = 0, type2 = 0, mode = 0, exponent = 0;
    double dMin = 0, dMax = 0, f = 0, fPrime = 0, d0 = 0;
    bool lsqF = false, lsqFp = false; // ticked: refined (stored flag 0)
};
