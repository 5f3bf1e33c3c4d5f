// The atoms plot settings at their start-up values, the frame state of a 72-dpi screen and
// colour output, and no view rotation: the common ground of the plot tests and benchmark.
#pragma once

#include "base/appstate.h"
#include "base/modeldata.h"

#include <cstring>

// Writes fixed values straight into the global ModelData and AppState blocks, so every later test
// sees them until something restores them. All atom, bond and type counts are zeroed, so nothing
// is left to plot until a test adds it.
inline void plotsettings()
{
    ModelDataBlock& m = ModelData;
    m.atomRadius = 0.2;
    m.lineRim = 0.01;
    m.lineBond = 0.006;
    m.lineVector = 0.05;
    m.lineUnitCell = 0.01;
    m.atomPlotFraction = 0.9;
    m.atomPlotScale = 50.0;
    m.atomPlotTitle = 0;
    m.atomLabelMode = 0;
    m.secondaryAtomMode = 0;
    m.showUnitCell = 0;
    m.labelMaxChars = 6;
    m.labelBackground = 0;
    m.plotTitleEnabled = 1;
    m.bondItemBase = 1000000;
    m.symmetryOnly = 0;
    m.configModeCount[0] = 0;
    m.nrvsEnabled = 0;
    m.nrvsActiveAtomCount = 0;
    m.autoBondCount = m.manBondCount = 0;
    m.bondCoordCount = 0;
    m.totalAtomCount = m.primaryAtomCount = m.secondaryAtomCount = 0;
    m.atomTypeCount = 0;
    for (int i = 0; i < 3; ++i) {
        m.backgroundColour[i] = 180;
        m.useLattice[i] = 1;
        m.centreOfMass[i] = 0.0;
        for (int j = 0; j < 3; ++j)
            m.latticeVectors[i][j] = 0.0;
    }
    // Each memcpy copies the three ints of red, so vectorColour and unitCellColour must each hold
    // at least three ints.
    const int red[3] = {255, 0, 0};
    std::memcpy(m.vectorColour, red, sizeof red);
    std::memcpy(m.unitCellColour, red, sizeof red);
    m.atomFont.size = 10;
    std::strcpy(m.atomFont.faceName, "Times New Roman");
    for (int i = 0; i < 16; ++i) {
        // Grey levels fall from white in steps of 17: i = 0 gives 255 and i = 15 gives 0, so the
        // 16 entries span 0 to 255 exactly.
        const int level = (15 - i) * 17;
        // The level fills the three low bytes equally, so i = 1 gives 238 in each channel,
        // 0xEEEEEE.
        m.greyTable[i] = level | level << 8 | level << 16;
    }
    AppState.epsilon = 2e-7;
    AppState.outputMonochrome = 0;
    AppState.psMonochrome = 0;
    AppState.patternSeries = 0;
    AppState.outputDevice = 0;
    AppState.greyCorrection = 0;
    AppState.outputDpi = 72.0;
    AppState.psDpi = 300.0;
    AppState.psOffsetX = AppState.psOffsetY = 0.0;
    AppState.outputPortrait = AppState.psPortrait = 1;
    // The identity matrix, so no rotation is applied to the model.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            AppState.modelRotation[i][j] = i == j ? 1.0 : 0.0;
}
