// SCRPTR settings: the record list shared by the SCRPTR file and the "scrptr" preference
// group, the SHELX keyword list they carry, and the four routines that write and read them.
#include "app/scrptr.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "app/prefs.h"
#include "app/settingsrecords.h"
#include "base/strutil.h"
#include "base/textio.h"
#include "platform/msgservice.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kGroup = "scrptr";
const char* const kMarkerKey = "scrptr/beginningscrptr";
const char* const kMarkerValue = "present";
const char* const kFileName = "SCRPTR";
const char* const kNoTagYet = "zero"; // tag text of a read error before the first tag word
constexpr int kKeywordsPerLine = 10;  // keywords per text line and per group key
constexpr size_t kKeywordChars = 4;   // characters of a keyword
constexpr int kFirstExtensions = 17;  // import codes 0..16 on line06
constexpr int kLaterExtensions = 7;   // import codes 17..23 on line35
constexpr size_t kDataFolderLimit = 4095; // a folder path (PATH_MAX less its terminator)
constexpr size_t kFieldStringLimit = 128;
constexpr size_t kSoundNameLimit = 256;
constexpr size_t kFaceNameLimit = 64;
constexpr size_t kScratchWord = 256;  // a keyword as read, before it is cut to 4 characters

// The key and the two line formats of a record whose fields follow.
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

SettingsRecord textline(const char* key, const char* text, const char* group,
                        SettingsField field, size_t limit)
{
    SettingsRecord r = numbers(key, text, group, {field});
    r.kind = RecordKind::TextLine;
    r.textLimit = limit;
    return r;
}

SettingsRecord font(const char* key, FontRecord& f)
{
    SettingsRecord r =
        numbers(key, "font %d %d %d %d %d %d \n", "%d %d %d %d %d %d ",
                {sfield(f.size), sfield(f.labelHalfHeight), sfield(f.weight), sfield(f.italic),
                 sfield(f.extra1), sfield(f.extra2)});
    r.kind = RecordKind::Font;
    return r;
}

SettingsRecord rect(const char* key, WindowRect& w)
{
    return numbers(key, "%d %d %d %d %d\n", "%d %d %d %d %d",
                   {sfield(w.x), sfield(w.y), sfield(w.width), sfield(w.height),
                    sfield(w.state)});
}

SettingsRecord extensions(const char* key, int first, int count)
{
    SettingsRecord r;
    r.key = key;
    r.kind = RecordKind::Extensions;
    for (int code = first; code < first + count; ++code) {
        r.fields.push_back(sfield(AppState.importExtensions[code]));
        r.groupFormat += " %s";
    }
    r.textFormat = r.groupFormat + "\n";
    return r;
}

// The records of both stores in their order. The keyword list (key "line07") has no entry
// here: it sits between line06 and line08 and is handled on its own.
std::vector<SettingsRecord> scrptrrecords()
{
    AppStateBlock& A = AppState;
    ModelDataBlock& M = ModelData;
    std::vector<SettingsRecord> r;
    r.push_back(textline("line01", "%-s\n", "%-s", sfield(A.dataDirectory), kDataFolderLimit));
    r.back().emptyAllowed = true; // no data folder yet: stored empty, the save goes on
    r.push_back(numbers("line02", "int1 %d %d %d %d %d %d %d %d %d %d \n",
                        "%d %d %d %d %d %d %d %d %d %d ",
                        {sfield(M.coordDoAngles), sfield(M.coordWhichAtoms),
                         sfield(M.coordUseRadii), sfield(A.printOutputType),
                         sfield(A.showPrintDialog), sfield(A.printColour), sfield(A.frameUnits),
                         sfield(A.pictMetafile), sfield(A.pictPatterns), sfield(A.pictSpare1)}));
    r.push_back(numbers("line03", "int2 %d %d %d %d %d %d %d %d \n", "%d %d %d %d %d %d %d %d ",
                        {sfield(A.pictDestination), sfield(A.pictSpare2), sfield(A.maxMemoryKB),
                         sfield(A.bitmapDepth), sfield(A.rasterPixelSize),
                         sfield(A.printBackground), sfield(M.autoRotateAxis),
                         sfield(M.shelxKeywordCount)}));
    // The print frame is stored x offset, y offset, width, height; the line carries it
    // width, height, x offset, y offset.
    r.push_back(numbers("line04", "flt1 %f %f %f %f %f %f %f %f %f %f \n",
                        "%f %f %f %f %f %f %f %f %f %f ",
                        {sfield(M.coordLimitCentral), sfield(M.coordLimitLigand),
                         sfield(M.coordLimitAngles), sfield(M.coordRadiiFactor),
                         sfield(A.outputDpi), sfield(A.printFrame[2]), sfield(A.printFrame[3]),
                         sfield(A.printFrame[0]), sfield(A.printFrame[1]),
                         sfield(A.rasterDotsPerUnit)}));
    r.push_back(numbers("line05", "flt2 %f %f %f %f %f %f %f \n", "%f %f %f %f %f %f %f ",
                        {sfield(A.pictFrameWidth), sfield(A.pictFrameHeight),
                         sfield(A.rasterFrameWidth), sfield(A.rasterFrameHeight),
                         sfield(M.autoRotateIncrement), sfield(M.rotateAngle),
                         sfield(A.pictDotsPerUnit)}));
    r.push_back(extensions("line06", 0, kFirstExtensions));
    r.push_back(textline("line08", "%s \n", "%s ", sfield(M.atomsFieldString),
                         kFieldStringLimit));
    r.back().groupTrimmed = true; // else each save and load would add a blank
    r.push_back(numbers("line09", "flt3 %f %f %f \n", "%f %f %f ",
                        {sfield(M.atomPlotFraction), sfield(M.initialRotation),
                         sfield(M.defaultMaxBondLength)}));
    r.push_back(numbers("line10", "int3 %d %d \n", "%d %d ",
                        {sfield(M.soundOn), sfield(M.sortModes)}));
    // A fixed text; the readers take the line into the sound file name.
    r.push_back(textline("line11", "**** \n", "**** ", sfield(M.soundFileName),
                         kSoundNameLimit));
    r.push_back(font("line12", A.defaultFont));
    r.push_back(textline("line13", "%s\n", "%s", sfield(A.defaultFont.faceName),
                         kFaceNameLimit));
    r.push_back(numbers("line14", " %d %d %d %d\n", " %d %d %d %d",
                        {sfield(M.settingsSpare), sfield(M.basicFlag1), sfield(M.basicFlag2),
                         sfield(A.importFormatIndex)}));
    r.push_back(rect("line15", A.startupWindowRect));
    r.push_back(rect("line16", A.mainWindowRect));
    r.push_back(rect("line17", M.atomsWindowRect));
    r.push_back(rect("line18", M.outputWindowRect));
    r.push_back(rect("line19", M.spectraWindowRect));
    r.push_back(rect("line20", M.coordWindowRect));
    r.push_back(rect("line21", M.spareWindowRect));
    r.push_back(font("line23", A.textFont));
    r.push_back(textline("line24", "%s\n", "%s", sfield(A.textFont.faceName), kFaceNameLimit));
    r.push_back(numbers("line25", "%d %f %f %f %f \n", "%d %f %f %f %f ",
                        {sfield(A.paperId), sfield(A.marginRight), sfield(A.marginLeft),
                         sfield(A.marginTop), sfield(A.marginBottom)}));
    r.push_back(rect("line26", A.textWindowRect));
    r.push_back(rect("line27", A.zmatrixWindowRect));
    r.push_back(numbers("line28", "%d %d %d %d %d %d %s\n", "%d %d %d %d %d %d %s",
                        {sfield(A.psDestination), sfield(A.psPortrait), sfield(A.printPortrait),
                         sfield(A.psOutputType), sfield(A.psNoBackground),
                         sfield(A.greyCorrection), sfield(A.plotterPort)}));
    r.push_back(numbers("line29", "%g %g %g %g %g %g\n", "%g %g %g %g %g %g",
                        {sfield(A.dashLength), sfield(A.dashRatio), sfield(A.psFrame[0]),
                         sfield(A.psFrame[1]), sfield(A.psFrame[2]), sfield(A.psFrame[3])}));
    r.push_back(numbers("line30", "%g %g %g %g %g %g\n", "%g %g %g %g %g %g",
                        {sfield(A.paperWidth), sfield(A.paperHeight), sfield(A.paperMarginX),
                         sfield(A.paperMarginY), sfield(A.psDpi), sfield(A.settingsUnitFactor)}));
    std::vector<SettingsField> greys;
    for (int i = 0; i < 8; ++i) // the first eight grey-correction entries are kept
        greys.push_back(sfield(A.greyTable[i]));
    r.push_back(numbers("line31", "%g %g %g %g %g %g %g %g \n", "%g %g %g %g %g %g %g %g ",
                        greys));
    r.push_back(numbers("line32", "%d %d %g\n", "%d %d %g",
                        {sfield(M.nrvsUseDashes), sfield(M.nrvsBarsOnly),
                         sfield(M.nrvsBarScale)}));
    // The group value carries the NRVS switch as an eighth value; the text file does not.
    r.push_back(numbers("line33", "%d %g %g %g %d %d %d\n", "%d %g %g %g %d %d %d %d",
                        {sfield(M.exportUnits), sfield(M.exportInterval),
                         sfield(M.exportLowLimit), sfield(M.exportHighLimit),
                         sfield(M.exportCurveMode), sfield(M.irResonanceUp),
                         sfield(nrvsParams.exportOption), sfield(M.nrvsEnabled)}));
    r.back().textFields = 7;
    r.back().groupMinimum = 7;
    r.push_back(numbers("line34", "%d %d %d %d %d %g %d\n", "%d %d %d %d %d %g %d",
                        {sfield(M.obsResonance), sfield(M.obsUnits), sfield(M.obsBaseline),
                         sfield(M.obsColumn), sfield(M.obsKind), sfield(M.obsBaselineValue),
                         sfield(M.exportKind)}));
    r.push_back(extensions("line35", kFirstExtensions, kLaterExtensions));
    // Group only; a value without the list font size leaves it as it is.
    r.push_back(numbers("line36", "", " %d %d %g %g %g %g %d",
                        {sfield(M.lsqDoErrors), sfield(M.lsqDoCorrelations),
                         sfield(M.corrStepFactor), sfield(M.errRelChange),
                         sfield(M.fconChangeLimit), sfield(nrvsParams.nrvsDeviationFactor),
                         sfield(A.listFontSize)}));
    r.back().groupMinimum = 6;
    r.push_back(rect("line37", M.meanSquaresWindowRect));
    return r;
}

// Position of the keyword list among the records: right after line06.
size_t keywordposition(const std::vector<SettingsRecord>& records)
{
    for (size_t i = 0; i < records.size(); ++i)
        if (std::strcmp(records[i].key, "line06") == 0)
            return i + 1;
    return records.size();
}

bool keywordcountvalid(int32_t count)
{
    return count >= 0 && count <= kShelxKeywordSlots;
}

// Drops keywords that are empty or hold no letter or digit, closing the gaps.
void cleanshelxkeywords()
{
    auto& words = ModelData.shelxKeywords;
    int32_t& count = ModelData.shelxKeywordCount;
    if (!keywordcountvalid(count))
        count = count < 0 ? 0 : kShelxKeywordSlots;
    int i = 0;
    while (i < count) {
        bool meaningful = false;
        for (const char* c = words[i]; *c; ++c)
            meaningful = meaningful || std::isalnum(static_cast<unsigned char>(*c));
        if (meaningful) {
            ++i;
            continue;
        }
        for (int j = i; j + 1 < count; ++j)
            std::memcpy(words[j], words[j + 1], sizeof words[j]);
        std::memset(words[count - 1], 0, sizeof words[count - 1]);
        --count;
    }
}

// The keywords as " %s" each, `first` to before `last`.
std::string keywordtext(int first, int last)
{
    std::string text;
    for (int i = first; i < last; ++i)
        text += std::string(" ") + ModelData.shelxKeywords[i];
    return text;
}

std::string keywordlines()
{
    std::string text;
    const int count = ModelData.shelxKeywordCount;
    for (int first = 0; first < count; first += kKeywordsPerLine)
        text += keywordtext(first, std::min(first + kKeywordsPerLine, count)) + "\n";
    return text;
}

// Reads the keywords of the text file: a 3-character keyword gets one blank, a 2-character
// one two, so both become 4 characters.
bool readkeywords(SettingsReader& reader)
{
    for (int i = 0; i < ModelData.shelxKeywordCount; ++i) {
        char word[kScratchWord] = {};
        std::string text;
        if (!readsettingsword(reader, text))
            return false;
        std::snprintf(word, sizeof word, "%s", text.c_str());
        size_t n = std::strlen(word);
        if (n == 2 || n == 3)
            std::strncat(word, "  ", kKeywordChars - n);
        std::memset(ModelData.shelxKeywords[i], 0, sizeof ModelData.shelxKeywords[i]);
        std::memcpy(ModelData.shelxKeywords[i], word, std::min(std::strlen(word), kKeywordChars));
    }
    return true;
}

int keywordkeycount()
{
    // (count - 1) / 10 + 1, truncating towards zero: one key also for an empty list.
    return (ModelData.shelxKeywordCount - 1) / kKeywordsPerLine + 1;
}

std::string keywordkey(int k)
{
    return std::string(kGroup) + "/line07_" + std::to_string(k);
}

} // namespace

void writescrptr()
{
    cleanshelxkeywords();
    std::vector<SettingsRecord> records = scrptrrecords();
    const size_t split = keywordposition(records);
    std::vector<SettingsRecord> head(records.begin(), records.begin() + split);
    std::vector<SettingsRecord> tail(records.begin() + split, records.end());
    std::string text = formattextfile(head) + keywordlines() + formattextfile(tail);
    const std::string path = startdirpath(kFileName);
    savesettingsfile(path, text, "Failed to open SCRPTR file", "Failed to write SCRPTR file");
}

void readscrptr()
{
    SettingsReader reader;
    if (!reader.in.open(startdirpath(kFileName))) {
        errormessage("Failed to open SCRPTR file: %s", reader.in.openError().c_str());
        return;
    }
    reader.lastTag = kNoTagYet;
    std::vector<SettingsRecord> records = scrptrrecords();
    const size_t split = keywordposition(records);
    bool ok = true;
    for (size_t i = 0; ok && i < records.size(); ++i) {
        if (i == split)
            ok = readkeywords(reader);
        const SettingsRecord& r = records[i];
        if (!ok || r.textFormat.empty())
            continue; // failed, or kept in the group only
        const int32_t keywords = ModelData.shelxKeywordCount;
        reader.problem.clear();
        ok = readtextrecord(reader, r);
        if (ok && !keywordcountvalid(ModelData.shelxKeywordCount)) {
            reader.problem = reader.in.error("SHELX keyword count " +
                                             std::to_string(ModelData.shelxKeywordCount) +
                                             " outside the list");
            ModelData.shelxKeywordCount = keywords; // more than the list has room for
            ok = false;
        }
    }
    if (!ok)
        errormessage("Error reading SCRPTR file, line: %s (%s)", reader.lastTag.c_str(),
                     reader.problem.c_str());
}

bool savescrptrconfig()
{
    bool ok = prefswrite(kMarkerKey, kMarkerValue);
    cleanshelxkeywords();
    std::vector<SettingsRecord> records = scrptrrecords();
    const size_t split = keywordposition(records);
    for (size_t i = 0; ok && i < records.size(); ++i) {
        if (i == split) {
            const int count = ModelData.shelxKeywordCount;
            for (int first = 0, k = 1; ok && first < count; first += kKeywordsPerLine, ++k)
                ok = prefswrite(keywordkey(k),
                                keywordtext(first, std::min(first + kKeywordsPerLine, count)));
        }
        ok = ok && savegrouprecord(kGroup, records[i]);
    }
    if (!ok)
        showmessage("Error writing SCRPTR part of Config file", kCaptionMessage);
    return ok;
}

bool loadscrptrconfig()
{
    std::string marker;
    if (!prefsread(kMarkerKey, marker))
        return false;
    int missing = 0;
    int unreadable = 0;
    std::vector<SettingsRecord> records = scrptrrecords();
    const size_t split = keywordposition(records);
    for (size_t i = 0; i < records.size(); ++i) {
        if (i == split) {
            const int keys = keywordkeycount();
            for (int k = 1; k <= keys; ++k) {
                std::string value;
                if (!prefsread(keywordkey(k), value)) {
                    ++missing;
                    continue;
                }
                auto& w = ModelData.shelxKeywords;
                const int b = (k - 1) * kKeywordsPerLine;
                if (sscanfields(value, "%s %s %s %s %s %s %s %s %s %s", w[b], w[b + 1], w[b + 2],
                                w[b + 3], w[b + 4], w[b + 5], w[b + 6], w[b + 7], w[b + 8],
                                w[b + 9]) < 1)
                    ++unreadable;
            }
        }
        const int32_t keywords = ModelData.shelxKeywordCount;
        switch (loadgrouprecord(kGroup, records[i])) {
        case GroupResult::Stored:
            break;
        case GroupResult::Missing:
            ++missing;
            break;
        case GroupResult::Unreadable:
            ++unreadable;
            break;
        }
        if (!keywordcountvalid(ModelData.shelxKeywordCount)) {
            ModelData.shelxKeywordCount = keywords; // more than the list has room for
            ++unreadable;
        }
    }
    // The print background is set while a page prints; a stored value is not taken over.
    AppState.printBackground = 0;
    constexpr int kReportAbove = 10; // fewer missing or unreadable entries pass quietly
    if (missing > kReportAbove)
        warningmessage("%d errors in reading SCRPTR part of Config file - may be invalid",
                       missing);
    if (unreadable > kReportAbove)
        warningmessage(
            "%d errors in converting lines in SCRPTR part of Config file - may be invalid",
            unreadable);
    return true;
}
