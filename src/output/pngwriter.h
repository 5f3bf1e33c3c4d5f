// The PNG raster writer: a plot drawn band by band and streamed row by row into libpng, so
// that images larger than the memory budget can be written.
#pragma once

#include <string>

// Asks for a file ("Write a .PNG Raster File") and writes plot `which` (0 atoms, 1 spectra)
// into it as a PNG of width x height dots (rounded to whole pixels) at depth 1, 8, 16 or 24
// bits a pixel (a depth above 16 counts as 24). Every failure is reported.
void writepngfile(int which, double width, double height, int depth);

// The same into the file at path; true when the file was written. The band question and
// every failure are shown; the file is written through a temporary file beside it, so a
// cancelled or failed request leaves an existing file as it was.
bool writepngfileto(const std::string& path, int which, double width, double height, int depth);

// The library steps of one file, on AppState.auxFile. writepngheader sets up the stream and
// writes the chunks before the image data (IHDR by AppState.bitmapDepth, pHYs from
// AppState.rasterDotsPerUnit, PLTE, sBIT, the text chunks); writepngrows writes the rows of
// the current band (AppState.bandFirstRow to bandLastRow) from AppState.pngRowBuffer, which
// holds them packed for the depth, AppState.pngRowBytes apart; finishpng ends the image. Each
// returns false after a library error, with the library's structures released.
bool writepngheader(int width, int height);
bool writepngrows();
bool finishpng();

// PNG pixels per metre of a resolution in dots per inch (the factor is 39.3700887).
int pngpixelspermetre(double dotsPerInch);
