// DEFAULTS settings: the record list shared by the DEFAULTS file and the "defaults"
// preference group, and the four routines that write and read them.
#include "app/defaultsfile.h"

#include "base/modeldata.h"
#include "app/prefs.h"
#include "app/settingsrecords.h"
#include "base/strutil.h"
#include "platform/msgservice.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// All preference entries of the records are stored under this group.
const char* const kGroup = "defaults";
// loaddefaultsconfig reads the group only when this key can be read, and savedefaultsconfig writes
// it first.
const char* const kMarkerKey = "defaults/beginningdefaults";
const char* const kMarkerValue = "present";
const char* const kFileName = "DEFAULTS";
const char* const kFirstTag = "int1"; // named when not even the first tag word was read
// This is the text limit given to both face-name records.
constexpr size_t kFaceNameLimit = 64;

// Builds a record whose fields refer to the given globals, so reading it stores into them
// directly. The key names the preference entry; a null key keeps the record out of the group.
SettingsRecord numbers(const char* key, const char* text, const char* group,
                       std::vector<SettingsField> fields)
{
    SettingsRecord r;
    r.key = key;
    r.textFormat = text;
    r.groupFormat = group;
    r.fields = std::move(fields);
    return r;
}

// A font line: six whole numbers behind its tag in the text file, and the same six without the tag
// in the group.
SettingsRecord font(const char* key, const char* text, FontRecord& f)
{
    SettingsRecord r =
        numbers(key, text, "%d %d %d %d %d %d ",
                {sfield(f.size), sfield(f.labelHalfHeight), sfield(f.weight), sfield(f.italic),
                 sfield(f.extra1), sfield(f.extra2)});
    r.kind = RecordKind::Font;
    return r;
}

// The face name is a text line of its own, limited to kFaceNameLimit characters.
SettingsRecord facename(const char* key, FontRecord& f)
{
    SettingsRecord r = numbers(key, "%s\n", "%s", {sfield(f.faceName)});
    r.kind = RecordKind::TextLine;
    r.textLimit = kFaceNameLimit;
    return r;
}

// The thirteen records in their order; the last, THRM, only the text file holds.
std::vector<SettingsRecord> defaultsrecords()
{
    // The records are built again on each call, bound to the current globals. readdefaults reads
    // them in this order, so the order of push_back is the order of lines in the DEFAULTS file.
    ModelDataBlock& M = ModelData;
    NrvsParams& N = nrvsParams;
    std::vector<SettingsRecord> r;
    r.push_back(numbers("line01", "int1 %d %d %d %d %d %d %d %d %d \n",
                        "%d %d %d %d %d %d %d %d %d ",
                        {sfield(M.atomLabelMode), sfield(M.labelMaxChars),
                         sfield(M.atomPlotTitle), sfield(M.specPrintSpecies),
                         sfield(M.specPrintTitle), sfield(M.listingDestination),
                         sfield(M.secondaryAtomMode), sfield(M.spectraPlotOn),
                         sfield(M.atomsPlotOn)}));
    // The atoms-plot switch stands in int1 and again here; reading, this later value stays.
    r.push_back(numbers("line02", "int2 %d %d %d %d %d %d %d %d %d %d \n",
                        "%d %d %d %d %d %d %d %d %d %d ",
                        {sfield(M.backgroundColour[0]), sfield(M.backgroundColour[1]),
                         sfield(M.backgroundColour[2]), sfield(M.labelBackground),
                         sfield(M.unitCellShade), sfield(M.atomsPlotOn),
                         sfield(M.frequenciesOnly), sfield(M.unitCellColour[0]),
                         sfield(M.unitCellColour[1]), sfield(M.unitCellColour[2])}));
    r.push_back(numbers("line03", "flt1 %f %f %f %f %f %f %f %f %f %f \n",
                        "%f %f %f %f %f %f %f %f %f %f ",
                        {sfield(M.lsqStepFactor), sfield(M.lsqEndCriterion),
                         sfield(M.specLineWidthIr), sfield(M.specLineWidthRaman),
                         sfield(M.specMinTransIr), sfield(M.dispScale), sfield(M.ramanFactorA),
                         sfield(M.ramanFactorB), sfield(M.specMaxIntIr),
                         sfield(M.specMaxIntRaman)}));
    r.push_back(numbers("line04", "flt2 %f %f %f %f %f %f %f %f %f %f \n",
                        "%f %f %f %f %f %f %f %f %f %f ",
                        {sfield(M.specHScale), sfield(M.specLowLimit), sfield(M.specHighLimit),
                         sfield(M.specDrawLineWidth), sfield(M.atomRadius), sfield(M.lineRim),
                         sfield(M.lineBond), sfield(M.lineVector), sfield(M.lineUnitCell),
                         sfield(M.carriedValue2)}));
    // Unlike the data file's font lines, these carry the font's own labelHalfHeight.
    r.push_back(font("line05", "ATFT %d %d %d %d %d %d \n", M.atomFont));
    r.push_back(facename("line06", M.atomFont));
    r.push_back(font("line07", "SPFT %d %d %d %d %d %d \n", M.specFont));
    r.push_back(facename("line08", M.specFont));
    r.push_back(numbers("line09", "int3 %d %d %d \n", "%d %d %d ",
                        {sfield(M.vectorColour[0]), sfield(M.vectorColour[1]),
                         sfield(M.vectorColour[2])}));
    r.push_back(numbers("line10", "NRPR %d %d %f %f %f \n", "%d %d %f %f %f ",
                        {sfield(N.lineShape), sfield(N.inputUnits), sfield(N.lineWidth),
                         sfield(N.carriedValues.nrprValue), sfield(N.voigtFraction)}));
    r.push_back(numbers("line11", "LSQC %d %f %f \n", "%d %f %f ",
                        {sfield(M.lsqOrder), sfield(M.fconIncrement), sfield(M.carriedValue4)}));
    // A text-file NRP2 line without its last value (the average scale) is accepted.
    r.push_back(numbers("line12", "NRP2 %d %d %d %f %f %f %f %f %f\n",
                        "%d %d %d %f %f %f %f %f %f",
                        {sfield(N.normalization), sfield(N.carriedValues.nrp2Int),
                         sfield(N.useFrequencies), sfield(N.carriedValues.nrp2Value),
                         sfield(N.lsqStep), sfield(N.freqDeviationFactor),
                         sfield(N.lowFreqLimit), sfield(N.highFreqLimit),
                         sfield(N.averageScale)}));
    // 8 of the 9 NRP2 fields are enough when reading the text file.
    r.back().textMinimum = 8;
    // With a null key and an empty group format, THRM is skipped by both group routines.
    SettingsRecord thrm = numbers(nullptr, "THRM %d %g %g %g \n", "",
                                  {sfield(meanSquareParams.atom),
                                   sfield(meanSquareParams.temperature),
                                   sfield(meanSquareParams.minFrequency),
                                   sfield(meanSquareParams.maxDistance)});
    r.push_back(thrm);
    return r;
}

} // namespace

void writedefaults()
{
    // The file lives in the start folder, under the fixed name DEFAULTS.
    const std::string path = startdirpath(kFileName);
    savesettingsfile(path, formattextfile(defaultsrecords()),
                     "Failed to open DEFAULTS file for write", "Failed to write DEFAULTS file");
}

void readdefaults()
{
    SettingsReader reader;
    // When the file cannot be opened, the message carries the reason and no record is read.
    if (!reader.in.open(startdirpath(kFileName))) {
        errormessage("Failed to open DEFAULTS file for read: %s", reader.in.openError().c_str());
        return;
    }
    // Set up so that a failure before any tag word was read still names int1.
    reader.lastTag = kFirstTag;
    for (const SettingsRecord& r : defaultsrecords()) {
        // Cleared for each record, so the message shows only the reason of the record that failed.
        reader.problem.clear();
        if (!readtextrecord(reader, r)) {
            // The file is kept as it is: rewriting it would lose what could not be read.
            errormessage("Error reading DEFAULTS file, line: %s (%s)", reader.lastTag.c_str(),
                         reader.problem.c_str());
            return;
        }
    }
}

bool savedefaultsconfig()
{
    // The marker is written first. Once a write fails, later records are no longer tried, and the
    // message is shown once.
    bool ok = prefswrite(kMarkerKey, kMarkerValue);
    for (const SettingsRecord& r : defaultsrecords())
        if (ok && r.key)
            ok = savegrouprecord(kGroup, r);
    if (!ok)
        showmessage("Error writing DEFAULTS part of Config file", kCaptionMessage);
    return ok;
}

bool loaddefaultsconfig()
{
    std::string marker;
    // Without the marker nothing is loaded and false is returned, so the caller can tell a missing
    // group from a read one.
    if (!prefsread(kMarkerKey, marker))
        return false;
    int missing = 0;
    int unreadable = 0;
    for (const SettingsRecord& r : defaultsrecords()) {
        if (!r.key)
            continue; // the text file only
        // Each record's result is tallied. The records before and after a missing or unreadable
        // one are still loaded.
        switch (loadgrouprecord(kGroup, r)) {
        case GroupResult::Stored:
            break;
        case GroupResult::Missing:
            ++missing;
            break;
        case GroupResult::Unreadable:
            ++unreadable;
            break;
        }
    }
    constexpr int kReportAbove = 10; // fewer missing or unreadable entries pass quietly
    // The warnings start at eleven: 12 missing entries warn, 10 do not. The result is true
    // whatever the counts.
    if (missing > kReportAbove)
        warningmessage("%d errors in reading DEFAULTS part of Config file - may be invalid",
                       missing);
    if (unreadable > kReportAbove)
        warningmessage(
            "%d errors in converting lines in DEFAULTS part of Config file - may be invalid",
            unreadable);
    return true;
}
