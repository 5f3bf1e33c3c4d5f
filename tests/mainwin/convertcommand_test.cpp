// The Forces menu's Convert Cartesian to Internal under the test display: its two warnings,
// each leaving the data set unmodified and opening no window.
#include "mainframe_fixture.h"

namespace {

class ConvertCommand : public MainWindowTest {};

TEST_F(ConvertCommand, WarnsWithoutForcesOrWithoutAFile)
{
    show();
    const struct {
        const char* name;
        bool withBond;
        const char* warning;
    } cases[] = {{"no primary forces", false,
                  "No primary forces (bonds and angles) - cannot do conversion"},
                 {"no file", true,
                  "No Cartesian force file listed - cannot do conversion\nBrowse for file with "
                  "Set File button"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.log.clear();
        ModelData.manBondCount = c.withBond ? 1 : 0;
        AppState.cartesianForceFile.clear();
        menu(kMenuConvertCartesian);
        ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
        EXPECT_EQ(messages.log[0].text, c.warning);
        EXPECT_EQ(messages.log[0].caption, "Warning");
        EXPECT_EQ(AppState.dataModified, 0);
        EXPECT_FALSE(mainFrame->outputOpen);
    }
    ModelData.manBondCount = 0;
}

} // namespace
