// Fill patterns of black-and-white atoms: the table of 64 one-bit 8 x 8 patterns and the
// bitmaps made from it once per program run.
#pragma once

class wxBitmap;

constexpr int kFillPatternCount = 64; // 0-31 fine series, 32-63 coarse series
constexpr int kFillSeriesLength = 32; // AppState.patternSeries: 0 fine, 32 coarse
constexpr int kShadeCount = 16;       // AtomType.shade 0 white .. 15 black

// Byte r is row r (top first), bit k column k (least significant first); a set bit is paper
// (white), a clear bit ink (black).
extern const unsigned char fillPatterns[kFillPatternCount][8];

// 8 x 8 bitmaps of the patterns, white paper and black ink; null until built.
extern wxBitmap* patternBitmaps[kFillPatternCount];
extern int patternsBuilt;

class wxDC;

// Makes patternBitmaps unless they exist.
void buildfillpatterns();
// Deletes the bitmaps (at exit).
void freefillpatterns();

// Inks the clear dots of pattern p (built) inside the disc of the given diameter whose
// bounding square starts at (left, top); the pattern grid is fixed to the device origin.
void paintpatterndisc(wxDC& dc, int left, int top, int diameter, int p);

// The pattern of a shade within its series: 2 x (15 - shade), 30 taken as 31 (all paper);
// a shade outside 0..15 is clamped.
int fillpatternindex(int shade);
// The first pattern of the series AppState.patternSeries names (0 unless it is 32).
int fillpatternseries();
