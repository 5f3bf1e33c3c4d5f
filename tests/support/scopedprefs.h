// A preferences object of its own for one test: XDG_CONFIG_HOME points into a scratch
// folder and appConfig is a fresh preferences object there; both are restored at the end.
#pragma once

#include "support/recorder.h"

#include <string>

class ScopedPreferences {
public:
    ScopedPreferences();
    ~ScopedPreferences();
    ScopedPreferences(const ScopedPreferences&) = delete;
    ScopedPreferences& operator=(const ScopedPreferences&) = delete;

    // The scratch folder that stands in for the XDG config home.
    const std::string& configHome() const { return home_.path(); }
    // Writes the current object to disk and opens a new one on the same file, as a
    // second run of the program would find it.
    void reopen();

private:
    TempDir home_;
    bool hadXdg_ = false;
    std::string previousXdg_;
    wxFileConfig* previousConfig_ = nullptr;
};
