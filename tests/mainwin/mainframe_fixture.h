// The main-window tests' fixture: the program state and the data set kept around a test,
// standard control sizes, a recent-file list, and the main window shown through the
// lifecycle's own entry.
#pragma once

#include "dialogs/windowservices.h"
#include "support/dataset.h"
#include "platform/platformservices.h"
#include "base/appstate.h"
#include "base/clearing.h"
#include "app/forcefield.h"
#include "platform/filechooserhook.h"
#include "base/modeldata.h"
#include "mainwin/lifecycle.h"
#include "mainwin/mainframe.h"
#include "mainwin/mainpanel.h"
#include "support/recorder.h"
#include "support/ui/dialogdriver.h"
#include "support/ui/sendmenu.h"

#include <wx/filehistory.h>
#include <wx/radiobox.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

void appdefaults();

class MainWindowTest : public testing::Test {
protected:
    ScopedAppState keepState;
    ScopedDataSet keepData;
    ScopedRecorder messages;
    TempDir dir;
    DataSetDialogs savedDialogs = windowServices.dataSets;
    FileChooserHook savedChooser = platformServices.chooseFile;
    PlotWindowMaker savedAtomsMaker = windowServices.atomsWindowMaker;
    PlotWindowMaker savedSpectraMaker = windowServices.spectraWindowMaker;
    wxFileHistory history{kRecentFileCount, kRecentFileFirstId};

    MainWindowTest()
    {
        freedataset();
        appdefaults();
        ModelData.degToRad = 3.1415926536 / 180.0;
        ModelData.symMatMax = kSymOpSlots;
        ModelData.pointGroupNumber = 1;
        ModelData.latticeIndex = 1;
        AppState.buttonSize = {60, 20};
        AppState.wideButtonSize = {-1, 20};
        AppState.smallButtonSize = {40, 20};
        AppState.controlHeight = 20;
        AppState.sizerBorder = 2;
        AppState.fileHistory = &history;
        AppState.mainWindowRect = {40, 40, 840, 720, 0};
        AppState.lastDirectory = dir.path();
        AppState.dataDirectory = dir.path();
        AppState.dataFileName = "dummy.knr";
        AppState.dataFilePath.clear();
        AppState.dataModified = 0;
        AppState.resultsPresent = 0;
        AppState.dataState = 1;
    }
    // A run then shows all three windows: the listing in the output window and both plots.
    static void showeverywindow()
    {
        ModelData.atomsPlotOn = 1;
        ModelData.spectraPlotOn = 1;
        ModelData.listingDestination = 1;
    }
    ~MainWindowTest() override
    {
        delete mainFrame; // clears mainFrame
        ClosePlotWindows();
        // Tests put their own makers in; the program's own come back for the next test.
        windowServices.atomsWindowMaker = savedAtomsMaker;
        windowServices.spectraWindowMaker = savedSpectraMaker;
        freedataset();
        windowServices.dataSets = savedDialogs;
        platformServices.chooseFile = savedChooser;
    }

    static void freedataset() { freetestdataset(); }

    // The main window for the current data set, made as New, Open and Import make it.
    MainFrame* show()
    {
        ShowMainWindow();
        return mainFrame;
    }
    MainPanel* panel() const { return mainFrame ? mainFrame->panel : nullptr; }
    wxWindow* find(int id) const { return panel() ? panel()->FindWindow(id) : nullptr; }
    template <class C>
    C* control(int id) const
    {
        C* c = wxDynamicCast(find(id), C);
        EXPECT_NE(c, nullptr) << "control " << id;
        return c;
    }
    // Sends the frame the command event of a menu item.
    void menu(int id) const { sendmenu(mainFrame, id); }
    // Selects item n of a radio box or choice of the control window and raises its event.
    void select(int id, int n) const
    {
        wxWindow* w = find(id);
        ASSERT_NE(w, nullptr) << "control " << id;
        auto* items = dynamic_cast<wxItemContainerImmutable*>(w);
        ASSERT_NE(items, nullptr) << "control " << id << " has no items";
        items->SetSelection(n);
        wxCommandEvent event(wxDynamicCast(w, wxRadioBox) ? wxEVT_RADIOBOX : wxEVT_CHOICE, id);
        event.SetEventObject(w);
        event.SetInt(n);
        w->ProcessWindowEvent(event);
    }
    // Clicks a button of the control window.
    void click(int id) const
    {
        wxWindow* button = find(id);
        ASSERT_NE(button, nullptr) << "button " << id;
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
    }
    std::string title() const { return std::string(mainFrame->GetTitle().utf8_str()); }
    // The questions asked, in order.
    std::vector<std::string> questions() const
    {
        std::vector<std::string> q;
        for (const RecordedMessage& m : messages.log)
            if (m.buttons != MsgButtons::Ok)
                q.push_back(m.caption + "|" + m.text);
        return q;
    }
};
