// PostScript emitters: the page mapping, grey correction, and strings that stay well formed
// and within one line's length whatever they hold.
#include "output/psemit.h"

#include "base/modeldata.h"
#include "pscapture.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The text a PostScript string literal stands for: continuations dropped, escapes undone.
// Fails the test on a malformed literal.
std::string unescape(const std::string& literal)
{
    // Walks the characters between the outer parentheses. A backslash consumes the next character:
    // a newline after it is a line continuation and is dropped, a digit 0 to 7 starts a
    // three-digit octal escape, and any other character stands for itself. For example, "\351"
    // gives 3*64 + 5*8 + 1 = 233.
    std::string out;
    EXPECT_GE(literal.size(), 2u);
    EXPECT_EQ(literal.front(), '(');
    EXPECT_EQ(literal.back(), ')');
    for (size_t i = 1; i + 1 < literal.size(); ++i) {
        const char c = literal[i];
        // Escaped parentheses are consumed with their backslash below, so any parenthesis seen
        // here was written bare.
        EXPECT_TRUE(c != '(' && c != ')') << "unescaped parenthesis at " << i;
        if (c != '\\') {
            out += c;
            continue;
        }
        const char n = literal[++i];
        if (n == '\n')
            continue;
        if (n >= '0' && n <= '7') {
            const int v = (n - '0') * 64 + (literal[i + 1] - '0') * 8 + (literal[i + 2] - '0');
            out += static_cast<char>(v);
            i += 2;
        } else {
            out += n;
        }
    }
    return out;
}

// Each expected line is the empty head, the escaped literal and the tail. A tab becomes octal 011
// (9), and 0xE9 becomes 351 (233). The empty text still gives the pair "()".
TEST(PsString, SpecialAndUnprintableCharactersAreEscaped)
{
    struct Case {
        const char* text;
        const char* want;
    } cases[] = {
        {"a(b", "(a\\(b) 1 2 lab"},
        {"C:\\dir", "(C:\\\\dir) 1 2 lab"},
        {"x)y", "(x\\)y) 1 2 lab"},
        {"tab\there", "(tab\\011here) 1 2 lab"},
        {"\xe9t\xe9", "(\\351t\\351) 1 2 lab"},
        {"", "() 1 2 lab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Declared before the capture, so the capture is destroyed first and puts psFile back
        // while this state object still exists.
        ScopedAppState state;
        PsCapture ps;
        psputstring("", c.text, " 1 2 lab");
        EXPECT_EQ(ps.lines(), std::vector<std::string>{c.want});
    }
}

TEST(PsString, LongTextsStayOnOneWholeLine)
{
    // Each group is '(', a backslash, byte 1 and a letter. Escaped, these take 2 + 2 + 4 + 1 = 9
    // characters, so the 90 groups make an 810-character literal.
    std::string text;
    for (int i = 0; i < 90; ++i)
        text += std::string("(\\\x01") + static_cast<char>('a' + i % 26);
    ScopedAppState state;
    PsCapture ps;
    const std::string head = "1 -1 scale -90 rotate ", tail = " show 90 rotate 1 -1 scale ";
    psputstring(head.c_str(), text.c_str(), tail.c_str());
    const std::vector<std::string> lines = ps.lines();
    ASSERT_EQ(lines.size(), 1u);
    const std::string& all = lines[0];
    // Checks that the test really writes more than the emitter's line buffer holds. Otherwise a
    // single-line result would prove nothing.
    ASSERT_GT(all.size(), sizeof AppState.psLine);
    ASSERT_EQ(all.compare(0, head.size(), head), 0);
    ASSERT_EQ(all.compare(all.size() - tail.size(), tail.size(), tail), 0);
    // Cutting off the head and the tail leaves only the literal, which must unescape back to all
    // 360 characters.
    EXPECT_EQ(unescape(all.substr(head.size(), all.size() - head.size() - tail.size())), text);
}

TEST(PsLines, FormattedLinesLongerThanTheBufferAreWrittenWhole)
{
    ScopedAppState state;
    PsCapture ps;
    const std::string word(300, 'x');
    psputformatted("%s %d", word.c_str(), 7);
    // Checks the five-column padding after the long line: 1 becomes four blanks and "1".
    psputformatted("%5d %5d lab", 1, 2);
    EXPECT_EQ(ps.lines(), (std::vector<std::string>{word + " 7", "    1     2 lab"}));
}

// With scale 10, zero offsets, factor 1 and origin 600, portrait maps (1, 2) to 600 + 10*1 = 610
// and 600 - 10*2 = 580. Landscape swaps the axes: 600 + 10*2 = 620 and 600 + 10*1 = 610.
TEST(PsMapping, PlotPointsTurnWithTheOrientation)
{
    ScopedAppState state;
    AppState.psScale = 10.0;
    AppState.psOffsetX = AppState.psOffsetY = 0.0;
    AppState.psFactor = 1.0;
    AppState.savedOriginX = AppState.savedOriginY = 600.0;
    const double u = 1.0, v = 2.0;
    PsCapture ps;
    AppState.outputPortrait = 1;
    psplotlineto(&u, &v);
    AppState.outputPortrait = 0;
    psplotmoveto(&u, &v);
    EXPECT_EQ(ps.lines(), (std::vector<std::string>{"  610   580 l", "  620   610 m"}));
}

TEST(PsGrey, CorrectionInterpolatesTheTable)
{
    ScopedAppState state;
    for (int k = 0; k <= 10; ++k)
        AppState.greyTable[k] = k / 10.0;
    PsCapture ps;
    AppState.greyCorrection = 1;
    pssetgray(0.25);
    // The test expects this value, beyond 1, to come out as 0.000.
    pssetgray(1.5);
    // Changing only the first entry shows that grey 0 is read from the table (0.125) rather than
    // passed through.
    AppState.greyTable[0] = 0.125;
    pssetgray(0.0);
    AppState.greyCorrection = 0;
    // With correction off, the value is written unchanged even though the table was edited.
    pssetgray(0.3);
    EXPECT_EQ(ps.lines(), (std::vector<std::string>{"0.250 g", "0.000 g", "0.125 g", "0.300 g"}));
}

TEST(PsLines, EachEmitterWritesItsOneLine)
{
    // The colour is set before the capture starts; pssetrgbcolor writes it with three decimals
    // under the abbreviation q, which the prolog defines as setrgbcolor.
    ScopedAppState state;
    AppState.currentRgb[0] = 1.0;
    AppState.currentRgb[1] = 0.5;
    AppState.currentRgb[2] = 0.0;
    const double width = 3.0;
    PsCapture ps;
    psnewpath();
    psclosepath();
    psgsave();
    psfill();
    psgrestore();
    psstroke();
    pssetlinewidth(&width);
    pssetrgbcolor();
    // Coordinates are written in five columns; 12345 fills its column exactly.
    psmoveto(-3, 12345);
    EXPECT_EQ(ps.lines(), (std::vector<std::string>{"n", "c", "v", "f", "r", "s", "  3.0 w",
                                                    " 1.000 0.500 0.000 q", "   -3 12345 m"}));
}

TEST(PsColour, PackedColourScalesEachComponent)
{
    ScopedAppState state;
    // Red sits in the low byte (255), green in the next (51), blue in the third (0).
    AppState.psColourWord = 255 + 256 * 51 + 65536 * 0;
    // Each byte is divided by 255 and multiplied by the argument: 255/255*0.5 = 0.5 and 51/255*0.5
    // = 0.1.
    setrgbfrompacked(0.5);
    EXPECT_DOUBLE_EQ(AppState.currentRgb[0], 0.5);
    EXPECT_DOUBLE_EQ(AppState.currentRgb[1], 0.1);
    EXPECT_DOUBLE_EQ(AppState.currentRgb[2], 0.0);
}

TEST(PsProlog, OrientationChangesOnlyTheBoxAndLabelLines)
{
    for (int portrait : {1, 0}) {
        SCOPED_TRACE(portrait);
        ScopedAppState state;
        AppState.psPortrait = portrait;
        PsCapture ps;
        psprolog();
        const std::vector<std::string> lines = ps.lines();
        // The 39 lines of the procedures, the Latin-1 font (two lines) and the fitted text
        // (two: the word cut and the fitting show).
        ASSERT_EQ(lines.size(), 43u);
        EXPECT_EQ(lines[0], "/atdict 20 dict def");
        EXPECT_EQ(lines[15], "0 0 1 4 index 4 index arc ");
        EXPECT_EQ(lines[30], "/q {setrgbcolor} bind def");
        EXPECT_EQ(lines[31], "/blab {2 index stringwidth pop 2 div newpath");
        EXPECT_EQ(lines[32], portrait ? "1 index 1 index add 3 index 6 index sub m"
                                      : "2 index 5 index add 2 index 2 index sub m");
        EXPECT_EQ(lines[35], portrait ? "1 index 1 index add 3 index 6 index add l"
                                      : "2 index 5 index add 2 index 2 index add l");
        EXPECT_EQ(lines[36], "closepath fill pop pop pop pop pop} bind def");
        EXPECT_EQ(lines[38],
                  portrait ? "sub exch moveto 1 -1 scale show 1 -1 scale} bind def"
                           : "sub moveto 1 -1 scale -90 rotate show 90 rotate 1 -1 scale} bind def");
    }
}

TEST(PsFrame, ClipsToTheFrameAndFillsTheBackgroundOnlyInColour)
{
    // The frame sizes 1199.6 and 1200.4 both round to 1200, so the clip square is 1200 on each
    // side.
    const std::vector<std::string> clip = {"1 setlinecap 1 setlinejoin", "n", "    0     0 m",
                                           " 1200     0 l", " 1200  1200 l", "    0  1200 l",
                                           "    0     0 l", "clip", "n"};
    struct Case {
        int monochrome;
        bool background;
        bool filled;
    } cases[] = {{0, true, true}, {0, false, false}, {1, true, false}};
    for (const Case& c : cases) {
        // The trace label is 0, 1 or 11: the monochrome flag in the tens and the background flag
        // in the units.
        SCOPED_TRACE(c.monochrome * 10 + c.background);
        ScopedAppState state;
        AppState.psMonochrome = c.monochrome;
        ModelData.backgroundColour[0] = 255;
        ModelData.backgroundColour[1] = 0;
        ModelData.backgroundColour[2] = 51;
        const double h = 1199.6, w = 1200.4;
        PsCapture ps;
        psbeginframe(&h, &w, c.background);
        std::vector<std::string> want = clip;
        // The fill is expected only in colour with a background asked for. The colour 255, 0, 51
        // is written as 1.000 0.000 0.200.
        if (c.filled)
            want.insert(want.end(), {"n", " clippath", " 1.000 0.000 0.200 q", "f"});
        EXPECT_EQ(ps.lines(), want);
        // Clears the background colour this case set in ModelData.
        for (int32_t& k : ModelData.backgroundColour)
            k = 0;
    }
}

// What Ghostscript's show saw for one "(text) room least fitshow": the text, its width in the
// unscaled font and the scale it was shown at. The program's prolog runs as written; show is
// replaced by a procedure that prints instead of drawing.
struct Shown {
    std::string text;
    double width = 0, scale = 0;
};
// Builds a Ghostscript program in this order: a replacement show that prints "SHOWN ", the text,
// "|", the string width and the current x scale relative to base; the portrait prolog; a 10-point
// Latin-1 font whose matrix entry becomes base; and the fitshow call. The text goes between the
// parentheses as it is, so it must hold no parenthesis or backslash. The function returns false
// when the file cannot be written, gs exits non-zero, or the marker or the two numbers are
// missing. Only the first show is read.
bool ghostscriptshow(const std::string& text, int room, double least, Shown* shown)
{
    TempDir dir;
    std::string program = "/show {(SHOWN ) print dup print (|) print dup stringwidth pop == "
                          "matrix currentmatrix 0 get base div ==} def\n";
    {
        ScopedAppState state;
        AppState.psPortrait = 1;
        PsCapture ps;
        psprolog();
        for (const std::string& l : ps.lines())
            program += l + "\n";
    }
    char call[64];
    std::snprintf(call, sizeof call, ") %d %.3f fitshow\n", room, least);
    program += "/Times-Roman-ISOLatin1 findfont 10 scalefont setfont\n"
               "/base matrix currentmatrix 0 get def\n(" +
               text + call;
    const std::string ps = dir.file("fit.ps"), out = dir.file("fit.txt");
    std::FILE* f = std::fopen(ps.c_str(), "w");
    if (f == nullptr)
        return false;
    std::fputs(program.c_str(), f);
    std::fclose(f);
    const std::string run = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage '" + ps + "' > '" +
                            out + "' 2>&1";
    if (std::system(run.c_str()) != 0)
        return false;
    std::ifstream in(out);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = all.find("SHOWN ");
    // When the marker is missing, at is npos and this find also returns npos, so the single check
    // below covers both cases.
    const size_t bar = all.find('|', at);
    if (at == std::string::npos || bar == std::string::npos)
        return false;
    // The 6 skips "SHOWN ", leaving the text up to the bar.
    shown->text = all.substr(at + 6, bar - at - 6);
    return std::sscanf(all.c_str() + bar + 1, "%lf %lf", &shown->width, &shown->scale) == 2;
}

// The printer's fitted text: a text that fits is shown as it is; a wider one shrinks to the
// room, but not below the least scale; beyond that the last words go (a label ending in a
// colon with its value, the blanks and commas before a cut with them), a single word loses
// characters; what is shown always fits the room.
TEST(PsFitShow, ShrinksToTheRoomButNotBelowTheLeastScale)
{
    if (std::system("gs -v > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "Ghostscript is not installed";
    const std::string legend =
        "IR: Species: AV.  Component: AV.  Width:  30.0 Max-int: 1.0e+00 Min-trans:  0.990";
    Shown whole;
    // A 10000-point room is far wider than the text, so it shows at scale 1; its width w is the
    // reference for the rooms below.
    ASSERT_TRUE(ghostscriptshow(legend, 10000, 0.7, &whole));
    EXPECT_EQ(whole.text, legend);
    EXPECT_NEAR(whole.scale, 1.0, 1e-6);
    const double w = whole.width;
    ASSERT_GT(w, 100.0);

    Shown shrunk; // 0.8 of the width: the whole text at 0.8
    // 0.8 of w is above the least scale 0.7, so the whole text is expected to shrink. The room is
    // truncated to an int, so the expected scale uses the truncated room.
    ASSERT_TRUE(ghostscriptshow(legend, static_cast<int>(0.8 * w), 0.7, &shrunk));
    EXPECT_EQ(shrunk.text, legend);
    EXPECT_NEAR(shrunk.scale, static_cast<int>(0.8 * w) / w, 1e-4);

    // Rooms narrower than the text at the least scale (0.7 of its width).
    for (const int room :
         {static_cast<int>(0.4 * w), static_cast<int>(0.55 * w), static_cast<int>(0.68 * w)}) {
        SCOPED_TRACE(room);
        Shown cut;
        ASSERT_TRUE(ghostscriptshow(legend, room, 0.7, &cut));
        EXPECT_NEAR(cut.scale, 0.7, 1e-6);
        EXPECT_LE(cut.width * cut.scale, room);
        ASSERT_FALSE(cut.text.empty());
        // The shown text must be a prefix of the legend. It must not end in a blank, comma or
        // colon, and the legend must continue with a blank, so the cut falls between words.
        EXPECT_EQ(legend.rfind(cut.text, 0), 0u) << cut.text;
        const char last = cut.text.back();
        EXPECT_TRUE(last != ' ' && last != ',' && last != ':') << cut.text;
        EXPECT_EQ(legend[cut.text.size()], ' ') << "cut inside a word: " << cut.text;
    }

    Shown word;
    // A single 26-letter word in a 40-point room is expected to lose characters rather than words.
    // Whatever remains must still be a prefix and must fit.
    ASSERT_TRUE(ghostscriptshow("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 40, 0.7, &word));
    EXPECT_FALSE(word.text.empty());
    EXPECT_EQ(std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ").rfind(word.text, 0), 0u);
    EXPECT_LE(word.width * word.scale, 40.0);
    EXPECT_LT(word.text.size(), 26u);
}

} // namespace
