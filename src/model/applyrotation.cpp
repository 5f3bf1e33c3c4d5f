// Turning the calculated model by the pending view rotation.
#include "model/applyrotation.h"

#include "base/appstate.h"
#include "base/matrix.h"
#include "base/modeldata.h"

namespace {

// The row vector v becomes v A, through AppState.rotationAxis as the work vector.
void turnrow(double v[3], const double a[3][3])
{
    double* work = AppState.rotationAxis;
    for (int i = 0; i < 3; ++i)
        work[i] = v[0] * a[0][i] + v[1] * a[1][i] + v[2] * a[2][i];
    for (int i = 0; i < 3; ++i)
        v[i] = work[i];
}

// m becomes A^T m: each column of m is a vector and turns as one.
void turncolumns(double m[3][3], const double a[3][3])
{
    double p[3][3];
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            p[i][k] = a[0][i] * m[0][k] + a[1][i] * m[1][k] + a[2][i] * m[2][k];
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            m[i][k] = p[i][k];
}

} // namespace

void applyrotation()
{
    const double(&a)[3][3] = AppState.viewRotation;
    ModelDataBlock& m = ModelData;
    matmul3(a, m.cellMatrix); // rows are the cell axes
    turncolumns(m.reciprocalMatrix, a);
    turncolumns(m.latticeVectors, a);
    turnrow(m.centreOfMass, a);
    const int32_t atoms = m.totalAtomCount < m.genatCapacity ? m.totalAtomCount : m.genatCapacity;
    if (genat != nullptr)
        for (int32_t n = 0; n < atoms; ++n)
            turnrow(genat[n].pos, a);
    matmul3(a, AppState.modelRotation);
}
