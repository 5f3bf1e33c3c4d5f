// Every way the program saves a file, aimed at a folder that cannot exist (its parent is a
// regular file, so the system refuses even the super-user): the error names the file and
// gives the system's reason, nothing is written, and the data set stays marked modified.
#include "mainwin/mainframe_fixture.h"

#include "app/forcefile.h"
#include "mainwin/textframe.h"
#include "model/cartesianfile.h"
#include "model/obsfreq.h"
#include "model/zmatrix.h"
#include "output/epswriter.h"
#include "output/pictwrite.h"
#include "output/pngwriter.h"
#include "platform/platformservices.h"
#include "support/services.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The path every chooser in this file answers with.
std::string chosenPath;

// Ignores the mode and prompts and answers with chosenPath, as if the user had picked it. Routes
// that ask for a file without a dialog of their own therefore get the failing path.
bool choosethepath(ChooseMode, const char*, const char*, const char*, std::string& path)
{
    path = chosenPath;
    return true;
}

class SaveFailures : public MainWindowTest {
protected:
    // The placement and open flag that the listing TextFrame in the second route is given. It must
    // outlive that window.
    WindowRect listingRect{40, 60, 520, 360, 7};
    bool listingOpen = false;

    // The hook stays in place for the fixture's lifetime and the previous chooser is put back
    // afterwards.
    ScopedService<FileChooserHook> chooser{platformServices.chooseFile, choosethepath};

    ~SaveFailures() override
    {
        // Any TextFrame left open by a failed route is destroyed. The events are then pumped so
        // the deferred destruction finishes before the next test.
        for (wxWindow* w : wxTopLevelWindows) {
            if (auto* t = wxDynamicCast(w, TextFrame))
                t->Destroy();
        }
        pumpevents(30);
    }
};

// Some save actions ignore the path argument; they get the same path through the chooser hook.
struct SaveRoute {
    const char* name;
    std::function<void(const std::string& path)> save;
};

} // namespace

TEST_F(SaveFailures, EveryRouteNamesTheFileAndTheReasonAndKeepsTheDataSetModified)
{
    // The parent is a regular file, so creating parent/out.sav fails with ENOTDIR. reason is the
    // system's text for that error.
    const std::string parent = dir.write("afile", "a file, not a folder\n");
    const std::string reason = std::strerror(ENOTDIR);
    show();

    const SaveRoute routes[] = {
        {"data file Save As",
         [this](const std::string& path) {
             wxTEST_DIALOG(menu(kMenuSaveAs), ExpectFileDialog(wxString::FromUTF8(path)));
         }},
        {"listing Save As",
         [this](const std::string& path) {
             const std::string listing = dir.write("out.knd", "Frequencies\n");
             // The window is opened on a real file and made dirty, so that both Save As and Save
             // have something to write.
             auto* w = new TextFrame(&listingRect, &listingOpen, wxString::FromUTF8(listing),
                                     mainFrame, wxID_ANY, "Kelnaro Output");
             pumpevents(30);
             w->text->SetInsertionPointEnd();
             w->text->WriteText("  1  512.3\n");
             w->text->MarkDirty();
             const wxString title = w->GetTitle();
             // Save As to the failing path must leave the window's file and title as they were.
             wxTEST_DIALOG(sendmenu(w, kTextSaveAsId),
                           ExpectFileDialog(wxString::FromUTF8(path)));
             // The window keeps its edits and its file: Save still writes where it read.
             EXPECT_TRUE(w->text->IsModified());
             EXPECT_EQ(w->GetTitle(), title);
             const size_t said = messages.log.size();
             sendmenu(w, kTextSaveId);
             // No new message is logged and the appended text reaches the original listing, so
             // Save still targets the file that was read.
             EXPECT_EQ(messages.log.size(), said) << messages.Texts();
             EXPECT_EQ(readfile(listing), "Frequencies\n  1  512.3\n");
             w->Destroy();
             pumpevents(30);
         }},
        {"force file", [](const std::string&) { writeforcefile(); }},
        {"Z-matrix file", [](const std::string& path) { writezmatfile(path); }},
        {"observed wavenumbers", [](const std::string& path) { writefrqfile(path); }},
        {"Cartesian force file",
         [](const std::string& path) {
             double matrix[3] = {1.0, 0.5, 2.0};
             ModelDataBlock& m = ModelData;
             // The three Cartesian fields are kept and restored, because the test points
             // cartFMatrix at a local array that ends with the lambda.
             const auto kept = std::make_tuple(m.cartCoordCount, m.cartFMatrix, m.cartFMatrixSize);
             m.cartCoordCount = 2;
             m.cartFMatrix = matrix;
             m.cartFMatrixSize = 3;
             writecartesianfile(path);
             std::tie(m.cartCoordCount, m.cartFMatrix, m.cartFMatrixSize) = kept;
         }},
        {"EPS file",
         [](const std::string&) {
             AppState.psDestination = 1; // a file, not the printer
             writeepsfile(0, 0, 200, 100, 1);
         }},
        {"PNG raster file",
         [](const std::string& path) {
             AppState.rasterDotsPerUnit = 72.0;
             wxTEST_DIALOG(writepngfile(1, 40, 30, 8),
                           ExpectFileDialog(wxString::FromUTF8(path)));
         }},
        {"PICT of the screen",
         [](const std::string& path) {
             // A blank 40 by 30 white picture. The inner scope ends the memory DC before the
             // bitmap is used, as wxWidgets requires for a bitmap selected into a wxMemoryDC.
             wxBitmap screen(40, 30);
             {
                 wxMemoryDC dc(screen);
                 dc.SetBackground(*wxWHITE_BRUSH);
                 dc.Clear();
             }
             wxTEST_DIALOG(savescreenpict(0, &screen),
                           ExpectFileDialog(wxString::FromUTF8(path)));
         }},
    };
    for (const SaveRoute& route : routes) {
        SCOPED_TRACE(route.name);
        // Every route gets the same path under the regular file.
        const std::string path = parent + "/out.sav";
        chosenPath = path;
        // The flag is set before each route, so the check after it shows that the failure did not
        // clear it.
        AppState.dataModified = 1;
        // The log is cleared, so back() is this route's own message.
        messages.log.clear();
        route.save(path);
        ASSERT_FALSE(messages.log.empty()) << "no message";
        const RecordedMessage& said = messages.log.back();
        EXPECT_EQ(said.caption, "Error");
        EXPECT_NE(said.text.find(path + ": " + reason), std::string::npos) << said.text;
        EXPECT_EQ(AppState.dataModified, 1);
        // The regular file that stands in the path is left untouched.
        EXPECT_EQ(readfile(parent), "a file, not a folder\n");
    }
    // No route left a temporary file behind, and the data set kept its name.
    std::vector<std::string> left;
    // Only afile and the listing from the second route remain; no route left a temporary file.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"afile", "out.knd"}));
    // The failed Save As did not adopt the path: dataFilePath stays empty and the title keeps
    // dummy.knr.
    EXPECT_EQ(AppState.dataFilePath, "");
    EXPECT_EQ(title(), "KELNARO [dummy.knr]");
}
