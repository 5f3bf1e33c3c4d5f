// Entry point of the GUI test programs: starts the toolkit under the test display, turns
// toolkit assertions into test failures and runs the GoogleTest suites.
#include <gtest/gtest.h>
#include <wx/wx.h>

#include "mainwin/services.h"
#include "support/recorder.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Fresh starts after a failed connection to the display, and the pause before each.
constexpr int kStartTries = 3;
constexpr useconds_t kStartRetryMicroseconds = 300000;

class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str(), line)
        << "wx assertion in " << func.utf8_str() << ": " << cond.utf8_str() << " "
        << msg.utf8_str();
}

} // namespace

int main(int argc, char** argv)
{
    // The arguments as given, for a fresh start (GoogleTest and the toolkit take theirs out).
    std::vector<char*> original(argv, argv + argc);
    original.push_back(nullptr);
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv)) {
        // Now and then the toolkit cannot connect to a heavily loaded test display; the
        // test program starts afresh a few times before it gives up.
        const char* tries = getenv("KELNARO_GUI_START_TRIES");
        const int tried = tries ? atoi(tries) : 0;
        fprintf(stderr, "cannot start the toolkit (no display?)%s\n",
                tried < kStartTries ? ", trying again" : "");
        if (tried < kStartTries) {
            setenv("KELNARO_GUI_START_TRIES", std::to_string(tried + 1).c_str(), 1);
            usleep(kStartRetryMicroseconds);
            execv("/proc/self/exe", original.data());
        }
        return 1;
    }
    wxTheApp->CallOnInit();
    // The service tables as the program fills them at start-up; a test swaps an entry through
    // ScopedService and gets the program's back afterwards.
    installservices();
    wxSetAssertHandler(FailOnAssert);
    // Toolkit log messages go to the test output: a log window would wait for a click at exit.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
