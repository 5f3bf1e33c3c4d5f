// PostScript line emitters: moves, lines, paths, colours, widths and strings, one line each.
#include "output/psemit.h"

#include "base/appstate.h"
#include "base/colours.h"
#include "base/modeldata.h"
#include "base/roundtoint.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// correctedgrey reads entries k - 1 and k for k up to this count, so AppState.greyTable must hold
// kGreySteps + 1 values.
constexpr int kGreySteps = 10; // the correction table holds greys 0.0, 0.1, ... 1.0

// The word goes through AppState.psLine like every other emitted line, so the shared buffer holds
// it afterwards.
void putword(const char* word)
{
    std::snprintf(AppState.psLine, sizeof AppState.psLine, "%s", word);
    psputline();
}

// The grey the printer is sent for a nominal grey, by linear interpolation in the table.
double correctedgrey(double grey)
{
    double lo = 0.0, hi = 0.0, base = 0.0;
    // The first step whose upper end t reaches the grey picks the pair: for 0.25, k = 3 gives lo =
    // table[2], hi = table[3] and base 0.2, and the result is lo + (hi - lo) * 0.5. A grey of 0
    // takes k = 1 and returns table[0].
    for (int k = 1; k <= kGreySteps; ++k) {
        const double t = k / 10.0;
        if (t >= grey) {
            lo = AppState.greyTable[k - 1];
            hi = AppState.greyTable[k];
            base = t - 0.1;
            break;
        }
    }
    return (hi - lo) * (grey - base) / 0.1 + lo;
}

// One character of a PostScript string as written between its parentheses.
std::string escapedchar(unsigned char c)
{
    // Backslash and both parentheses are escaped because unescaped they would end, nest or escape
    // inside the PostScript string.
    if (c == '\\' || c == '(' || c == ')')
        return std::string("\\") + static_cast<char>(c);
    // Control and non-ASCII bytes become a backslash and three octal digits, e.g. 0xE9 gives
    // "\351"; five chars hold that and the terminator, since 255 needs only three digits.
    if (c < 0x20 || c > 0x7e) {
        char octal[5];
        std::snprintf(octal, sizeof octal, "\\%03o", c);
        return octal;
    }
    return std::string(1, static_cast<char>(c));
}

} // namespace

// The font name defined by psprolog through latin1font, so text lines may select it only after the
// prolog has been written.
const char* const kPsTextFont = "Times-Roman-ISOLatin1";

void psputline()
{
    // Without an open file every emitter still fills AppState.psLine but writes nothing.
    if (AppState.psFile == nullptr)
        return;
    std::fputs(AppState.psLine, AppState.psFile);
    std::fputc('\n', AppState.psFile);
}

void psputline(const std::string& line)
{
    if (AppState.psFile == nullptr)
        return;
    // Written by size, so the length is not bounded by AppState.psLine.
    std::fwrite(line.data(), 1, line.size(), AppState.psFile);
    std::fputc('\n', AppState.psFile);
}

void psputformatted(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    // A va_list is used up by the first vsnprintf, so a copy is kept for the second pass that a
    // long line needs.
    va_copy(again, args);
    const int n = std::vsnprintf(AppState.psLine, sizeof AppState.psLine, format, args);
    va_end(args);
    // A formatting error writes nothing at all.
    if (n < 0) {
        va_end(again);
        return;
    }
    if (static_cast<size_t>(n) < sizeof AppState.psLine) {
        va_end(again);
        psputline();
        return;
    }
    // The first pass left only a cut prefix in AppState.psLine; n is the full length, so a buffer
    // of n + 1 bytes takes the whole line, which goes out through the string overload.
    std::vector<char> wide(static_cast<size_t>(n) + 1);
    std::vsnprintf(wide.data(), wide.size(), format, again);
    va_end(again);
    psputline(std::string(wide.data(), static_cast<size_t>(n)));
}

void psmoveto(int x, int y)
{
    // Each number is padded to five columns but never cut: psmoveto(12, 340) gives "   12   340
    // m", and -12345 takes six columns.
    std::snprintf(AppState.psLine, sizeof AppState.psLine, "%5d %5d m", x, y);
    psputline();
}

void pslineto(int x, int y)
{
    std::snprintf(AppState.psLine, sizeof AppState.psLine, "%5d %5d l", x, y);
    psputline();
}

void psnewpath()
{
    putword("n");
}

void psclosepath()
{
    putword("c");
}

void psstroke()
{
    putword("s");
}

void psfill()
{
    putword("f");
}

void psgsave()
{
    putword("v");
}

void psgrestore()
{
    putword("r");
}

void pssetlinewidth(const double* width)
{
    // The width is rounded to single precision before printing; 1.5 prints as "  1.5 w".
    std::snprintf(AppState.psLine, sizeof AppState.psLine, "%5.1f w",
                  static_cast<double>(static_cast<float>(*width)));
    psputline();
}

void pssetgray(double grey)
{
    // Correction happens before formatting, so the grey written is the table's value, e.g. a
    // nominal 0.5 maps to interpolated table entries 5 and 6.
    if (AppState.greyCorrection != 0)
        grey = correctedgrey(grey);
    std::snprintf(AppState.psLine, sizeof AppState.psLine, "%5.3f g",
                  static_cast<double>(static_cast<float>(grey)));
    psputline();
}

void pssetrgbcolor()
{
    auto single = [](double c) { return static_cast<double>(static_cast<float>(c)); };
    // The three fields have no separator of their own: for components in 0..1 each takes five
    // characters in a six-wide field, so (1, 0.5, 0) gives " 1.000 0.500 0.000 q".
    std::snprintf(AppState.psLine, sizeof AppState.psLine, "%6.3f%6.3f%6.3f q",
                  single(AppState.currentRgb[0]), single(AppState.currentRgb[1]),
                  single(AppState.currentRgb[2]));
    psputline();
}

void psplotpoint(double u, double v, int* x, int* y)
{
    // The offset is added before scaling. In portrait only the x term takes psFactor and a larger
    // v moves up the page (y grows downwards); landscape swaps the axes. Portrait with offsets 0,
    // scale 2, factor 1, origin (100, 500) and (u, v) = (10, 20) gives (120, 460).
    const double pu = (u + AppState.psOffsetX) * AppState.psScale;
    const double pv = (v + AppState.psOffsetY) * AppState.psScale;
    if (AppState.outputPortrait != 0) {
        *x = roundtoint(AppState.savedOriginX + AppState.psFactor * pu);
        *y = roundtoint(AppState.savedOriginY - pv);
    } else {
        *x = roundtoint(AppState.savedOriginX + AppState.psFactor * pv);
        *y = roundtoint(AppState.savedOriginY + pu);
    }
}

void psplotmoveto(const double* u, const double* v)
{
    int x = 0, y = 0;
    psplotpoint(*u, *v, &x, &y);
    psmoveto(x, y);
}

void psplotlineto(const double* u, const double* v)
{
    int x = 0, y = 0;
    psplotpoint(*u, *v, &x, &y);
    pslineto(x, y);
}

void psputstring(const char* head, const char* text, const char* tail)
{
    // Built as a std::string so a long text is never cut by AppState.psLine; head and tail carry
    // their own spaces, and text "a(b" becomes "(a\(b)".
    std::string line = std::string(head) + "(";
    for (const char* p = text; *p != '\0'; ++p)
        line += escapedchar(static_cast<unsigned char>(*p));
    line += ")";
    line += tail;
    psputline(line);
}

void setrgbfrompacked(double factor)
{
    // With factor 1.0 a component of 255 becomes 1.0 and 128 about 0.502.
    for (int k = 0; k < 3; ++k)
        AppState.currentRgb[k] = rgbpart(AppState.psColourWord, k) * factor / 255.0;
}

void psprolog()
{
    static const char* const head[] = {
        "/atdict 20 dict def",
        "atdict /mtrx matrix put",
        "atdict begin",
        "/mtrx2 [ 0 0 0 0 0 0 ] def",
        "/e {",
        "/psmat mtrx currentmatrix def",
        "5 index 5 index translate",
        "mtrx2 0 5 index neg put",
        "mtrx2 1 4 index put",
        "mtrx2 2 4 index neg put",
        "mtrx2 3 5 index neg put",
        "mtrx2 4 0 put",
        "mtrx2 5 0 put",
        "mtrx2 concat",
        "7 index 7 index scale",
        "0 0 1 4 index 4 index arc ",
        "8 { pop } repeat",
        "psmat setmatrix } bind def",
        "/g {setgray} bind def",
        "/m {moveto} bind def",
        "/l {lineto} bind def",
        "/n {newpath} bind def",
        "/c {closepath} bind def",
        "/r {grestore} bind def",
        "/v {gsave} bind def",
        "/s {stroke} bind def",
        "/d {setdash} bind def",
        "/w {setlinewidth} bind def",
        "/f {fill} bind def",
        "/a {arc} bind def",
        "/q {setrgbcolor} bind def",
        "/blab {2 index stringwidth pop 2 div newpath",
    };
    static const char* const boxPortrait[] = {
        "1 index 1 index add 3 index 6 index sub m",
        "1 index 1 index sub 3 index 6 index sub l",
        "1 index 1 index sub 3 index 6 index add l",
        "1 index 1 index add 3 index 6 index add l",
    };
    static const char* const boxLandscape[] = {
        "2 index 5 index add 2 index 2 index sub m",
        "2 index 5 index sub 2 index 2 index sub l",
        "2 index 5 index sub 2 index 2 index add l",
        "2 index 5 index add 2 index 2 index add l",
    };
    const bool portrait = AppState.psPortrait != 0;
    for (const char* line : head)
        psputline(line);
    // The blab procedure is opened at the end of head and closed by the next line, so the
    // orientation's four box corners must come exactly between them.
    for (const char* line : portrait ? boxPortrait : boxLandscape)
        psputline(line);
    psputline("closepath fill pop pop pop pop pop} bind def");
    psputline("/lab {2 index stringwidth pop 2 div");
    // lab is likewise finished by orientation; the landscape form turns the text by -90 degrees
    // around show and turns it back.
    psputline(portrait ? "sub exch moveto 1 -1 scale show 1 -1 scale} bind def"
                       : "sub moveto 1 -1 scale -90 rotate show 90 rotate 1 -1 scale} bind def");
    // A font's standard encoding has no letters with accents: the copy takes Latin-1's, but
    // with the hyphen at 45 where ISOLatin1Encoding has the wider minus sign.
    psputline("/latin1font {findfont dup length dict begin {1 index /FID ne {def} {pop pop} "
              "ifelse} forall /Encoding ISOLatin1Encoding 256 array copy dup 45 /hyphen put "
              "def currentdict end definefont pop} bind def");
    // latin1font must already be defined, so this line has to follow its definition.
    psputline(std::string("/") + kPsTextFont + " /Times-Roman latin1font");
    // (text) lastcut (shorter): the text without its last word (with the blanks and commas
    // before it, and a label ending in a colon whose value went), or without its last
    // character when it is one word.
    psputline("/lastcut {dup length /n exch def n 1 sub -1 1 {2 copy get 32 eq {0 exch "
              "getinterval exit} {pop} ifelse} for dup length n eq {0 n 1 sub getinterval} if "
              "{dup length 0 eq {exit} if dup dup length 1 sub get dup 32 eq exch 44 eq or {0 1 "
              "index length 1 sub getinterval} {exit} ifelse} loop dup length 0 gt {dup dup "
              "length 1 sub get 58 eq {lastcut} if} if} bind def");
    // (text) room least fitshow: shows the text, in a font scaled down to fit the room when
    // wider, but not below the scale least; at that scale the words that do not fit are left
    // out.
    psputline("/fitshow {5 dict begin /least exch def /room exch def /t exch def t stringwidth "
              "pop room gt {room t stringwidth pop div least max /f exch def {t stringwidth pop f "
              "mul room le {exit} if /t t lastcut def} loop gsave f f scale t show grestore} {t "
              "show} ifelse end} bind def");
}

void psbeginframe(const double* height, const double* width, bool background, const int32_t* rgb)
{
    const int w = roundtoint(*width);
    const int h = roundtoint(*height);
    // The rectangle path is followed by clip, then newpath, since clip leaves the path in place
    // and the next stroke or fill would otherwise use it.
    putword("1 setlinecap 1 setlinejoin");
    psnewpath();
    psmoveto(0, 0);
    pslineto(w, 0);
    pslineto(w, h);
    pslineto(0, h);
    pslineto(0, 0);
    putword("clip");
    psnewpath();
    // Monochrome output never gets a background. A fill leaves AppState.psColourWord and
    // currentRgb at the background colour, so callers set their own colour before drawing.
    if (AppState.psMonochrome == 0 && background) {
        psnewpath();
        putword(" clippath");
        const int32_t* c = rgb != nullptr ? rgb : ModelData.backgroundColour;
        AppState.psColourWord = packrgb(c[0], c[1], c[2]);
        setrgbfrompacked(1.0);
        pssetrgbcolor();
        psfill();
    }
}
