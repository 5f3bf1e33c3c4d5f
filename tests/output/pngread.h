// Reading written PNG files back in the tests: the independent Python reader
// (tests/output/pngread.py, zlib and struct only) and pngcheck when it is installed; and the
// raster settings the tests start from.
#pragma once

#include "base/appstate.h"
#include "support/pytool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

// The reader's "key value" lines; keys of text chunks are "text <keyword>".
inline std::map<std::string, std::string> readpng(const std::string& path)
{
    std::map<std::string, std::string> facts;
    std::string all;
    const int code = runscript(sourcefile("tests/output/pngread.py"), {path}, all);
    std::istringstream lines(all);
    for (std::string s; std::getline(lines, s);) {
        if (s.rfind("text ", 0) == 0) {
            const size_t eq = s.find('=');
            facts[s.substr(0, eq)] = eq == std::string::npos ? "" : s.substr(eq + 1);
            continue;
        }
        const size_t space = s.find(' ');
        facts[s.substr(0, space)] = space == std::string::npos ? "" : s.substr(space + 1);
    }
    EXPECT_EQ(code, 0) << "reader: " << all;
    return facts;
}

inline bool havepngcheck()
{
    return std::system("command -v pngcheck >/dev/null 2>&1") == 0;
}

// pngcheck passes the file (true when pngcheck is not installed).
inline bool pngcheckpasses(const std::string& path)
{
    if (!havepngcheck())
        return true;
    const std::string check = "pngcheck -q " + shellword(path) + " >/dev/null 2>&1";
    return std::system(check.c_str()) == 0;
}

// The raster settings as the program starts with them (a stored pixel size of 2, a 3 x 3 inch
// frame at 96 dots per inch, 4000 KB), the file dialogs opening in folder.
inline void startrastersettings(const std::string& folder)
{
    AppStateBlock& A = AppState;
    A.bitmapDepth = 2;
    A.frameUnits = 2;
    A.rasterFrameWidth = A.rasterFrameHeight = 3.0;
    A.rasterDotsPerUnit = 96.0;
    A.cmPerInch = 2.54;
    A.maxMemoryKB = 4000;
    A.versionTitle = "KELNARO V2.3 ";
    A.lastDirectory = folder;
}
