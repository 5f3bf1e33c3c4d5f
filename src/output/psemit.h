// PostScript line emitters of the plots: each writes one line of the program's PostScript
// vocabulary (one-letter procedures of its prolog) into AppState.psFile through AppState.psLine.
//
// Coordinates are whole dots with y growing downwards and (0, 0) at the frame's top-left
// corner. Every emitted line holds at most kPsLineLimit characters before its newline.
#pragma once

#include <cstddef>

// Characters of one PostScript line (AppState.psLine holds them and a terminator).
constexpr size_t kPsLineLimit = 127;

// Writes AppState.psLine and a newline to AppState.psFile; nothing while no file is open.
void psputline();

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

// Writes head, the text as a PostScript string "(...)" and tail: "\", "(" and ")" are
// escaped and bytes outside the printable ASCII range written as "\ooo". A string too long
// for one line goes on across lines with "\" line continuations, which PostScript drops.
void psputstring(const char* head, const char* text, const char* tail);
