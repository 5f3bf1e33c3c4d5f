// The Basic Parameters and Species commands in a program run: the start-up window's Settings
// entry and the main window's menus open their dialogs on the start-up values, the new list
// point size reaches the next list dialog and the preferences written at exit, and the
// modified flag follows what the dialogs changed.
#include "mainwin/startupfixture.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "mainwin/initframe.h"
#include "mainwin/lifecycle.h"
#include "mainwin/mainframe.h"
#include "params/cbasic.h"
#include "params/cspecies.h"
#include "params_fixture.h"

#include <wx/stattext.h>

#include <functional>
#include <sstream>
#include <string>

namespace {

class ParamsCommands : public ProgramRun {
protected:
    // Runs the Basic Parameters dialog opened by the command, checking the start-up values.
    static void expectbasic(const std::function<void()>& command,
                            const std::function<void(DialogDriver&)>& script)
    {
        wxTEST_DIALOG(command(), wxExpectModal<Validialog>([&](Validialog& dlg, DialogDriver& d) {
                          EXPECT_EQ(dlg.GetTitle(), "Basic Operating Parameters");
                          EXPECT_EQ(dlg.GetParent(), nullptr);
                          expectbasicstartupvalues(d);
                          script(d);
                      }));
    }
    static void menu(wxWindow* frame, int id) { command(frame, wxEVT_MENU, id); }
    // A run with the main window on the start-up data set, as New leaves it, unmodified.
    void startmainwindow()
    {
        Start();
        ShowMainWindow();
        ASSERT_NE(mainFrame, nullptr);
        AppState.dataModified = 0;
    }
    // The value of a key in the preferences file's text, without the quotes that keep its
    // leading blank.
    static std::string preference(const std::string& text, const std::string& key)
    {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            if (line.compare(0, key.size() + 1, key + "=") == 0) {
                std::string value = line.substr(key.size() + 1);
                if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                    value = value.substr(1, value.size() - 2);
                return value;
            }
        return "";
    }
};

} // namespace

TEST_F(ParamsCommands, StartupWindowBasicParametersResizeTheLists)
{
    InitFrame* frame = Start();
    ASSERT_EQ(mainFrame, nullptr);
    expectbasic([&] { menu(frame, kSettingsFirstId); },
                [](DialogDriver& d) {
                    d.SetText(kBasicPointSizeId, "14");
                    d.SetText(kBasicFactorId, "0.2");
                    EXPECT_TRUE(d.Press(kOkId));
                });
    EXPECT_EQ(AppState.listFontSize, 14);
    EXPECT_EQ(ModelData.dispScale, 0.2);
    // No data set: nothing to mark.
    EXPECT_EQ(AppState.dataModified, 0);
    ASSERT_NE(AppState.listFont, nullptr);
    EXPECT_EQ(AppState.listFont->GetPointSize(), 14);

    // The next dialog with a list makes its header in the new size.
    {
        Validialog lists;
        ASSERT_TRUE(lists.Create(nullptr, "Lists", "STR_LISTS"));
        wxStaticText* header = lists.CreateListHeader(&lists, wxID_ANY, "No.  Label");
        EXPECT_EQ(header->GetFont().GetPointSize(), 14);
    }

    EndRun();
    const std::string line36 = preference(PreferencesText(), "line36");
    ASSERT_FALSE(line36.empty()) << PreferencesText();
    EXPECT_EQ(line36.substr(line36.rfind(' ') + 1), "14") << line36;
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(ParamsCommands, MainWindowBasicParametersMarkTheDataSetWhenItsValuesChange)
{
    startmainwindow();
    // A program setting only: the data set stays unmodified.
    expectbasic([] { menu(mainFrame, kMenuBasic); },
                [](DialogDriver& d) {
                    d.SetText(kBasicRotationId, "45");
                    EXPECT_TRUE(d.Press(kOkId));
                });
    EXPECT_EQ(ModelData.initialRotation, 45.0);
    EXPECT_EQ(AppState.dataModified, 0);
    // The displacement kind is in the data file.
    wxTEST_DIALOG(menu(mainFrame, kMenuBasic),
                  wxExpectModal<Validialog>([](Validialog&, DialogDriver& d) {
                      d.Select(kBasicDisplacementsId, 1);
                      EXPECT_TRUE(d.Press(kOkId));
                  }));
    EXPECT_EQ(ModelData.displacementKind, 1);
    EXPECT_EQ(AppState.dataModified, 1);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(ParamsCommands, SpeciesOpensOverTheMainWindowAndMarksTheDataSet)
{
    startmainwindow();
    wxTEST_DIALOG(menu(mainFrame, kMenuSpecies),
                  wxExpectModal<Validialog>([](Validialog& dlg, DialogDriver& d) {
                      EXPECT_EQ(dlg.GetTitle(), "Species Data");
                      EXPECT_EQ(dlg.GetParent(), mainFrame);
                      EXPECT_TRUE(d.Press(kCancelId));
                  }));
    EXPECT_EQ(AppState.dataModified, 1);
}
