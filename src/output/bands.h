// The band plan of the bitmap writers: an image of any size is drawn a horizontal band at a
// time into one band bitmap that fits a memory budget. Here is the arithmetic (budget, band
// height, allocation retries with their messages, the walk down the image); it needs no
// display, the drawing into the band is in rasterbands.h.
#pragma once

#include <cstdint>
#include <functional>

// The bands of one image.
struct BandPlan {
    int width = 0;     // W: pixels per row
    int height = 0;    // H: rows; the last row is H - 1
    int depth = 0;     // bits per pixel the budget is reckoned in (1, 8, 16 or 32)
    int rowBytes = 0;  // bytes of one row at that depth, rounded up; at least 1
    int firstRows = 0; // R0: band height the budget allows, at least 1, at most H
    int rows = 0;      // R: band height of the allocated band bitmap (0 before allocation)

    // Number of bands: (H - 1) / R + 1.
    int bands() const { return rows > 0 ? (height - 1) / rows + 1 : 0; }
};

// Pixels of a frame side given in dots: the integer part of dots + 0.5 (0 for no dots).
int bandimagesize(double dots);
// Budget in bytes: maxMemoryKB x 1024 when that is above 0, otherwise four fifths of the
// largest block the system can give (freeBytes), truncated.
int64_t bandbudgetbytes(int maxMemoryKB, int freeBytes);
// The same with the system's answer (TempMaxMem).
int64_t bandbudgetbytes(int maxMemoryKB);
// Bytes of a row of width pixels at depth bits, rounded up to whole bytes.
int bandrowbytes(int depth, int width);
// Rows that fit the budget, between 1 and height.
int bandrowsfor(int64_t budgetBytes, int rowBytes, int height);

// Plans an image of width x height dots at depth bits with the budget of maxMemoryKB
// (AppState.maxMemoryKB). A frame that gives no pixel across or down is refused with a message
// ("Error") and false.
bool planbands(double width, double height, int depth, int maxMemoryKB, BandPlan& plan);

// Tries to make a band bitmap of width x rows pixels; true when it was made.
using BandAllocator = std::function<bool(int width, int rows)>;

// Allocates the band bitmap: first R0 rows, then after each failure the memory message and
// R0 / 2, R0 / 3, ... rows, until one fits (plan.rows is set, true) or the height falls below 2
// ("Less than two rows in band - process aborted", false).
bool allocateband(BandPlan& plan, const BandAllocator& tryAllocate);

// With more than one band asks "Writing raster file - will use %d bands" (OK, Cancel); true
// when the writing goes on (always for one band).
bool confirmbands(const BandPlan& plan);

// Called for each band with its first and last image row (inclusive); false stops the walk.
using BandVisitor = std::function<bool(int firstRow, int lastRow)>;

// Walks the bands top to bottom, keeping AppState.bandFirstRow and AppState.bandLastRow on the
// current band while the visitor runs. True when every band was visited and accepted.
bool walkbands(const BandPlan& plan, const BandVisitor& visit);
