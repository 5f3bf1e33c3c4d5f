// The PICT writers: a plot as a vector picture or as a banded bitmap picture, and a plot
// window's off-screen bitmap as a screen copy, each to a PICT file (512 zero bytes, then the
// picture) or to the clipboard (as a bitmap of the frame).
#pragma once

#include "platform/drawport.h"

#include <cstdint>
#include <string>
#include <vector>

#include <wx/image.h>

class wxBitmap;

// A finished picture: its PICT bytes for a file, its image for the clipboard (made only when
// the clipboard is the destination).
struct PictPicture {
    std::vector<uint8_t> bytes;
    wxImage image;
};

// The writers draw the plot through outputServices.plotBands (output/outputservices.h);
// with none installed they refuse.

// Text widths of vector pictures; null (the start) measures with the toolkit's fonts. The
// tests measure with the recording port.
void SetPictTextMeasure(DrawPort* measure);

// The PICT dialog's choices that last for the run (the settings file has no place for them):
// black and white, the plot's background in vector pictures, bitmap (1) or vector (0).
struct PictRunChoices {
    int monochrome = 0;
    int background = 1;
    int imageType = 0;
};
extern PictRunChoices pictChoices;

// Called by the PICT dialog with 0 before it writes and 1 after; nothing to do here.
void pictoutputhook(int phase);

// Bytes of zeros before the picture in a PICT file.
constexpr size_t kPictFileHeaderBytes = 512;

// Asks for the name of the PICT file ("Write a PICT File", AppState.lastDirectory,
// "untitled.pict"); 0 with the path, else "Failed to open file" and a non-zero status. The
// file itself is written whole by savepict.
int openpictfile(std::string& path);

// Puts the picture on the clipboard (toClipboard not 0) or into the file at path (through a
// temporary file and a rename). 0 when done; a failed file write is reported ("WritePict
// failed", with the reason) and gives its error number; a refused clipboard is reported and
// gives -1.
int savepict(const PictPicture& picture, const std::string& path, int toClipboard);

// Vector picture of plot `which`, width x height dots, to AppState.pictDestination's place
// when toClipboard is 0 asks for the file first.
void writemetafile(int which, int toClipboard, double width, double height);
// The same into the file at path; true when the file was written.
bool writemetafileto(int which, const std::string& path, double width, double height);

// Bitmap picture of plot `which` drawn in bands of `depth` bits (1 when
// AppState.outputMonochrome, whatever depth says; the bands are planned for `depth`).
void writebitmappict(int which, int toClipboard, int imageType, float width, float height,
                     int depth);
bool writebitmappictto(int which, const std::string& path, float width, float height, int depth);

// The window's off-screen bitmap as one 32-bit picture.
void savescreenpict(int toClipboard, wxBitmap* bitmap);
bool savescreenpictto(const std::string& path, wxBitmap* bitmap);

// The picture writers' entry for "Save Graphics Window" (the window is not used).
class wxWindow;
void savescreenpictfor(wxWindow* window, int destination, wxBitmap* bitmap);

// The plot windows' Save Screen: runs outputServices.saveScreen (output/outputservices.h);
// with none installed the command says it is not available.
void savescreen(wxWindow* window, wxBitmap* bitmap);
