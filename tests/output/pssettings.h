// What the EPS and PostScript dialog tests share: the start-up settings of PostScript output
// (letter paper with margins 0.25 and 0.5 in., 300 dpi, a 4 x 4 in. frame at 0, 0 shown in
// inches, portrait, colour, to a file, no beeps) and the lines of a written file.
#pragma once

#include "base/appstate.h"

#include <fstream>
#include <string>
#include <vector>

// The lines of a text file, without their newlines; none when it cannot be read.
inline std::vector<std::string> filelines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

inline void pssettingsdefaults()
{
    AppState.buttonSize = {60, 20};
    AppState.wideButtonSize = {-1, 20};
    AppState.sizerBorder = 2;
    AppState.beepEnabled = 0;
    AppState.psDpi = 300.0;
    const double frame[4] = {4.0, 4.0, 0.0, 0.0}; // width, height, x offset, y offset
    for (int k = 0; k < 4; ++k)
        AppState.psFrame[k] = frame[k];
    AppState.frameUnits = 2;
    AppState.cmPerInch = 2.54;
    AppState.paperWidth = 8.5;
    AppState.paperHeight = 11.0;
    AppState.paperMarginX = 0.25;
    AppState.paperMarginY = 0.5;
    AppState.psDestination = 1;
    AppState.psOutputType = 1;
    AppState.psPortrait = 1;
    AppState.psMonochrome = 0;
    AppState.psNoBackground = 0;
    AppState.psBackgroundCheck = 0;
    AppState.greyCorrection = 0;
    AppState.settingsUnitFactor = 1.0;
    AppState.maxMemoryKB = 4000;
}
