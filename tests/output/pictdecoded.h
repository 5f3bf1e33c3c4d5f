// The PICT files the program writes, read back by the decoder script written from the public
// format description (pictdecode.py): its item lines and the painted canvas of the bitmaps.
#pragma once

#include "output/outputservices.h"
#include "support/services.h"
#include "output/pictwrite.h"
#include "support/pytool.h"
#include "support/recorder.h"

#include <wx/clipbrd.h>

#include <wx/image.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

struct DecodedPict {
    int status = -1;                // 0 when the decoder read the whole file
    std::vector<std::string> lines; // "frame 0 0 200 300", "line ...", ..., "end"
    wxImage canvas;                 // the bitmap opcodes painted on white
};

inline DecodedPict decodepict(const std::string& path)
{
    DecodedPict d;
    const std::string canvas = path + ".ppm";
    std::string listing;
    d.status = runscript(sourcefile("tests/output/pictdecode.py"), {path, canvas}, listing);
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);)
        d.lines.push_back(line);
    const std::string ppm = readfile(canvas);
    int w = 0, h = 0, n = 0;
    if (std::sscanf(ppm.c_str(), "P6 %d %d 255%n", &w, &h, &n) == 2 && w > 0 && h > 0 &&
        ppm.size() == static_cast<size_t>(n) + 1 + 3u * w * h) {
        d.canvas.Create(w, h, false);
        std::copy(ppm.begin() + n + 1, ppm.end(), d.canvas.GetData());
    }
    return d;
}

// The decoded lines that start with one of the words.
inline std::vector<std::string> decodedof(const DecodedPict& d,
                                          const std::vector<std::string>& words)
{
    std::vector<std::string> out;
    for (const std::string& line : d.lines)
        for (const std::string& w : words)
            if (line.compare(0, w.size() + 1, w + " ") == 0)
                out.push_back(line);
    return out;
}

// Pixels that differ between two images of one size (all of them when the sizes differ).
inline long differentpixels(const wxImage& a, const wxImage& b)
{
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize())
        return -1;
    long n = 0;
    const unsigned char *p = a.GetData(), *q = b.GetData();
    for (long i = 0; i < static_cast<long>(a.GetWidth()) * a.GetHeight(); ++i)
        if (p[3 * i] != q[3 * i] || p[3 * i + 1] != q[3 * i + 1] || p[3 * i + 2] != q[3 * i + 2])
            ++n;
    return n;
}

// Runs a plot window's Save Screen command with the Save Graphics Window dialog replaced by a
// screen copy into the file at path; returns the window the dialog was given.
inline wxWindow* savescreeninto(const std::string& path, const std::function<void()>& command)
{
    static std::string target;
    static wxWindow* given;
    target = path;
    given = nullptr;
    ScopedService copy(outputServices.saveScreen, [](wxWindow* window, wxBitmap* bitmap) {
        given = window;
        savescreenpictto(target, bitmap);
    });
    command();
    return given;
}

// The bitmap on the clipboard as an image (not IsOk when it holds none).
inline wxImage clipboardimage()
{
    wxBitmapDataObject data;
    if (!wxTheClipboard->Open())
        return wxImage();
    const bool got = wxTheClipboard->GetData(data);
    wxTheClipboard->Close();
    return got ? data.GetBitmap().ConvertToImage() : wxImage();
}
