// The preferences file: its place in the XDG config folder, exact round trips of text
// values through the file, and the failures that must be reported.
#include "base/appstate.h"
#include "app/prefs.h"
#include "support/recorder.h"
#include "support/scopedprefs.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    // Saves any current value before setting or unsetting the variable, so the destructor can
    // restore it.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    // Left empty when the variable was unset at construction, in which case the destructor unsets
    // it again.
    std::optional<std::string> old_;
};

struct PathCase {
    const char* name;
    std::optional<std::string> xdg;
    const char* expected;
};

} // namespace

TEST(PreferencesPath, FollowsXdgConfigHomeElseHomeConfig)
{
    // Only an absolute XDG_CONFIG_HOME is used. Unset, empty or relative values all fall back to
    // $HOME/.config.
    const PathCase cases[] = {
        {"absolute XDG", std::string("/tmp/cfg"), "/tmp/cfg/kelnaro/kelnaro.conf"},
        {"unset XDG", std::nullopt, "/home/u/.config/kelnaro/kelnaro.conf"},
        {"empty XDG", std::string(""), "/home/u/.config/kelnaro/kelnaro.conf"},
        {"relative XDG ignored", std::string("rel/cfg"), "/home/u/.config/kelnaro/kelnaro.conf"},
    };
    // HOME is fixed so the fallback path is predictable, and it is restored when the test ends.
    ScopedEnv home("HOME", std::string("/home/u"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This is created inside the loop, so each case restores the variable before the next case
        // sets it.
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(preferencesfilepath(), c.expected);
    }
}

TEST(Preferences, TextValuesComeBackExactlyAfterASecondStart)
{
    ScopedRecorder rec;
    ScopedPreferences prefs;
    // The values include leading and trailing blanks, quotes, backslashes and $ forms, and each
    // must come back byte for byte.
    const std::pair<const char*, const char*> values[] = {
        {"scrptr/line01", "/data/my files/run 1"},
        {"scrptr/line11", "**** "},                  // trailing blank kept
        {"scrptr/line14", " 0 1 1 0"},               // leading blank kept
        {"defaults/line06", "Times New Roman"},
        {"scrptr/line08", "$HOME and ${USER} \"quoted\" back\\slash"}, // never expanded
        {"scrptr/line09", "0.900000 90.000000 3.500000 "},
    };
    for (const auto& [key, value] : values)
        ASSERT_TRUE(prefswrite(key, value)) << key;
    prefs.reopen();
    EXPECT_EQ(readfile(preferencesfilepath()).empty(), false);
    EXPECT_EQ(preferencesfilepath(), prefs.configHome() + "/kelnaro/kelnaro.conf");
    for (const auto& [key, value] : values) {
        // The value is seeded with "unchanged" so that a read which reports success without
        // assigning fails the comparison.
        std::string got = "unchanged";
        ASSERT_TRUE(prefsread(key, got)) << key;
        EXPECT_EQ(got, value) << key;
    }
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
}

TEST(Preferences, MissingKeyLeavesTheValueAlone)
{
    ScopedPreferences prefs;
    std::string value = "before";
    // An absent key makes prefsread return false and leave its output untouched.
    EXPECT_FALSE(prefsread("scrptr/beginningscrptr", value));
    EXPECT_EQ(value, "before");
}

TEST(Preferences, WithoutAPreferencesObjectNothingIsStoredOrRead)
{
    // The global object is cleared to test the no-object path and restored at the end. In that
    // state closepreferences reports success.
    wxFileConfig* saved = appConfig;
    appConfig = nullptr;
    std::string value = "before";
    EXPECT_FALSE(prefswrite("scrptr/line01", "x"));
    EXPECT_FALSE(prefsread("scrptr/line01", value));
    EXPECT_EQ(value, "before");
    EXPECT_TRUE(closepreferences());
    appConfig = saved;
}

TEST(Preferences, AFileThatCannotBeWrittenIsReported)
{
    ScopedRecorder rec;
    ScopedPreferences prefs;
    // A plain file where the folder should be: neither folder nor file can be made.
    TempDir scratch;
    // A plain file stands where the config folder would be, so the folder cannot be created and
    // the failure is ENOTDIR.
    std::string blocker = scratch.write("blocked", "not a folder");
    ScopedEnv xdg("XDG_CONFIG_HOME", blocker);
    // The object is replaced so the new one picks up the changed XDG_CONFIG_HOME.
    delete appConfig;
    appConfig = createpreferences();
    // The write still succeeds here; the failure only shows up when closepreferences saves the
    // file.
    ASSERT_TRUE(prefswrite("scrptr/beginningscrptr", "present"));
    EXPECT_FALSE(closepreferences());
    // appConfig is cleared even when closing fails.
    EXPECT_EQ(appConfig, nullptr);
    // Exactly one message must be recorded, captioned Error, naming the path and the system's text
    // for ENOTDIR.
    ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
    EXPECT_EQ(rec.log[0].caption, "Error");
    EXPECT_EQ(rec.log[0].text, "Failed to write preferences file\n" + preferencesfilepath() +
                                   ": " + std::strerror(ENOTDIR));
}
