// The values the force editors accept at OK, by what a field holds: force constants,
// distances and angles of the location windows, atom and coordinate numbers. A value outside
// them would only be met later by the calculation (or would fill a list line with digits).
#pragma once

#include <cstdint>
#include <string>

// What a number field or an item value of a force editor holds.
enum class SpecValue {
    Force,       // force constant, polarisability, kappa: mdyn/A (or mdyn A for angles)
    Distance,    // distance limit, Angstrom; 0 stands for the default maximum bond length
    Angle,       // angle limit, degrees; the locators compare |angle| with it
    GenAtom,     // generated-atom number, 1-based; an atom may repeat in an angle or torsion
    AtomType,    // atom-type code; negative: every type of that element; 0 matches nothing
    PrimaryFcon, // number of a primary force constant; 0 matches nothing
    Coordinate,  // number of a located primary coordinate, 1-based
    LigandCount, // coordination number of a Urey-Bradley polyhedron
};

// Largest magnitude of a force constant: far above any chemical bond (about 25 mdyn/A for
// N-N triple bonds) so that a stiff constant that holds a coordinate still passes, far
// below what would fill a list column with digits.
constexpr double kForceLimit = 1.0e4;
// Largest distance limit, Angstrom: a bond or contact window is a few Angstrom; cells of
// large crystals stay below this.
constexpr double kDistanceLimit = 100.0;
// Largest angle limit, degrees: bond angles, torsions and psi angles lie within 0..180.
constexpr double kAngleLimit = 180.0;
// Largest atom, type or coordinate number a field holds (the number fields' own bound).
constexpr int32_t kNumberLimit = 65535;

// The inclusive range of a value, from the data set where it depends on it: the primary
// force constants counted last, the primary coordinates located by the last calculation.
struct SpecRange {
    double low;
    double high;
};
SpecRange specrange(SpecValue value);

// "<value> is outside the allowed range <low> to <high>" with numbers as the fields show them.
std::string outsiderange(double value, SpecRange range);
