// The ranges of the force editors' values.
#include "auto/speclimits.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "dialogs/validators.h"

namespace {

// A count from the data set as an upper limit; the number fields' own bound while the data
// set has not counted it yet.
double countedlimit(int32_t count)
{
    return count > 0 ? count : kNumberLimit;
}

} // namespace

SpecRange specrange(SpecValue value)
{
    const ModelDataBlock& m = ModelData;
    switch (value) {
    case SpecValue::Force:
        return {-kForceLimit, kForceLimit};
    case SpecValue::Distance:
        return {0.0, kDistanceLimit};
    case SpecValue::Angle:
        return {0.0, kAngleLimit};
    case SpecValue::GenAtom:
        return {1, kNumberLimit};
    case SpecValue::AtomType:
        return {-kNumberLimit, kNumberLimit};
    case SpecValue::PrimaryFcon:
        return {0, countedlimit(m.fconCount)};
    case SpecValue::Coordinate:
        // Interactions couple bond, angle, tau and psi coordinates: those the last
        // calculation located, numbered as its listing shows them.
        return {1, countedlimit(AppState.resultsPresent != 0 ? m.lastPsiCoord : 0)};
    case SpecValue::LigandCount:
        return {1, kUbMaxLigands};
    }
    return {-kForceLimit, kForceLimit};
}

std::string outsiderange(double value, SpecRange range)
{
    return formatg(value) + " is outside the allowed range " + formatg(range.low) + " to " +
           formatg(range.high);
}
