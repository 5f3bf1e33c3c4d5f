// The Urey-Bradley polyhedron editor: central type, coordination number, eight ligand types,
// kappa with its least-squares box and the largest centre-ligand distance, one record of
// ubPolyhedra at a time.
#pragma once

#include "auto/ubeditor.h"

constexpr int kUbpolyCentralId = 8952, kUbpolyCnId = 8953, kUbpolyKappaId = 8954;
constexpr int kUbpolyLsqId = 8963, kUbpolyDMaxId = 8284, kUbpolyFirstLigandId = 8955;

class Cubpoly : public UbRecordEditor {
public:
    ~Cubpoly() override;

    // Record current initialised; false after the growth message.
    bool InitNewPolyhedron();
    // Members into record current with its ligand count.
    bool StorePolyhedron();

private:
    Array Records() override;
    bool Grow() override;
    bool InitNew() override { return InitNewPolyhedron(); }
    void LoadMembers() override;
    void Store() override { StorePolyhedron(); }
    bool Differs() override;
    void BuildLayout() override;
    void Drop(int32_t index) override { removeubpolyhedron(index); }

    int32_t centralType = 0, coordNumber = 0;
    int32_t ligands[kUbEditedLigands] = {};
    double kappa = 0, dMax = 0;
    bool lsq = false; // ticked: refined (stored flag 0)
};
