// A whole program run inside a test: a scratch XDG config home (a clean machine), the start-up
// steps, the window, and the shutdown; everything program-wide is put back afterwards.
#pragma once

#include "support/ui/dialogdriver.h"
#include "support/ui/waitfor.h"

#include "base/modeldata.h"
#include "app/prefs.h"
#include "mainwin/initframe.h"
#include "dialogs/validialog.h"
#include "mainwin/initpanel.h"
#include "mainwin/myapp.h"
#include "base/teardown.h"
#include "support/dataset.h"
#include "support/recorder.h"

#include <wx/fileconf.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class ProgramRun : public testing::Test {
protected:
    void SetUp() override
    {
        previousConfig_ = appConfig;
        appConfig = nullptr;
        if (const char* xdg = std::getenv("XDG_CONFIG_HOME")) {
            hadXdg_ = true;
            previousXdg_ = xdg;
        }
        setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
        startCwd_ = std::filesystem::current_path().string();
    }

    void TearDown() override
    {
        EndRun();
        freeall();
        // Nothing in a run changes the working directory.
        EXPECT_EQ(std::filesystem::current_path().string(), startCwd_);
        appConfig = previousConfig_;
        if (hadXdg_)
            setenv("XDG_CONFIG_HOME", previousXdg_.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }

    // The start-up steps of a new run with the program folder given (the shipped files by
    // default); the window is shown.
    InitFrame* Start(const std::string& programFolder = KELNARO_DATA_DIR)
    {
        InitFrame* frame = StartProgram(programFolder);
        settle();
        return frame;
    }

    // Ends the run as the program ends: the window closes by force, then the shutdown.
    void EndRun()
    {
        if (topFrame)
            topFrame->QuitProgram();
        settle();
        if (appConfig)
            ShutdownProgram();
    }

    // Lets the toolkit deliver pending events and delete the windows that were closed.
    static void settle() { settleevents(); }

    // Sends a command (menu or button) as the control or menu would.
    static void command(wxWindow* target, wxEventType type, int id)
    {
        wxCommandEvent event(type, id);
        wxWindow* source = target->FindWindow(id);
        event.SetEventObject(source ? source : target);
        (source ? source : target)->GetEventHandler()->ProcessEvent(event);
    }

    std::string PreferencesText() const { return readfile(preferencesfilepath()); }

    // Writes one key of the preferences file between two runs.
    static void writepreference(const std::string& key, const std::string& value)
    {
        wxFileConfig* running = appConfig;
        appConfig = createpreferences();
        appConfig->Write(wxString::FromUTF8(key), wxString::FromUTF8(value));
        closepreferences();
        appConfig = running;
    }

    ScopedAppState state_;
    ScopedDataSet data_;
    ScopedRecorder messages;
    TempDir config_;

private:
    wxFileConfig* previousConfig_ = nullptr;
    bool hadXdg_ = false;
    std::string previousXdg_;
    std::string startCwd_;
};
