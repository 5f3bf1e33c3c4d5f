// The stored page format through the main window: its Page Setup command keeps the choices,
// and a new main window forgets them, so the next print asks for the page setup again.
#include "mainwin/mainframe_fixture.h"

#include "output/printdialogs.h"
#include "support/ui/printexpect.h"

namespace {

TEST_F(MainWindowTest, PageSetupIsKeptUntilANewMainWindowForgetsIt)
{
    clearpageformat();
    show();
    wxTEST_DIALOG(menu(kMenuPageSetup),
                  ExpectPageSetup(wxID_OK, {}, [](wxPageSetupDialogData& data) {
                      data.GetPrintData().SetOrientation(wxLANDSCAPE);
                  }));
    wxTEST_DIALOG(menu(kMenuPageSetup),
                  ExpectPageSetup(wxID_CANCEL, [](wxPageSetupDialogData& data) {
                      EXPECT_EQ(data.GetPrintData().GetOrientation(), wxLANDSCAPE);
                  }));
    ASSERT_TRUE(pageFormat);
    delete mainFrame;
    show();
    EXPECT_FALSE(pageFormat);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

} // namespace
