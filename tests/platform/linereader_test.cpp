// The line reader: line ends of every kind, lines of any length, the line count, words across
// lines, and the wording of open, read and line errors.
#include "platform/linereader.h"

#include "support/recorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Reads a file to its end, checking that lineNumber counts each line from 1 and that reaching the
// end is not a failure.
std::vector<std::string> alllines(const std::string& path)
{
    LineReader in(path);
    std::vector<std::string> lines;
    while (in.next()) {
        lines.push_back(in.line());
        EXPECT_EQ(in.lineNumber(), static_cast<int>(lines.size()));
    }
    EXPECT_FALSE(in.failed());
    return lines;
}

} // namespace

TEST(LineReader, SplitsLinesAtEveryKindOfLineEnd)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    // A line end is LF, CR, CR LF or LF CR: "a\n\rbb\n\r" gives two lines, while in "a\r\n\nb" the
    // LF after CR LF ends an empty line, and "\r\r" likewise gives an empty line.
    const Case cases[] = {
        {"LF", "a\nbb\n", {"a", "bb"}},
        {"CR", "a\rbb\r", {"a", "bb"}},
        {"CR LF", "a\r\nbb\r\n", {"a", "bb"}},
        {"LF CR", "a\n\rbb\n\r", {"a", "bb"}},
        {"mixed, empty lines kept", "a\r\n\nb\r\rc", {"a", "", "b", "", "c"}},
        {"last line without line end", "x y\nlast", {"x y", "last"}},
        {"empty file", "", {}},
        {"one empty line", "\n", {""}},
        {"blanks kept", "  a  \n", {"  a  "}},
    };
    // One folder for all cases; each case rewrites the same file and dir.write returns its path.
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(alllines(dir.write("lines.txt", c.text)), c.lines);
    }
}

TEST(LineReader, TakesLinesOfAnyLength)
{
    TempDir dir;
    const std::string longLine(100000, 'q');
    // A line of 100000 bytes ending in CR LF comes back whole, and the line after it is still read
    // under its own number.
    const std::vector<std::string> lines =
        alllines(dir.write("long.txt", "start\n" + longLine + "\r\nend\n"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], longLine);
    EXPECT_EQ(lines[2], "end");
}

TEST(LineReader, KeepsNulBytesAndSaysSo)
{
    TempDir dir;
    // The length 9 is given because the literal holds a NUL, which would end a string built from a
    // plain char pointer.
    LineReader in(dir.write("bin.dat", std::string("ab\0cd\nok\n", 9)));
    ASSERT_TRUE(in.next());
    EXPECT_EQ(in.line(), std::string("ab\0cd", 5));
    EXPECT_TRUE(in.lineHoldsNul());
    ASSERT_TRUE(in.next());
    // The NUL flag belongs to the line just read, so the next line without a NUL clears it.
    EXPECT_FALSE(in.lineHoldsNul());
}

TEST(LineReader, OpenFailureNamesTheFileAndTheSystemReason)
{
    TempDir dir;
    const std::string path = dir.file("missing.txt");
    LineReader in(path);
    EXPECT_FALSE(in.isOpen());
    // The open error wording: "Cannot open ", the path, then the system's text for the error
    // number.
    EXPECT_EQ(in.openError(), "Cannot open " + path + ": " + std::strerror(ENOENT));
    // A reader that did not open yields no line.
    EXPECT_FALSE(in.next());
}

TEST(LineReader, AFolderFailsToReadWithTheSystemReason)
{
    TempDir dir;
    LineReader in(dir.path());
    // Opening a folder may fail at open or only at the first read, depending on the system; both
    // are accepted, as long as the message names the folder.
    if (!in.isOpen()) {
        EXPECT_NE(in.openError().find(dir.path()), std::string::npos);
        return;
    }
    EXPECT_FALSE(in.next());
    EXPECT_TRUE(in.failed());
    // A read error has no "Cannot open" heading: just the path and the system's reason.
    EXPECT_EQ(in.readError(), dir.path() + ": " + std::strerror(EISDIR));
}

TEST(LineReader, ErrorsNameFileLineAndField)
{
    TempDir dir;
    const std::string path = dir.write("f.txt", "one\ntwo\nthree\n");
    LineReader in(path);
    ASSERT_TRUE(in.next());
    ASSERT_TRUE(in.next());
    EXPECT_EQ(in.fileName(), path);
    // The place is the current line, 2, after two calls to next.
    EXPECT_EQ(in.error("bad"), path + ", line 2: bad");
    EXPECT_EQ(in.fieldError(3, "CELL", "\"x\" is not a number"),
              path + ", line 2, field 3 (CELL): \"x\" is not a number");
    // With an empty field name, the parenthesised name is left out.
    EXPECT_EQ(in.fieldError(4, "", "missing"), path + ", line 2, field 4: missing");
}

TEST(LineReader, WordsAcrossLinesKeepTheLineCount)
{
    TempDir dir;
    LineReader in(dir.write("w.txt", "HEAD x\n1 2,3\r\n\n  4;5 \nNEXT line\nlast"));
    ASSERT_TRUE(in.next());
    EXPECT_EQ(in.lineNumber(), 1);
    struct Word {
        const char* text;
        int line;
    };
    const Word words[] = {{"1", 2}, {"2", 2}, {"3", 2}, {"4", 4}, {"5", 4}};
    std::string word;
    for (const Word& w : words) {
        ASSERT_TRUE(in.nextWord(word));
        EXPECT_EQ(word, w.text);
        EXPECT_EQ(in.lineNumber(), w.line);
    }
    // The blank rest of line 4 is no line; the line after it is line 5.
    ASSERT_TRUE(in.next());
    EXPECT_EQ(in.line(), "NEXT line");
    EXPECT_EQ(in.lineNumber(), 5);
    ASSERT_TRUE(in.nextWord(word));
    EXPECT_EQ(word, "last");
    EXPECT_EQ(in.lineNumber(), 6);
    EXPECT_FALSE(in.nextWord(word));
    EXPECT_TRUE(in.atEnd());
}

TEST(LineReader, ShownLinesAreCutAndMadePrintable)
{
    struct Case {
        const char* name;
        std::string line;
        std::string shown;
    };
    const Case cases[] = {
        {"plain", "CELL 1 2 3", "CELL 1 2 3"},
        {"cut at 100", std::string(150, 'a'), std::string(100, 'a') + "..."},
        {"exactly 100", std::string(100, 'b'), std::string(100, 'b')},
        {"binary bytes", std::string("a\0\x01\xff\xfe" "b", 6), "a????b"},
        {"UTF-8 kept", "Fe\xc3\xa9", "Fe\xc3\xa9"},
        {"broken UTF-8", "x\xc3(", "x?("},
        {"tab", "a\tb", "a b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shownline(c.line), c.shown);
    }
}

TEST(LineReader, AWordGivenBackStartsTheNextLineOrWord)
{
    TempDir dir;
    LineReader in(dir.write("u.txt", "1 2\n3 TAG 4\nrest of it\nnext\n"));
    std::string word;
    ASSERT_TRUE(in.nextWord(word));
    ASSERT_TRUE(in.nextWord(word));
    ASSERT_TRUE(in.nextWord(word));
    ASSERT_TRUE(in.nextWord(word));
    EXPECT_EQ(word, "TAG");
    // Gives "TAG" back, so the next call to next returns the line from that word onward, still
    // numbered 2.
    in.ungetWord();
    ASSERT_TRUE(in.next()); // the line from the word given back, under its own number
    EXPECT_EQ(in.line(), "TAG 4");
    EXPECT_EQ(in.lineNumber(), 2);
    // endline passes over the rest of a line whose words were taken, else a whole line.
    ASSERT_TRUE(in.nextWord(word));
    EXPECT_EQ(word, "rest");
    in.endline();
    ASSERT_TRUE(in.next());
    EXPECT_EQ(in.line(), "next");
    EXPECT_EQ(in.lineNumber(), 4);
}

// A reader's failure shows as the line reader words an error where it names its place, as its
// reason alone where it does not, and not at all after a Cancel or a failure that reported itself.
TEST(ReadFailure, MessageNamesThePlaceOnlyWhereItShould)
{
    using Kind = ReadFailure::Kind;
    struct Case {
        const char* name;
        Kind kind;
        std::string reason;
        bool showsPlace;
        std::string message;
    };
    const Case cases[] = {
        {"placed", Kind::BadInput, "bad", true, "f.txt, line 7: bad"},
        {"reason alone", Kind::BadInput, "Error reading file", false, "Error reading file"},
        {"failing system", Kind::Environment, "Error reading file", false, "Error reading file"},
        {"reported where it failed", Kind::Environment, "", true, ""},
        {"Cancel", Kind::Cancelled, "Field 3 in line 1 not found", false, ""},
        {"Cancel with its place", Kind::Cancelled, "Field 3 in line 1 not found", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadFailure f(c.kind, "f.txt", 7, c.reason);
        f.showsPlace = c.showsPlace;
        EXPECT_EQ(f.message(), c.message);

        ScopedRecorder rec;
        reportreadfailure(f);
        // An empty message means reportreadfailure shows nothing; otherwise it shows exactly one
        // Error note with an OK button.
        if (c.message.empty()) {
            EXPECT_TRUE(rec.log.empty()) << rec.Texts();
        } else {
            ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
            EXPECT_EQ(rec.log[0].text, c.message);
            EXPECT_EQ(rec.log[0].caption, "Error");
            EXPECT_EQ(rec.log[0].buttons, MsgButtons::Ok);
        }
    }

    // One wording of a place, whoever words it.
    TempDir dir;
    LineReader in(dir.write("g.txt", "one\ntwo\n"));
    ASSERT_TRUE(in.next());
    ASSERT_TRUE(in.next());
    ReadFailure f(ReadFailure::Kind::BadInput, in.fileName(), in.lineNumber(), "bad");
    f.showsPlace = true;
    // The message built from the reader's own file and line equals the reader's error wording for
    // that line.
    EXPECT_EQ(f.message(), in.error("bad"));
}
