// Potential-energy distribution of a mode by finite displacement: every atom is moved by its
// scaled displacement, every angle, torsion, bond-plane angle and Urey-Bradley distance is
// recomputed exactly from the moved positions, and each force-constant row is charged with
// force constant x (change)^2 (twice the energy), as are the interaction constants.
//
// Positions are Cartesian Angstrom (genat), displacements ModelData.modeDisplacement (three per
// primary atom); angular changes are degrees in InternalCoord.modeValue and radians in the
// energies. A coordinate whose moved geometry degenerates (a vanishing leg, torsion arm or
// plane) gets a change of 0.
#pragma once

#include <cstdint>

// Fills InternalCoord.modeValue of the angle, tau, psi and Urey-Bradley coordinates, the work
// values of their rows and of the interaction constants, and adds every term to
// ModelData.modeEnergy (and to ModelData.lsqDeriv when refining). The bond coordinates'
// modeValue must already hold the mode's bond changes.
void energydistribution();

struct EnergyPlan;

// While one lives, the energy distribution works from one gathering of the located
// coordinates' corners and fixed values instead of one a mode: for the analysis of the modes of
// one species, during which the coordinates, atoms and rows do not change. Only the outermost of
// nested ones holds a plan.
class EnergyDistributionPlan {
public:
    EnergyDistributionPlan();
    ~EnergyDistributionPlan();
    EnergyDistributionPlan(const EnergyDistributionPlan&) = delete;
    EnergyDistributionPlan& operator=(const EnergyDistributionPlan&) = delete;

private:
    EnergyPlan* plan_ = nullptr;
};

// out = (n x v) x n with n the direction in slot 4 of located coordinate k (0-based): the part
// of v perpendicular to n, times |n|^2.
void perpcomponent(const double v[3], double out[3], int32_t k);
