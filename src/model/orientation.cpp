// Orientation arithmetic of the atoms plot: rotations, face and vector directions, alignment,
// default triples and the current-orientation read-out.
#include "model/orientation.h"

#include "base/appstate.h"
#include "base/matrix.h"
#include "base/modeldata.h"
#include "model/applyrotation.h"

#include <cmath>
#include <cstdio>

int32_t alignIndices[2][3] = {};
int32_t vectorIndices[3] = {};
double alignVectors[2][3] = {};

namespace {

// A first alignment direction this close to the y axis (in the length of its x-z part) skips
// the turn about y, whose angle would be undefined.
constexpr double kNearYAxis = 0.0001;
// The quarter turn that ends an alignment, degrees about z: +y goes to +x.
constexpr double kFinalQuarterTurn = -90.0;
// Below this magnitude a read-out component rounds to zero at three decimals.
constexpr double kShownZero = 0.0005;

void setaxis(int axis)
{
    for (int i = 0; i < 3; ++i)
        AppState.rotationAxis[i] = i == axis ? 1.0 : 0.0;
}

// Scales v to unit length; false (v unchanged) when it has none.
bool normalise(double v[3])
{
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length == 0.0)
        return false;
    for (int i = 0; i < 3; ++i)
        v[i] /= length;
    return true;
}

} // namespace

void facenormal(const int32_t hkl[3], double n[3])
{
    const double(&r)[3][3] = ModelData.reciprocalMatrix;
    for (int i = 0; i < 3; ++i)
        n[i] = hkl[0] * r[i][0] + hkl[1] * r[i][1] + hkl[2] * r[i][2];
}

void vectordirection(const int32_t uvw[3], const double cell[3][3], double t[3])
{
    for (int i = 0; i < 3; ++i)
        t[i] = uvw[0] * cell[0][i] + uvw[1] * cell[1][i] + uvw[2] * cell[2][i];
}

void vectordirection(const int32_t uvw[3], double t[3])
{
    vectordirection(uvw, ModelData.cellMatrix, t);
}

int64_t indexsum(const int32_t first[3], const int32_t second[3])
{
    return int64_t{first[0]} * second[0] + int64_t{first[1]} * second[1] +
           int64_t{first[2]} * second[2];
}

bool zerotriple(const int32_t t[3])
{
    return t[0] == 0 && t[1] == 0 && t[2] == 0;
}

void defaulttriple(const int32_t first[3], int32_t second[3])
{
    second[0] = 0;
    if (first[0] != 0 && first[1] == 0 && first[2] == 0) {
        second[1] = 0;
        second[2] = first[0];
    } else {
        second[1] = -first[2];
        second[2] = first[1];
    }
}

void resetviewrotation()
{
    identity3(AppState.viewRotation);
}

void rotateaboutaxis(int axis, double angle)
{
    setaxis(axis);
    ModelData.rotateAngle = angle;
    rotateorient(&ModelData.rotateAngle);
}

void rotateaboutvector(const int32_t uvw[3], const double cell[3][3], double angle)
{
    vectordirection(uvw, cell, AppState.rotationAxis);
    ModelData.rotateAngle = angle;
    rotateorient(&ModelData.rotateAngle);
}

void applyviewrotation()
{
    applyrotation();
    resetviewrotation();
}

void alignstep(int vector, int axis, int component, double cosine)
{
    if (cosine > 1.0)
        cosine = 1.0;
    if (cosine < -1.0)
        cosine = -1.0;
    double angle = std::acos(cosine) / ModelData.degToRad;
    if (alignVectors[vector - 1][component - 1] >= 0.0)
        angle = -angle;
    setaxis(axis - 1);
    rotateorient(&angle);
    // The step is an array for row vectors: w becomes w S.
    const double(&s)[3][3] = AppState.stepRotation;
    for (double(&w)[3] : alignVectors) {
        double turned[3];
        for (int i = 0; i < 3; ++i)
            turned[i] = w[0] * s[0][i] + w[1] * s[1][i] + w[2] * s[2][i];
        for (int i = 0; i < 3; ++i)
            w[i] = turned[i];
    }
}

void alignorient(int32_t mode)
{
    double(&f)[3] = alignVectors[0];
    double(&s)[3] = alignVectors[1];
    if (mode == 0) {
        facenormal(alignIndices[0], f);
        vectordirection(alignIndices[1], s);
    } else {
        vectordirection(alignIndices[0], f);
        facenormal(alignIndices[1], s);
    }
    resetviewrotation();
    if (!normalise(f) || !normalise(s))
        return; // no cell: nothing to align
    const double r = std::sqrt(f[0] * f[0] + f[2] * f[2]);
    if (r > kNearYAxis)
        alignstep(1, 2, 1, f[2] / r); // f into the y-z plane, z >= 0
    alignstep(1, 1, 3, f[1]);         // f onto +y
    alignstep(2, 2, 1, s[2]);         // s, now in the x-z plane, onto +z
}

void alignmodel(int32_t mode)
{
    alignorient(mode);
    setaxis(2);
    double quarter = kFinalQuarterTurn;
    rotateorient(&quarter);
    applyviewrotation();
}

void currentorientation(double lines[4][3])
{
    const double(&r)[3][3] = ModelData.reciprocalMatrix;
    const double(&c)[3][3] = ModelData.cellMatrix;
    for (int j = 0; j < 3; ++j) {
        lines[0][j] = r[0][j]; // x . a*_j: the view direction in a, b, c
        lines[1][j] = c[j][0]; // x . a_j: the face seen flat
        lines[2][j] = r[2][j];
        lines[3][j] = c[j][2];
    }
    for (int k = 0; k < 4; ++k)
        normalise(lines[k]);
}

std::string orientationline(const double v[3])
{
    // A component that reads as zero is written " 0.000", never "-0.000".
    double shown[3];
    for (int i = 0; i < 3; ++i)
        shown[i] = std::fabs(v[i]) < kShownZero ? 0.0 : v[i];
    char text[96];
    std::snprintf(text, sizeof text, "%6.3f %6.3f %6.3f", shown[0], shown[1], shown[2]);
    return text;
}
