// The program's stored button images and its cursors.
#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>

// Image numbers of the six step-rotation buttons of the atoms window's dialog bar.
constexpr int kImageTurnClockwise = 11;
constexpr int kImageTurnAnticlockwise = 12;
constexpr int kImageArrowUp = 13;
constexpr int kImageArrowDown = 14;
constexpr int kImageArrowLeft = 15;
constexpr int kImageArrowRight = 16;

// The bitmap of stored image n; the toolkit's null bitmap for a number without an image.
wxBitmap BitmapFromXpm(int n);

// Fills the cursor fields of AppState: the stock arrow and cross cursors and the two custom
// rotation cursors (16 x 16, hot spot (8, 8)). Once at start-up.
void CreateAppCursors();
// The image custom cursor n (1 or 2) is made from, with its hot spot as image options.
wxImage CustomCursorImage(int n);
// Deletes the two custom cursors; at exit.
void DeleteAppCursors();
