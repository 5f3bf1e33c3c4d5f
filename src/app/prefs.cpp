// The preferences file in the XDG config folder and the text access to its keys that the
// settings stores use; the only place in the core that touches wxFileConfig.
#include "app/prefs.h"

#include "base/appstate.h"
#include "platform/msgservice.h"
#include "platform/safesave.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const char* const kPrefsAppName = "KELNARO"; // names the preferences object
const char* const kPrefsFolder = "kelnaro";  // folder inside the XDG config home
const char* const kPrefsFile = "kelnaro.conf";

// The preferences object with the file it is written to.
class PreferencesFile : public wxFileConfig {
public:
    PreferencesFile(wxInputStream& in, const std::string& file)
        : wxFileConfig(in, wxConvUTF8), path(file)
    {
        SetAppName(kPrefsAppName);
    }
    std::string path;
};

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
    const std::string path = preferencesfilepath();
    {
        wxLogNull quiet; // a folder that cannot be made shows when the file is written
        wxFileName name(towx(path));
        if (!name.DirExists())
            wxFileName::Mkdir(name.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }
    // The object is filled from the file's bytes, not bound to the file: the toolkit would
    // look for its own standard folders, and closepreferences writes the file safely.
    std::string contents;
    if (std::FILE* in = std::fopen(path.c_str(), "rb")) {
        char chunk[4096];
        size_t n = 0;
        while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0)
            contents.append(chunk, n);
        std::fclose(in);
    }
    wxMemoryInputStream stream(contents.data(), contents.size());
    wxFileConfig* config = nullptr;
    {
        wxLogNull quiet; // a damaged file is read as far as it goes
        config = new PreferencesFile(stream, path);
    }
    config->SetExpandEnvVars(false);
    return config;
}

bool closepreferences()
{
    if (!appConfig)
        return true;
    auto* file = dynamic_cast<PreferencesFile*>(appConfig);
    const std::string path = file ? file->path : preferencesfilepath();
    wxMemoryOutputStream out;
    bool written = false;
    {
        wxLogNull quiet;
        written = appConfig->Save(out, wxConvUTF8);
    }
    delete appConfig;
    appConfig = nullptr;
    if (!written) {
        errormessage("Failed to write preferences file %s", path.c_str());
        return false;
    }
    std::string bytes(static_cast<size_t>(out.GetLength()), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return savefile(path, bytes, "Failed to write preferences file",
                    "Failed to write preferences file");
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
