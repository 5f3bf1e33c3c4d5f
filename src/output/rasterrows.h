// Pixel rows of the bitmap writers: a band is drawn in 8-bit red, green, blue and its rows are
// then packed into the layout of the image's depth.
#pragma once

#include <cstdint>

// Bytes of one packed row of width pixels at depth 1, 8, 16 or 32 bits.
int packedrowbytes(int depth, int width);

// Packs width pixels of red, green, blue bytes into one row of the depth:
//  1: one bit a pixel, first pixel in the high bit, 1 = black (a pixel below half intensity);
//  8: one byte a pixel, the index of the nearest colour of rasterpalette (3 bits red, 3 green,
//     2 blue);
// 16: two bytes a pixel, big-endian 1-5-5-5 (unused bit, then 5 bits each of red, green, blue);
// 32: four bytes a pixel, a zero filler byte, then red, green, blue.
// out holds packedrowbytes(depth, width) bytes.
void packrow(int depth, const unsigned char* rgb, int width, unsigned char* out);

// The 256 colours of 8-bit images (red, green, blue bytes each), in index order.
void rasterpalette(unsigned char (&palette)[256][3]);
