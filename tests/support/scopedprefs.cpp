// Scoped preferences for the tests: a scratch XDG config home and its own appConfig.
#include "support/scopedprefs.h"

#include "base/appstate.h"
#include "app/prefs.h"

#include <wx/fileconf.h>

#include <cstdlib>

// The old appConfig is held first, and XDG_CONFIG_HOME is set before createpreferences, so the
// fresh object is made under the scratch folder.
ScopedPreferences::ScopedPreferences() : previousConfig_(appConfig)
{
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME")) {
        hadXdg_ = true;
        previousXdg_ = xdg;
    }
    setenv("XDG_CONFIG_HOME", home_.path().c_str(), 1);
    appConfig = createpreferences();
}

// A variable that was unset before is unset again rather than left pointing at the removed folder.
ScopedPreferences::~ScopedPreferences()
{
    delete appConfig;
    appConfig = previousConfig_;
    if (hadXdg_)
        setenv("XDG_CONFIG_HOME", previousXdg_.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

void ScopedPreferences::reopen()
{
    closepreferences();
    appConfig = createpreferences();
}
