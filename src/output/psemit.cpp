// PostScript line emitters: moves, lines, paths, colours, widths and strings, one line each.
#include "output/psemit.h"

#include "base/appstate.h"
#include "base/roundtoint.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kGreySteps = 10; // the correction table holds greys 0.0, 0.1, ... 1.0

void putword(const char* word)
{
    std::snprintf(AppState.psLine, sizeof AppState.psLine, "%s", word);
    psputline();
}

// The grey the printer is sent for a nominal grey, by linear interpolation in the table.
double correctedgrey(double grey)
{
    double lo = 0.0, hi = 0.0, base = 0.0;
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
    if (c == '\\' || c == '(' || c == ')')
        return std::string("\\") + static_cast<char>(c);
    if (c < 0x20 || c > 0x7e) {
        char octal[5];
        std::snprintf(octal, sizeof octal, "\\%03o", c);
        return octal;
    }
    return std::string(1, static_cast<char>(c));
}

} // namespace

void psputline()
{
    if (AppState.psFile == nullptr)
        return;
    std::fputs(AppState.psLine, AppState.psFile);
    std::fputc('\n', AppState.psFile);
}

void psmoveto(int x, int y)
{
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
    std::snprintf(AppState.psLine, sizeof AppState.psLine, "%5.1f w",
                  static_cast<double>(static_cast<float>(*width)));
    psputline();
}

void pssetgray(double grey)
{
    if (AppState.greyCorrection != 0)
        grey = correctedgrey(grey);
    std::snprintf(AppState.psLine, sizeof AppState.psLine, "%5.3f g",
                  static_cast<double>(static_cast<float>(grey)));
    psputline();
}

void pssetrgbcolor()
{
    auto single = [](double c) { return static_cast<double>(static_cast<float>(c)); };
    std::snprintf(AppState.psLine, sizeof AppState.psLine, "%6.3f%6.3f%6.3f q",
                  single(AppState.currentRgb[0]), single(AppState.currentRgb[1]),
                  single(AppState.currentRgb[2]));
    psputline();
}

void psplotpoint(double u, double v, int* x, int* y)
{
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
    std::string line = std::string(head) + "(";
    auto flush = [&line](bool continued) {
        if (continued)
            line += '\\';
        std::snprintf(AppState.psLine, sizeof AppState.psLine, "%s", line.c_str());
        psputline();
        line.clear();
    };
    for (const char* p = text; *p != '\0'; ++p) {
        const std::string unit = escapedchar(static_cast<unsigned char>(*p));
        if (line.size() + unit.size() + 1 > kPsLineLimit)
            flush(true);
        line += unit;
    }
    const std::string end = std::string(")") + tail;
    if (line.size() + end.size() > kPsLineLimit)
        flush(true);
    line += end;
    flush(false);
}
