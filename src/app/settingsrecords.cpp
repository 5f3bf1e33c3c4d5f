// Formatting, scanning and storing of settings records for the SCRPTR and DEFAULTS stores:
// printf-style lines for writing, field scans for reading, whole-line reads for texts.
#include "app/settingsrecords.h"

#include "app/prefs.h"
#include "base/strutil.h"
#include "base/textio.h"
#include "platform/filetype.h"
#include "platform/msgservice.h"
#include "platform/safesave.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr size_t kWordSize = 256;   // bytes of the scratch word that takes a tag
constexpr int kFontIntegers = 6;    // size, label half-height, weight, italic, extra1, extra2
constexpr int kFontDirect = 2;      // size and label half-height are stored at once
constexpr size_t kExtensionSize = 5; // an extension: four characters and a terminator
constexpr int kMaxExtensions = 32;  // room of the scratch table of extensions

ScanTarget scantarget(const SettingsField& field)
{
    switch (field.kind) {
    case SettingsField::Kind::Int:
        return {ScanTarget::Kind::Int32, field.where, 1};
    case SettingsField::Kind::Real:
        return {ScanTarget::Kind::Double, field.where, 1};
    case SettingsField::Kind::Text:
        return {ScanTarget::Kind::Text, field.where, field.size};
    case SettingsField::Kind::String:
        assert(!"a string field is read as a whole line");
        break;
    }
    return {};
}

const char* conversion(const SettingsField& field)
{
    switch (field.kind) {
    case SettingsField::Kind::Int:
        return "%d";
    case SettingsField::Kind::Real:
        return "%lf";
    case SettingsField::Kind::Text:
    case SettingsField::Kind::String:
        return "%s";
    }
    return "";
}

// The scan format of a field list: one conversion per field, blank-separated, nothing
// after the last (so a text line read next still finds the rest of this line).
std::string scanformat(bool tagged, const std::vector<SettingsField>& fields, size_t count)
{
    std::string format = tagged ? "%s" : "";
    for (size_t i = 0; i < count; ++i) {
        if (!format.empty())
            format += ' ';
        format += conversion(fields[i]);
    }
    return format;
}

// A record line begins with its tag word ("int1", "ATFT") unless it starts with a
// conversion or a blank.
bool istagged(const SettingsRecord& record)
{
    return !record.textFormat.empty() &&
           std::isalpha(static_cast<unsigned char>(record.textFormat[0]));
}

size_t fieldcount(int wanted, size_t all)
{
    return wanted < 0 ? all : static_cast<size_t>(wanted);
}

// Fields of a font or extension record go to scratch first where the record keeps them
// only when complete; returns the targets to scan into.
struct ScratchTargets {
    std::vector<ScanTarget> targets;
    int32_t fontTail[kFontIntegers] = {};
    char extensions[kMaxExtensions][kExtensionSize] = {};
};

void buildtargets(const SettingsRecord& record, size_t count, ScratchTargets& s)
{
    for (size_t i = 0; i < count; ++i) {
        const SettingsField& f = record.fields[i];
        if (record.kind == RecordKind::Font && i >= kFontDirect && i < kFontIntegers)
            s.targets.push_back({ScanTarget::Kind::Int32, &s.fontTail[i], 1});
        else if (record.kind == RecordKind::Extensions && i < kMaxExtensions)
            s.targets.push_back({ScanTarget::Kind::Text, s.extensions[i], kExtensionSize});
        else
            s.targets.push_back(scantarget(f));
    }
}

// Copies the scratch values of a complete font or extension record into the fields.
void keepscratch(const SettingsRecord& record, size_t count, const ScratchTargets& s)
{
    for (size_t i = 0; i < count; ++i) {
        const SettingsField& f = record.fields[i];
        if (record.kind == RecordKind::Font && i >= kFontDirect && i < kFontIntegers) {
            *static_cast<int32_t*>(f.where) = s.fontTail[i];
        } else if (record.kind == RecordKind::Extensions && i < kMaxExtensions) {
            char* text = static_cast<char*>(f.where);
            std::snprintf(text, f.size, "%s", s.extensions[i]);
        }
    }
}

bool keepsonlywhole(const SettingsRecord& record)
{
    return record.kind == RecordKind::Font || record.kind == RecordKind::Extensions;
}

} // namespace

std::string formatrecord(const std::string& format, const std::vector<SettingsField>& fields)
{
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        size_t end = format.find_first_of("dfgs%", i + 1);
        assert(end != std::string::npos && "a settings format ends in a conversion");
        if (end == std::string::npos)
            break;
        std::string spec = format.substr(i, end - i + 1);
        i = end;
        if (format[end] == '%') {
            out += '%';
            continue;
        }
        assert(next < fields.size() && "a settings format has a field for each conversion");
        if (next >= fields.size())
            break;
        const SettingsField& f = fields[next++];
        const char letter = format[end];
        const bool matches = (letter == 'd' && f.kind == SettingsField::Kind::Int) ||
                             ((letter == 'f' || letter == 'g') &&
                              f.kind == SettingsField::Kind::Real) ||
                             (letter == 's' && (f.kind == SettingsField::Kind::Text ||
                                                f.kind == SettingsField::Kind::String));
        assert(matches && "a settings conversion fits its field");
        if (!matches)
            continue;
        char buffer[512];
        // The conversion was cut from the record's own format and checked against the field
        // type just above, which the compiler cannot see.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        switch (f.kind) {
        case SettingsField::Kind::Int:
            std::snprintf(buffer, sizeof buffer, spec.c_str(), *static_cast<int32_t*>(f.where));
            break;
        case SettingsField::Kind::Real:
            std::snprintf(buffer, sizeof buffer, spec.c_str(), *static_cast<double*>(f.where));
            break;
        case SettingsField::Kind::Text:
            std::snprintf(buffer, sizeof buffer, spec.c_str(), static_cast<char*>(f.where));
            break;
        case SettingsField::Kind::String: {
            // A path of any length: measured first, then formatted whole.
            const char* text = static_cast<std::string*>(f.where)->c_str();
            const int length = std::snprintf(nullptr, 0, spec.c_str(), text);
            std::string whole(length > 0 ? static_cast<size_t>(length) : 0, '\0');
            std::snprintf(whole.data(), whole.size() + 1, spec.c_str(), text);
            out += whole;
            continue;
        }
        }
#pragma GCC diagnostic pop
        out += buffer;
    }
    return out;
}

std::string formattextfile(const std::vector<SettingsRecord>& records)
{
    std::string text;
    for (const SettingsRecord& r : records)
        if (!r.textFormat.empty())
            text += formatrecord(r.textFormat, r.fields);
    return text;
}

// Why the text file gave no more: a read error, an empty file or its end.
std::string endproblem(const LineReader& in)
{
    if (in.failed())
        return in.readError();
    if (in.lineNumber() == 0)
        return in.fileName() + ": empty file";
    return in.error("the file ends early");
}

bool readsettingsword(SettingsReader& reader, std::string& word)
{
    if (reader.in.nextWord(word))
        return true;
    reader.problem = endproblem(reader.in);
    return false;
}

void storetextfield(const SettingsField& field, const std::string& text, size_t limit)
{
    if (field.kind == SettingsField::Kind::String) {
        std::string& out = *static_cast<std::string*>(field.where);
        out = text.substr(0, limit);
        const size_t first = out.find_first_not_of(" \t\n\v\f\r");
        const size_t last = out.find_last_not_of(" \t\n\v\f\r");
        out = first == std::string::npos ? std::string() : out.substr(first, last - first + 1);
        return;
    }
    char* out = static_cast<char*>(field.where);
    size_t keep = std::min({text.size(), limit, field.size - 1});
    std::memcpy(out, text.data(), keep);
    out[keep] = '\0';
    trimblanks(out, 1, 1, 0, static_cast<int>(field.size - 1));
}

bool readtextrecord(SettingsReader& reader, const SettingsRecord& record)
{
    const bool first = reader.atStart;
    reader.atStart = false;
    if (record.kind == RecordKind::TextLine) {
        // The rest of the previous record's line comes first, then the text line itself.
        if (!first)
            reader.in.endline();
        if (!reader.in.next()) {
            reader.problem = endproblem(reader.in);
            return false;
        }
        storetextfield(record.fields[0], reader.in.line(), record.textLimit);
        return true;
    }

    const bool tagged = istagged(record);
    const size_t count = fieldcount(record.textFields, record.fields.size());
    char tag[kWordSize] = {};
    ScratchTargets scratch;
    if (tagged)
        scratch.targets.push_back({ScanTarget::Kind::Text, tag, sizeof tag});
    buildtargets(record, count, scratch);
    const std::string format = scanformat(tagged, record.fields, count);
    // Word by word, each read whole; a word that does not fit its field is left for the
    // next record, as a record may end early where the next one's tag follows.
    size_t got = 0;
    std::string word;
    for (; got < scratch.targets.size(); ++got) {
        if (!readsettingsword(reader, word))
            break;
        const std::string one = std::string("%") + conversionletter(format.c_str(), static_cast<int>(got));
        if (sscanfieldsv(word.c_str(), one.c_str(), &scratch.targets[got], 1, true) != 1) {
            reader.problem = reader.in.error("\"" + shownline(word, 40) + "\" is not " +
                                             (one == "%d" ? "a whole number" : "a number"));
            reader.in.ungetWord();
            break;
        }
    }
    if (tagged && got >= 1)
        reader.lastTag = tag;
    const size_t values = got - (tagged && got > 0 ? 1 : 0);
    if (keepsonlywhole(record) && values == count)
        keepscratch(record, count, scratch);
    const size_t required = fieldcount(record.textMinimum, count);
    return values >= required && (!keepsonlywhole(record) || values == count);
}

GroupResult loadgrouprecord(const std::string& group, const SettingsRecord& record)
{
    std::string value;
    if (!prefsread(group + "/" + record.key, value))
        return GroupResult::Missing;
    if (record.kind == RecordKind::TextLine) {
        const SettingsField& f = record.fields[0];
        if (f.kind == SettingsField::Kind::String && record.groupTrimmed)
            storetextfield(f, value, value.size());
        else if (f.kind == SettingsField::Kind::String)
            *static_cast<std::string*>(f.where) = value;
        else if (record.groupTrimmed)
            storetextfield(f, value, f.size - 1);
        else
            std::snprintf(static_cast<char*>(f.where), f.size, "%s", value.c_str());
        return GroupResult::Stored;
    }
    const size_t count = record.fields.size();
    ScratchTargets scratch;
    buildtargets(record, count, scratch);
    std::string format = scanformat(false, record.fields, count);
    int got = sscanfieldsv(value.c_str(), format.c_str(), scratch.targets.data(),
                           static_cast<int>(scratch.targets.size()));
    const size_t values = got < 0 ? 0 : static_cast<size_t>(got);
    if (keepsonlywhole(record))
        return values == count ? (keepscratch(record, count, scratch), GroupResult::Stored)
                               : GroupResult::Unreadable;
    return values >= fieldcount(record.groupMinimum, count) ? GroupResult::Stored
                                                            : GroupResult::Unreadable;
}

bool savegrouprecord(const std::string& group, const SettingsRecord& record)
{
    std::string value = formatrecord(record.groupFormat, record.fields);
    if (value.empty() && !record.emptyAllowed)
        return false;
    return prefswrite(group + "/" + record.key, value);
}

bool savesettingsfile(const std::string& path, const std::string& text, const char* openFailed,
                      const char* writeFailed)
{
    if (!savefile(path, text, openFailed, writeFailed))
        return false;
    setfiletype(kTypeText, kCreatorOther, path.c_str());
    return true;
}
