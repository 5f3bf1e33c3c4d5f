// Documents handed to the program (the command line's files): data files by their ".knr"
// ending, text files by ".knd", in any case of letters; everything else is ignored.
#include "startupfixture.h"

#include "mainwin/textframe.h"

#include <wx/textctrl.h>

namespace {

// Windows of the program that are text windows.
std::vector<TextFrame*> textwindows()
{
    // Windows already being deleted are skipped, because a closed frame stays in wxTopLevelWindows
    // until idle processing destroys it.
    std::vector<TextFrame*> windows;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* t = dynamic_cast<TextFrame*>(w); t && !t->IsBeingDeleted())
            windows.push_back(t);
    return windows;
}

} // namespace

// Each test gets its own temporary folder for the documents it writes; Start, from ProgramRun,
// brings up the start-up window that a hand-over needs.
class FinderDocuments : public ProgramRun {
protected:
    TempDir files;
};

TEST_F(FinderDocuments, TextFileOpensATextWindowOfItsOwn)
{
    const std::string notes = files.write("notes.Knd", "line one\nline two\n");
    const std::string other = files.write("other.knd", "other\n");
    InitFrame* frame = Start();
    // The text window is placed from this saved rectangle, which is why its position is checked as
    // (40, 50) below.
    AppState.textWindowRect = {40, 50, 300, 200, 0};
    EXPECT_TRUE(HandOverDocument(notes));
    // lastTextFrame is the window that the most recent hand-over opened.
    TextFrame* first = lastTextFrame;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTitle(), "KELNARO Text File: notes.Knd");
    EXPECT_EQ(first->GetParent(), frame);
    EXPECT_TRUE(first->IsShown());
    EXPECT_TRUE(finderTextOpen);
    EXPECT_EQ(first->text->GetValue(), "line one\nline two\n");
    EXPECT_EQ(first->GetPosition(), wxPoint(40, 50));

    // A second text file opens a window of its own instead of reusing the first one.
    EXPECT_TRUE(HandOverDocument(other));
    EXPECT_NE(lastTextFrame, first);
    EXPECT_EQ(lastTextFrame->GetTitle(), "KELNARO Text File: other.knd");
    EXPECT_EQ(textwindows().size(), 2u);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(FinderDocuments, DataFileAsksOnlyWhenResultsWouldBeReplaced)
{
    struct DataCase {
        const char* name;
        int dataState;
        MsgAnswer answer;
        bool asked;
        bool read;
    };
    // Only dataState 2, where results exist, asks before replacing the data set; Cancel there
    // stops before any read, so no Error message follows.
    const DataCase cases[] = {
        {"no data set", 0, MsgAnswer::Ok, false, true},
        {"data set, no results", 1, MsgAnswer::Ok, false, true},
        {"results, Cancel", 2, MsgAnswer::Cancel, true, false},
        {"results, OK", 2, MsgAnswer::Ok, true, true},
    };
    // Because the file is empty, every read fails, so the data state and the data file path stay
    // as they were in all four cases.
    const std::string path = files.write("water.knr", "");
    Start();
    for (const DataCase& c : cases) {
        SCOPED_TRACE(c.name);
        messages.log.clear();
        AppState.dataState = c.dataState;
        messages.answers = {c.answer};
        OpenFinderFile(path);
        size_t next = 0;
        if (c.asked) {
            ASSERT_GE(messages.log.size(), 1u);
            EXPECT_EQ(messages.log[0].text,
                      "Replace the current data set with the file " + path + "?");
            EXPECT_EQ(messages.log[0].caption, "");
            EXPECT_EQ(messages.log[0].buttons, MsgButtons::OkCancel);
            next = 1;
        }
        // The file is empty: the reader refuses it, and nothing else changes.
        EXPECT_EQ(messages.log.size(), next + (c.read ? 1 : 0)) << messages.Texts();
        // A read that happened shows up as one Error message, placed after the question if there
        // was one.
        if (c.read) {
            EXPECT_EQ(messages.log[next].caption, "Error");
        }
        EXPECT_EQ(AppState.dataState, c.dataState);
        EXPECT_EQ(AppState.dataFilePath, "");
    }
}

TEST_F(FinderDocuments, EndingsAreComparedWithoutRegardToCase)
{
    struct EndingCase {
        const char* name;
        bool text; // opens a text window
        bool data; // goes to the data-file reader
    };
    // Only the final ending counts: "knd" has no dot and "f.knd.bak" ends in ".bak", so both are
    // ignored.
    const EndingCase cases[] = {
        {"a.knr", false, true}, {"b.KNR", false, true}, {"c.Knd", true, false},
        {"d.KND", true, false}, {"e.txt", false, false}, {"knd", false, false},
        {"f.knd.bak", false, false},
    };
    Start();
    for (const EndingCase& c : cases) {
        SCOPED_TRACE(c.name);
        messages.log.clear();
        const size_t before = textwindows().size();
        OpenFinderFile(files.write(c.name, "x\n"));
        EXPECT_EQ(textwindows().size(), before + (c.text ? 1 : 0));
        // A data file is recognised by the reader's refusal, since the one-line content is not a
        // data file.
        EXPECT_EQ(messages.Saw("is not a KELNARO data file"), c.data) << messages.Texts();
    }
}

TEST_F(FinderDocuments, NothingOpensWithoutTheStartUpWindow)
{
    // There is no Start here: without the start-up window, a hand-over returns false and opens
    // nothing.
    ASSERT_EQ(topFrame, nullptr);
    EXPECT_FALSE(HandOverDocument(files.write("late.knd", "x\n")));
    EXPECT_TRUE(textwindows().empty());
    EXPECT_TRUE(messages.log.empty());
}

TEST_F(FinderDocuments, QuittingAsksAboutEditedTextAndKeepsItsGeometry)
{
    const std::string path = files.write("edited.knd", "old\n");
    Start();
    AppState.textWindowRect = {30, 30, 500, 400, 0};
    ASSERT_TRUE(HandOverDocument(path));
    TextFrame* window = lastTextFrame;
    window->text->SetInsertionPointEnd();
    window->text->WriteText("new\n");
    window->text->MarkDirty(); // as typing does
    // The save question on quitting depends on this modified flag.
    ASSERT_TRUE(window->text->IsModified());
    window->SetSize(70, 80, 420, 330);
    settle();

    // Answering Yes saves the edited text before the window closes, which the file's new contents
    // then confirm.
    messages.answers = {MsgAnswer::Yes};
    topFrame->QuitProgram();
    settle();
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    EXPECT_EQ(messages.log[0].caption, "Save changes to file:");
    EXPECT_EQ(messages.log[0].text, path);
    EXPECT_EQ(readfile(path), "old\nnew\n");
    EXPECT_FALSE(finderTextOpen);
    // The saved rectangle now holds the position and size from SetSize(70, 80, 420, 330), kept as
    // the window closed.
    EXPECT_EQ(AppState.textWindowRect.x, 70);
    EXPECT_EQ(AppState.textWindowRect.width, 420);
    EXPECT_TRUE(textwindows().empty());
}
