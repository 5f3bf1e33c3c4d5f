// The preferences file in the XDG config folder and the text access to its keys that the
// settings stores use; the only place in the core that touches wxFileConfig.
#include "app/prefs.h"

#include "app/appstate.h"
#include "platform/msgservice.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cstdlib>

namespace {

const char* const kPrefsAppName = "KELNARO"; // names the preferences object
const char* const kPrefsFolder = "kelnaro";  // folder inside the XDG config home
const char* const kPrefsFile = "kelnaro.conf";

// The program's texts are 8-bit; they travel as UTF-8, and bytes that are not valid UTF-8
// are taken as Latin-1 rather than lost.
wxString towx(const std::string& text)
{
    wxString s = wxString::FromUTF8(text.data(), text.size());
    if (s.empty() && !text.empty())
        s = wxString(text.data(), wxConvISO8859_1, text.size());
    return s;
}

std::string fromwx(const wxString& text)
{
    wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

std::string configfolder()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config";
}

} // namespace

std::string preferencesfilepath()
{
    return configfolder() + "/" + kPrefsFolder + "/" + kPrefsFile;
}

wxFileConfig* createpreferences()
{
    wxString path = towx(preferencesfilepath());
    wxFileName name(path);
    {
        wxLogNull quiet; // a folder that cannot be made shows when the file is written
        if (!name.DirExists())
            wxFileName::Mkdir(name.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }
    wxFileConfig* config = nullptr;
    {
        wxLogNull quiet; // a damaged file is read as far as it goes
        config = new wxFileConfig(kPrefsAppName, wxEmptyString, path, wxEmptyString,
                                  wxCONFIG_USE_LOCAL_FILE);
    }
    config->SetExpandEnvVars(false);
    return config;
}

bool closepreferences()
{
    if (!appConfig)
        return true;
    bool written = false;
    {
        wxLogNull quiet;
        written = appConfig->Flush();
    }
    delete appConfig;
    appConfig = nullptr;
    if (!written)
        errormessage("Failed to write preferences file %s", preferencesfilepath().c_str());
    return written;
}

bool prefswrite(const std::string& key, const std::string& value)
{
    if (!appConfig)
        return false;
    return appConfig->Write(towx(key), towx(value));
}

bool prefsread(const std::string& key, std::string& value)
{
    if (!appConfig)
        return false;
    wxString text;
    if (!appConfig->Read(towx(key), &text))
        return false;
    value = fromwx(text);
    return true;
}
