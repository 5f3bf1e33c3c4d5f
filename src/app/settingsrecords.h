// The record machinery of the two settings stores (SCRPTR and DEFAULTS): one list of
// records drives both the text file in the program folder and the preference group, so
// that the two always hold the same fields in the same order.
#pragma once

#include "platform/linereader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// One field of a settings record: a 32-bit integer, a double, a text buffer, or a string of
// any length (a string is the one field of a TextLine record: a folder path).
struct SettingsField {
    enum class Kind { Int, Real, Text, String };
    Kind kind;
    void* where;
    size_t size; // Text: bytes of the buffer, terminator included; String: 0
};

inline SettingsField sfield(int32_t& value)
{
    return {SettingsField::Kind::Int, &value, sizeof value};
}
inline SettingsField sfield(double& value)
{
    return {SettingsField::Kind::Real, &value, sizeof value};
}
template <size_t N>
SettingsField sfield(char (&text)[N])
{
    return {SettingsField::Kind::Text, text, N};
}
inline SettingsField sfield(std::string& text)
{
    return {SettingsField::Kind::String, &text, 0};
}

enum class RecordKind {
    Numbers,    // numbers (and a last word) converted straight into their fields
    Font,       // six font integers; the last four are kept only when all six were read
    TextLine,   // one text field: a whole line of the text file or a whole group value
    Extensions, // import extensions, kept only when every one of them was read
};

struct SettingsRecord {
    const char* key = nullptr;  // key inside the group ("line02"); null: text file only
    std::string textFormat;     // the text-file line (printf conventions); empty: group only
    std::string groupFormat;    // the group value (printf conventions)
    RecordKind kind = RecordKind::Numbers;
    std::vector<SettingsField> fields;
    int textFields = -1;        // leading fields the text file carries; -1 all
    int textMinimum = -1;       // fields a text-file record must give (tag not counted); -1 all
    int groupMinimum = -1;      // fields a group value must give; -1 all
    size_t textLimit = 0;       // TextLine: most characters kept from a text-file line
    bool emptyAllowed = false;  // group: an empty value is stored, not taken for an error
    bool groupTrimmed = false;  // group TextLine: outer white space removed when read
};

// The record formatted by printf rules: each conversion of the format takes the next field.
std::string formatrecord(const std::string& format, const std::vector<SettingsField>& fields);

// The lines of a settings text file, formatted from the records that the file carries.
std::string formattextfile(const std::vector<SettingsRecord>& records);

// Saves a settings text file safely (a failed save leaves the old file as it was), gives it the
// text type of files meant for other programs and reports a failure with the store's own
// heading, the file and the reason; true when the file was written.
bool savesettingsfile(const std::string& path, const std::string& text, const char* openFailed,
                      const char* writeFailed);

// Reading position in a settings text file.
struct SettingsReader {
    LineReader in;
    std::string lastTag; // the tag word read last
    bool atStart = true; // nothing read yet
    std::string problem; // "<file>, line N: <reason>" of the last field that could not be read
};

// Reads one record from the text file (tag word first where the format has one); its
// values go into their fields as they are converted, each field read whole. False when the
// record is incomplete (reader.problem says where).
bool readtextrecord(SettingsReader& reader, const SettingsRecord& record);

// The next word of the text file; false at its end (reader.problem says so).
bool readsettingsword(SettingsReader& reader, std::string& word);

// Copies a text into a field buffer or string, cut at `limit` characters and at the buffer,
// with leading and trailing white space removed.
void storetextfield(const SettingsField& field, const std::string& text, size_t limit);

// Group records: "<group>/<key>".
enum class GroupResult { Stored, Missing, Unreadable };
GroupResult loadgrouprecord(const std::string& group, const SettingsRecord& record);
// False when the value formats to an empty text (unless allowed) or cannot be stored.
bool savegrouprecord(const std::string& group, const SettingsRecord& record);
