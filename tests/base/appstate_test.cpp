// Start values of the program-state block: construction, then appdefaults. Later start-up
// steps (the application's OnInit, the program and start-up defaults) have their own tests.
#include "base/appstate.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// True when every byte of a plain value is zero (numbers 0, pointers null, texts empty).
template <class T>
bool zerobytes(const T& value)
{
    // Comparing raw bytes only means something for trivially copyable types, so this stops the
    // check from compiling for std::string members; those are tested with empty() instead. Padding
    // bytes are compared too, and a -0.0 counts as not zero because its sign bit is set.
    static_assert(std::is_trivially_copyable<T>::value, "plain values only");
    unsigned char zero[sizeof(T)] = {};
    return std::memcmp(&value, zero, sizeof(T)) == 0;
}

// The block as the program has it after construction and appdefaults.
void startvalues()
{
    // Assigning a value-initialised block resets every member first, so each test sees
    // construction plus appdefaults and nothing left over from an earlier test.
    AppState = AppStateBlock{};
    appdefaults();
}

} // namespace

TEST(AppDefaults, ImportCodeTableWithPaddedSlots)
{
    // Declared before the block is reset or changed, as in every test here that touches AppState.
    ScopedAppState keep;
    startvalues();
    // One row per import code: column 0 is the format name and column 1 the extension. More rows
    // than kImportCodeCount would not compile. The extensions are not unique (".inp" and ".ret"
    // each appear twice), so an extension alone cannot pick a single code.
    const char* const rows[kImportCodeCount][2] = {
        {"FreeForm (.INP)", ".inp"}, {"CCDC FDAT", ".fdt"},      {"SHELX-93", ".ins"},
        {"CIF", ".cif"},             {"DBWS", ".dbw"},           {"LHPM", ".lhp"},
        {"ICSD-RETRIEVE", ".ret"},   {"ICSD-CAN/SND", ".cry"},   {"ICSD-Original", ".ret"},
        {"ORTEP", ".ort"},           {"XTLVIEW", ".xtl"},        {"RIETAN", ".xyz"},
        {"GSAS", ".exp"},            {"Am Mineral", ".amc"},     {"FULLPROF", ".pcr"},
        {"PDB", ".pdb"},             {"MERIX", ".str"},          {"KELNARO (.MOT)", ".mot"},
        {"KELNARO (.KNR)", ".knr"},  {"ICSD-FINDIT", ".fnd"},    {"Holm ATOMS", ".inp"},
        {"WIEN2K", ".stw"},          {"IZA (zeolites)", ".iza"}, {"GAUSSIAN .FCHK", ".fch"},
        {"GAUSSIAN .LOG", ".log"},   {"ADF .ADF", ".adf"},
    };
    // Code order matters: row k of the table must sit in slot k of both arrays.
    for (int code = 0; code < kImportCodeCount; ++code) {
        SCOPED_TRACE("import code " + std::to_string(code));
        // Text equality alone would pass a slot that held stray bytes after its terminator, so the
        // loops below check the rest of each slot.
        EXPECT_STREQ(AppState.importFormatNames[code], rows[code][0]);
        EXPECT_STREQ(AppState.importExtensions[code], rows[code][1]);
        // The rest of each slot holds terminators.
        for (size_t i = std::strlen(rows[code][0]); i < sizeof AppState.importFormatNames[code]; ++i)
            EXPECT_EQ(AppState.importFormatNames[code][i], '\0') << "name byte " << i;
        // The loop starts at the terminator and runs to the end of the slot. For example, "CIF" in
        // a 16-byte name slot requires bytes 3 through 15 to be '\0'.
        for (size_t i = std::strlen(rows[code][1]); i < sizeof AppState.importExtensions[code]; ++i)
            EXPECT_EQ(AppState.importExtensions[code][i], '\0') << "extension byte " << i;
    }
}

// Exact EXPECT_EQ is used on doubles on purpose, so that any change to a literal is caught rather
// than being absorbed by a tolerance.
TEST(AppDefaults, ConstantsAsTheFilesWereMadeWith)
{
    ScopedAppState keep;
    startvalues();
    EXPECT_EQ(AppState.beepEnabled, 1);
    EXPECT_EQ(AppState.epsilon, 0.0005);
    EXPECT_EQ(AppState.sqrt2, 1.414213562);
    // 3.1415927 / 180 = 0.01745329277777778, so the degree factor follows the seven-decimal pi.
    // The full-precision pi / 180 differs from it, which the next line asserts.
    EXPECT_EQ(AppState.degToRad, 0.01745329277777778); // not pi / 180
    EXPECT_NE(AppState.degToRad, 3.14159265358979323846 / 180);
    EXPECT_EQ(AppState.pi, 3.1415927);
    // twoPi = 6.2831854, the value RunningAgainChangesNothing checks after it changes pi.
    EXPECT_EQ(AppState.twoPi, 3.1415927 + 3.1415927); // from the seven-decimal pi
    EXPECT_EQ(AppState.halfPi, 3.1415927 / 2.0);
}

// Every member that appdefaults does not set must still hold its value-initialised zero, empty
// text or null pointer.
TEST(AppDefaults, EverythingElseStartsEmpty)
{
    ScopedAppState keep;
    startvalues();
    const AppStateBlock& s = AppState;
// The field name is stringised into the failure message. The macro reads s, so it only works
// inside this test and is undefined afterwards.
#define EXPECT_ZERO(field) EXPECT_TRUE(zerobytes(s.field)) << #field " is not zero"
    // Scratch state, recent files, fonts, scan buffer, folders and file names.
    EXPECT_ZERO(importScratchOpen);
    EXPECT_ZERO(useInputOrientation);
    EXPECT_ZERO(fileHistory);
    EXPECT_ZERO(psFont);
    EXPECT_ZERO(defaultFont);
    EXPECT_ZERO(textFont);
    EXPECT_ZERO(scanValues);
    // std::string members cannot go through zerobytes, so they are checked with empty().
    EXPECT_TRUE(s.dataFilePath.empty());
    EXPECT_TRUE(s.startDirectory.empty());
    EXPECT_TRUE(s.dataDirectory.empty());
    EXPECT_TRUE(s.dataFileName.empty());
    EXPECT_TRUE(s.importScratchPath.empty());
    EXPECT_TRUE(s.cartesianForceFile.empty());
    EXPECT_ZERO(epsTitle);
    EXPECT_ZERO(dataModified);
    // Window geometry, toolkit fonts, page and layout.
    EXPECT_ZERO(startupWindowRect);
    EXPECT_ZERO(mainWindowRect);
    EXPECT_ZERO(textWindowRect);
    EXPECT_ZERO(zmatrixWindowRect);
    EXPECT_ZERO(listFont);
    EXPECT_ZERO(textPrintFont);
    EXPECT_ZERO(paperId);
    EXPECT_ZERO(resultsPresent);
    EXPECT_ZERO(sizerBorder);
    EXPECT_ZERO(marginRight);
    EXPECT_ZERO(marginLeft);
    EXPECT_ZERO(marginTop);
    EXPECT_ZERO(marginBottom);
    // Open files and the current import.
    EXPECT_ZERO(auxFile);
    EXPECT_ZERO(psFile);
    EXPECT_ZERO(scratchFile);
    EXPECT_ZERO(importFormatIndex);
    EXPECT_ZERO(importAsMolecule);
    EXPECT_ZERO(importFormat);
    EXPECT_ZERO(dataSetCount);
    EXPECT_ZERO(importSymmetrySource);
    EXPECT_ZERO(importTypeSource);
    EXPECT_TRUE(s.importFilePath.empty());
    EXPECT_ZERO(dataSetNames);
    // Printing and graphics output.
    EXPECT_ZERO(printerResIndex);
    EXPECT_ZERO(printerResCount);
    EXPECT_ZERO(printerResX);
    EXPECT_ZERO(printerResY);
    EXPECT_ZERO(showPrintDialog);
    EXPECT_ZERO(outputMode);
    EXPECT_ZERO(printPortrait);
    EXPECT_ZERO(printOutputType);
    EXPECT_ZERO(printSource);
    EXPECT_ZERO(printBitmapMode);
    EXPECT_ZERO(psPortrait);
    EXPECT_ZERO(psLandscape);
    EXPECT_ZERO(printFrame);
    EXPECT_ZERO(maxMemoryKB);
    EXPECT_ZERO(printBackground);
    EXPECT_ZERO(printHold);
    EXPECT_ZERO(printColour);
    EXPECT_ZERO(outputBackground);
    EXPECT_ZERO(printDirectPs);
    EXPECT_ZERO(bitmapBackground);
    EXPECT_ZERO(deviceDpi);
    EXPECT_ZERO(deviceDpiCopy);
    EXPECT_ZERO(outputDpi);
    EXPECT_ZERO(psFactor);
    EXPECT_ZERO(outputDevice);
    EXPECT_ZERO(outputPortrait);
    EXPECT_ZERO(dashLengthDots);
    EXPECT_ZERO(dashLength);
    EXPECT_ZERO(rasterDashLengthDots);
    EXPECT_ZERO(outputScale);
    EXPECT_ZERO(psScale);
    EXPECT_ZERO(settingsUnitFactor);
    EXPECT_ZERO(outputPlotKind);
    EXPECT_ZERO(frameUnits);
    EXPECT_ZERO(pictBitmapDepth);
    EXPECT_ZERO(pictDestination);
    EXPECT_ZERO(pictMetafile);
    EXPECT_ZERO(pictSpare1);
    EXPECT_ZERO(pictSpare2);
    EXPECT_ZERO(pictPatterns);
    EXPECT_ZERO(printCheck2);
    EXPECT_ZERO(scalingMode);
    EXPECT_ZERO(pictColorDepth);
    EXPECT_ZERO(pictDotsPerUnit);
    EXPECT_ZERO(pictFrameWidth);
    EXPECT_ZERO(pictFrameHeight);
    EXPECT_ZERO(cmPerInch);
    EXPECT_ZERO(drawOriginX);
    EXPECT_ZERO(drawOriginY);
    EXPECT_ZERO(psPageWidthDots);
    EXPECT_ZERO(rasterDepthCopy);
    EXPECT_ZERO(pictDialogChoice);
    EXPECT_ZERO(epsPreview);
    EXPECT_ZERO(psScreenPreview);
    EXPECT_ZERO(psPreviewColor);
    EXPECT_ZERO(rasterPixelSize);
    EXPECT_ZERO(bitmapDepth);
    EXPECT_ZERO(screenDepth);
    EXPECT_ZERO(outputFailed);
    EXPECT_ZERO(rasterDotsPerUnit);
    EXPECT_ZERO(rasterFrameWidth);
    EXPECT_ZERO(rasterFrameHeight);
    EXPECT_ZERO(savedOriginY);
    EXPECT_ZERO(savedOriginX);
    EXPECT_ZERO(psColourWord);
    EXPECT_ZERO(psDpi);
    EXPECT_ZERO(psFrame);
    EXPECT_ZERO(greyTable);
    EXPECT_ZERO(psNoBackground);
    EXPECT_ZERO(psBackgroundCheck);
    EXPECT_ZERO(psDestination);
    EXPECT_ZERO(psOutputType);
    EXPECT_ZERO(psDepthChoice);
    EXPECT_ZERO(greyCorrection);
    EXPECT_ZERO(psPrintableWidth);
    EXPECT_ZERO(paperMarginX);
    EXPECT_ZERO(psPrintableHeight);
    EXPECT_ZERO(paperMarginY);
    EXPECT_ZERO(paperWidth);
    EXPECT_ZERO(paperHeight);
    EXPECT_ZERO(psLine);
    EXPECT_ZERO(currentRgb);
    EXPECT_ZERO(rasterOption);
    EXPECT_ZERO(plotterUnits);
    EXPECT_ZERO(plotterPort);
    EXPECT_ZERO(plotUnitNames);
    EXPECT_ZERO(dashRatio);
    // Plot view, data-set state and rotations: every matrix zero until the program
    // defaults set the view and model rotations to the identity.
    EXPECT_ZERO(viewZoom);
    EXPECT_ZERO(psOffsetX);
    EXPECT_ZERO(psOffsetY);
    EXPECT_ZERO(viewScaleKind);
    EXPECT_ZERO(panelColour);
    EXPECT_ZERO(dataState);
    EXPECT_ZERO(chooserSave1);
    EXPECT_ZERO(chooserSave2);
    EXPECT_ZERO(drawPort);
    EXPECT_ZERO(rotationAxis);
    EXPECT_ZERO(viewRotation);
    EXPECT_ZERO(viewRotationCopy);
    EXPECT_ZERO(stepRotation);
    EXPECT_ZERO(modelRotation);
    EXPECT_ZERO(pngRowBuffer);
    EXPECT_ZERO(finalPass);
    EXPECT_ZERO(pngRowBytes);
    EXPECT_ZERO(plotCanvasWord);
    EXPECT_ZERO(bandFirstRow);
    EXPECT_ZERO(bandLastRow);
    EXPECT_ZERO(viewScale);
    // Import choice list, cursors, saved view, sizes and point buffers.
    EXPECT_ZERO(importChoiceCount);
    // importCodeTable is a separate member from the name and extension tables that appdefaults
    // fills, and it stays zero.
    EXPECT_ZERO(importCodeTable);
    EXPECT_ZERO(crossCursor);
    EXPECT_ZERO(standardCursor);
    EXPECT_ZERO(hourglassCursor);
    EXPECT_ZERO(customCursor1);
    EXPECT_ZERO(customCursor2);
    EXPECT_ZERO(sizingCursor);
    EXPECT_ZERO(savedView);
    EXPECT_ZERO(maxRasterWidth);
    EXPECT_ZERO(maxRasterHeight);
    EXPECT_ZERO(buttonSize);
    EXPECT_ZERO(wideButtonSize);
    EXPECT_ZERO(smallButtonSize);
    EXPECT_ZERO(listFontSize);
    EXPECT_ZERO(controlHeight);
    EXPECT_ZERO(polyPointsA);
    EXPECT_ZERO(polyPointsB);
    EXPECT_ZERO(outputWindow);
    EXPECT_ZERO(offscreenWorld);
    EXPECT_ZERO(creatorCode);
#undef EXPECT_ZERO
    // Toolkit strings start empty.
    for (const std::string* text : {&s.lastDirectory, &s.importButtonHelp, &s.appName,
                                    &s.helpProject, &s.dataFileExtension, &s.textFileExtension,
                                    &s.versionTitle, &s.appId, &s.buildDate})
        EXPECT_TRUE(text->empty()) << *text;
    // Each label in the importChoiceLabels array must be empty, not just the first one.
    for (const std::string& label : s.importChoiceLabels)
        EXPECT_TRUE(label.empty()) << label;
}

// A second appdefaults call must rewrite what it owns, undoing changes made between the two calls.
TEST(AppDefaults, RunningAgainChangesNothing)
{
    ScopedAppState keep;
    startvalues();
    // Snapshot of the name table after the first run, taken to compare against once the second run
    // is done.
    char names[kImportCodeCount][16];
    std::memcpy(names, AppState.importFormatNames, sizeof names);
    // Fifteen X's plus the terminator fill all 16 bytes of code 3's slot. The memcmp below then
    // proves that the second run rewrites the padding bytes too, not just the text.
    std::strcpy(AppState.importFormatNames[3], "XXXXXXXXXXXXXXX");
    // pi gets a different value to show that appdefaults overwrites it instead of keeping what it
    // finds.
    AppState.pi = 3.1415926536; // the start-up defaults' later value
    appdefaults();
    EXPECT_EQ(std::memcmp(names, AppState.importFormatNames, sizeof names), 0);
    EXPECT_EQ(AppState.pi, 3.1415927);
    // 6.2831854 is 2 × 3.1415927. Deriving it from the ten-decimal pi set above would give
    // 6.2831853072, so twoPi comes from appdefaults' own pi.
    EXPECT_EQ(AppState.twoPi, 6.2831854);
}
