// Orientation set-up and observed areas of the NRVS spectra: the squares of sine and cosine
// of the orientation angles, and the trapezoid integral of each observed component.
#include "model/nrvsobs.h"

#include "base/modeldata.h"

#include <cmath>

namespace {

constexpr int kNrvsKind = 2;                 // spectrum kind index of NRVS
constexpr double kStandardTolerance = 0.002; // degrees

// Standard directions (theta, phi in degrees) of the x, y and z records.
struct Direction {
    double theta, phi;
};
const Direction kAxisDirections[3] = {{90.0, 0.0}, {90.0, 90.0}, {0.0, 90.0}};

double square(double v)
{
    return v * v;
}

} // namespace

void prepnrvsorientations()
{
    int c = ModelData.currentIsoConfig;
    if (c < 0 || c >= kIsoConfigs)
        return;
    nrvsParams.nonStandardOrientation = 0;
    for (int axis = 0; axis < 3; ++axis) {
        NrvsOrientation& o = nrvsOrientations[c][axis + 1];
        if (std::fabs(o.theta - kAxisDirections[axis].theta) > kStandardTolerance ||
            std::fabs(o.phi - kAxisDirections[axis].phi) > kStandardTolerance)
            nrvsParams.nonStandardOrientation = 1;
    }
    for (int j = 1; j < kSpecComponents; ++j) {
        NrvsOrientation& o = nrvsOrientations[c][j];
        const double theta = o.theta * ModelData.degToRad;
        const double phi = o.phi * ModelData.degToRad;
        o.sin2Theta = square(std::sin(theta));
        o.cos2Theta = square(std::cos(theta));
        o.sin2Phi = square(std::sin(phi));
        o.cos2Phi = square(std::cos(phi));
    }
}

void nrvsspectrumarea(int c, int j, double* area, double* peak)
{
    *area = 0.0;
    *peak = 0.0;
    if (c < 0 || c >= kIsoConfigs || j < 0 || j >= kSpecComponents)
        return;
    const ModelDataBlock& m = ModelData;
    const double* x = m.obsSpecX[c][kNrvsKind];
    const double* y = m.obsSpecY[c][kNrvsKind][j];
    if (x == nullptr || y == nullptr)
        return;
    // Never past either array, whatever the counts say.
    int32_t n = m.obsSpecYCount[c][kNrvsKind][j];
    if (n > m.obsSpecYCapacity[c][kNrvsKind][j])
        n = m.obsSpecYCapacity[c][kNrvsKind][j];
    if (n > m.obsSpecXCapacity[c][kNrvsKind])
        n = m.obsSpecXCapacity[c][kNrvsKind];
    for (int32_t i = 1; i < n; ++i) {
        *area += (x[i] - x[i - 1]) * (y[i - 1] + y[i]) / 2.0;
        if (y[i] > *peak)
            *peak = y[i];
    }
}

void nrvsobsarea()
{
    int configs = ModelData.isoConfigCount;
    if (configs > kIsoConfigs)
        configs = kIsoConfigs;
    for (int c = 0; c < configs; ++c)
        for (int j = 0; j < kSpecComponents; ++j)
            nrvsspectrumarea(c, j, &nrvsParams.obsArea[c][j],
                             &ModelData.obsSpecArea[c][kNrvsKind][j]);
}
