// Shared set-up of the orientation dialog and dialog-bar tests: program state and data set put
// back afterwards, recorded messages, the standard control sizes, exact degree factors, the
// identity as pending and accumulated turn, and a model of given cell axes with a few atoms.
#pragma once

#include "base/appstate.h"
#include "base/matrix.h"
#include "base/modeldata.h"
#include "model/orientation.h"
#include "support/dataset.h"
#include "support/recorder.h"
#include "support/ui/dialogdriver.h"

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace orientationtest {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

class OrientationDialogTest : public testing::Test {
protected:
    ScopedAppState keepState;
    ScopedDataSet keepData;
    ScopedRecorder messages;
    int32_t keptAlign[2][3];
    int32_t keptVector[3];

    OrientationDialogTest()
    {
        std::memcpy(keptAlign, alignIndices, sizeof keptAlign);
        std::memcpy(keptVector, vectorIndices, sizeof keptVector);
        std::memset(alignIndices, 0, sizeof alignIndices);
        std::memset(vectorIndices, 0, sizeof vectorIndices);
        AppState.buttonSize = {60, 20};
        AppState.wideButtonSize = {-1, 20};
        AppState.smallButtonSize = {40, 20};
        AppState.sizerBorder = 2;
        AppState.controlHeight = 20;
        AppState.degToRad = M_PI / 180.0;
        ModelData.degToRad = M_PI / 180.0;
        AppState.sqrt2 = std::sqrt(2.0);
        AppState.epsilon = 2e-7;
        ModelData.rotateAngle = 15.0;
        ModelData.alignOn = 0;
        identity3(AppState.viewRotation);
        identity3(AppState.modelRotation);
    }
    ~OrientationDialogTest() override
    {
        std::memcpy(alignIndices, keptAlign, sizeof keptAlign);
        std::memcpy(vectorIndices, keptVector, sizeof keptVector);
    }

public:
    // Cell rows, the reciprocal matrix as their inverse, and atoms at the given places.
    static void model(const Mat3& cell, const std::vector<Vec3>& atoms)
    {
        double inverse[9];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                ModelData.cellMatrix[i][j] = cell[i][j];
                inverse[3 * i + j] = cell[i][j];
            }
        invertmatrix(inverse, 3);
        std::memcpy(ModelData.reciprocalMatrix, inverse, sizeof inverse);
        ModelData.totalAtomCount = static_cast<int32_t>(atoms.size());
        growrecords(genat, ModelData.genatCapacity, ModelData.totalAtomCount);
        for (size_t n = 0; n < atoms.size(); ++n)
            std::memcpy(genat[n].pos, atoms[n].data(), sizeof genat[n].pos);
    }
    static void unitmodel(const std::vector<Vec3>& atoms)
    {
        model({{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, atoms);
    }
    static Vec3 atom(int n) { return {genat[n].pos[0], genat[n].pos[1], genat[n].pos[2]}; }
    static Mat3 cell() { Mat3 m; std::memcpy(&m, ModelData.cellMatrix, sizeof m); return m; }
    static bool pendingisidentity()
    {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (AppState.viewRotation[i][j] != (i == j ? 1.0 : 0.0))
                    return false;
        return true;
    }

protected:
    // Runs the dialog under the script; the result of Run.
    template <class Dialog>
    bool run(const std::function<void(Dialog&, DialogDriver&)>& script)
    {
        Dialog dlg;
        bool result = false;
        wxTEST_DIALOG(result = dlg.Run(nullptr),
                      wxExpectModal<Validialog>([&](Validialog&, DialogDriver& d) { script(dlg, d); }));
        return result;
    }
};

// The right-handed turn by degrees about the unit axis, on column vectors (Rodrigues).
inline Vec3 turned(const Vec3& axis, double degrees, const Vec3& p)
{
    const double t = degrees * M_PI / 180.0, c = std::cos(t), s = std::sin(t);
    const double d = axis[0] * p[0] + axis[1] * p[1] + axis[2] * p[2];
    const Vec3 cross{axis[1] * p[2] - axis[2] * p[1], axis[2] * p[0] - axis[0] * p[2],
                     axis[0] * p[1] - axis[1] * p[0]};
    Vec3 r;
    for (int i = 0; i < 3; ++i)
        r[i] = p[i] * c + cross[i] * s + axis[i] * d * (1 - c);
    return r;
}

inline Vec3 unitvector(Vec3 v)
{
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (double& x : v)
        x /= l;
    return v;
}

inline void expectnear3(const Vec3& got, const Vec3& want, double tol)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], tol) << "component " << i;
}

} // namespace orientationtest

using namespace orientationtest;
