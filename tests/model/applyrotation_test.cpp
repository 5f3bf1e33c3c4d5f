// The turn of the model agrees with the turn rotateorient describes: a positive angle about an
// axis turns the model counter-clockwise seen from the axis tip (about z, +x goes to +y), both
// for the generated atoms and for the cell axes.
#include "model/applyrotation.h"

#include "base/appstate.h"
#include "base/matrix.h"
#include "base/modeldata.h"
#include "support/dataset.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

namespace {

class ModelTurn : public ::testing::Test {
protected:
    ScopedAppState keepState;
    ScopedDataSet keep;
};

TEST_F(ModelTurn, QuarterTurnsFollowTheRightHandRule)
{
    const struct {
        const char* name;
        double axis[3];
        double from[3], to[3];
    } cases[] = {{"about z: x to y", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                 {"about x: y to z", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                 {"about y: z to x", {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
                 {"about z, axis not unit: y to -x", {0, 0, 3}, {0, 2, 0}, {-2, 0, 0}}};
    ModelDataBlock& m = ModelData;
    AppState.degToRad = 3.1415926535897932 / 180.0;
    AppState.sqrt2 = 1.4142135623730951;
    ASSERT_TRUE(growrecords(genat, m.genatCapacity, 1));
    m.totalAtomCount = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        identity3(AppState.viewRotation);
        identity3(AppState.modelRotation);
        for (int k = 0; k < 3; ++k) {
            genat[0].pos[k] = c.from[k];
            AppState.rotationAxis[k] = c.axis[k];
            for (int j = 0; j < 3; ++j)
                m.cellMatrix[k][j] = m.reciprocalMatrix[k][j] = k == j ? 1.0 : 0.0;
        }
        const double quarter = 90.0;
        rotateorient(&quarter);
        applyrotation();
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(genat[0].pos[k], c.to[k], 1e-6) << "component " << k;
        // The cell axis along "from" turns the same way.
        const int along = c.from[0] != 0 ? 0 : (c.from[1] != 0 ? 1 : 2);
        const double length = c.from[along];
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(m.cellMatrix[along][k], c.to[k] / length, 1e-6) << "cell axis " << k;
    }
}

} // namespace
