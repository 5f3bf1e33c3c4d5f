// PostScript line emitters of the plots: each writes one line of the program's PostScript
// vocabulary (one-letter procedures of its prolog) into AppState.psFile through AppState.psLine.
//
// Coordinates are whole dots with y growing downwards and (0, 0) at the frame's top-left
// corner. Lines are as long as their content: a line that does not fit AppState.psLine is
// built in a growing buffer and written whole, never cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Points in an inch: PostScript's unit, and that of page rectangles and font sizes.
constexpr double kPointsPerInch = 72.0;

// Writes AppState.psLine and a newline to AppState.psFile; nothing while no file is open.
void psputline();
// Writes one line of any length and a newline; nothing while no file is open.
void psputline(const std::string& line);
// Formats one line printf-style into a buffer that grows to fit, then writes it.
void psputformatted(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

void psmoveto(int x, int y);              // "%5d %5d m"
void pslineto(int x, int y);              // "%5d %5d l"
void psnewpath();                         // "n"
void psclosepath();                       // "c"
void psstroke();                          // "s"
void psfill();                            // "f"
void psgsave();                           // "v"
void psgrestore();                        // "r"
void pssetlinewidth(const double* width); // "%5.1f w", dots
// "%5.3f g" with grey 0 black .. 1 white, mapped through AppState.greyTable when
// AppState.greyCorrection is set.
void pssetgray(double grey);
// "%6.3f%6.3f%6.3f q" with AppState.currentRgb.
void pssetrgbcolor();

// Plot coordinates (Angstrom) to dots through AppState.psOffsetX/Y, psScale, psFactor and
// savedOriginX/Y, portrait or landscape by AppState.outputPortrait.
void psplotpoint(double u, double v, int* x, int* y);
void psplotmoveto(const double* u, const double* v);
void psplotlineto(const double* u, const double* v);

// Writes head, the text as a PostScript string "(...)" and tail as one line: "\", "(" and ")"
// are escaped and bytes outside the printable ASCII range written as "\ooo", so no text can
// end the string early or add PostScript of its own.
void psputstring(const char* head, const char* text, const char* tail);

// AppState.currentRgb from the packed colour AppState.psColourWord (red in bits 0-7, green
// 8-15, blue 16-23), each component times factor / 255.
void setrgbfrompacked(double factor);

// The font of every text on a page: Times-Roman re-encoded by the prolog for ISO Latin-1, the
// character set of the plots' texts (output/latin1text.h).
extern const char* const kPsTextFont;

// The procedure definitions and the text font every page's drawing uses, for
// AppState.psPortrait's orientation.
void psprolog();

// Round line ends and joins, clipping to the frame of width x height dots and, when
// background is set and the output is in colour, the frame filled with the plot's background
// colour: rgb (red, green, blue, 0-255), or the atoms plot's (ModelData.backgroundColour) when
// null.
void psbeginframe(const double* height, const double* width, bool background,
                  const int32_t* rgb = nullptr);
