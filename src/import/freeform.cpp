// The free-form reader. Lines are upper-cased as read, so keywords, labels, symbols and the
// title come out in capitals. The record number (1 for the first line after the keyword
// lines) is the line number its messages show.
#include "import/freeform.h"

#include "base/appstate.h"
#include "base/textio.h"
#include "import/importfile.h"
#include "import/importrecords.h"
#include "platform/msgservice.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

// ReadLine copies at most this many characters of each line into line_, so fields past the 127th
// character are never seen.
constexpr int kLineChars = 127;  // characters of a line looked at
// FieldsLine keeps at most this many field codes. Later words on a FIELDS line are dropped, but
// TFB, TFU and VEC are still recognised among them.
constexpr int kFieldSlots = 30;  // positions of a FIELDS line
// Real and Integer cut the text before any '(' to this many characters before converting it.
constexpr int kNumberChars = 63; // characters of a field read as a number
constexpr int kTitleChars = 75;
constexpr int kSymbolChars = 24;
constexpr int kHallChars = 39;
constexpr int kSymmChars = 39;
// RestAfterField(kTextColumn) skips the four-letter keyword and one character. For example, "SPGP
// P 21/C" yields "P 21/C" whatever the spacing after the keyword.
constexpr int kTextColumn = 5; // SPGP and SYMM texts start at the sixth character

// The order of these codes indexes both kFieldWords and kGivenEntry, so a new code must be added
// at the same place in both arrays.
enum FieldCode { kDum, kLab, kCoo, kTyp, kRad, kRmc, kFlc, kRmp, kFlp, kPen, kFieldCodes };
const char* const kFieldWords[kFieldCodes] = {"DUM", "LAB", "COO", "TYP", "RAD",
                                              "RMC", "FLC", "RMP", "FLP", "PEN"};
// ImportAtom.fieldGiven entry of each code (DUM has none).
const int kGivenEntry[kFieldCodes] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8};

// Which extra line follows each atom line: none, six displacement values for TFB (B) or TFU (U),
// or four vector values for VEC.
enum class SecondLine { None, B, U, Vector };

// Values of a DEFAULT line; each applies only when its flag is set.
struct Defaults {
    bool typeSet = false, radiusSet = false, rimSet = false, fillSet = false;
    bool rimPatternSet = false, fillPatternSet = false, penSet = false;
    int32_t type = 0;
    double radius = 0;
    int32_t rim[3] = {}, fill[3] = {};
    int32_t rimPattern = 0, fillPattern = 0, pen = 0;
};

// The end of parsing asked for by a Cancel.
struct Cancelled {
};

// Keeps the parsing state shared by the member functions: the current upper-cased line, the field
// cursor, the FIELDS layout, the DEFAULT values, the FACTOR scale and the record counter. Header
// must run before the record loop in Parse, and all input comes from importStream.
class FreeFormParser
{
  public:
    explicit FreeFormParser(ImportHeader& header) : h_(header) {}
    bool Parse();

  private:
    ImportHeader& h_;
    char line_[kLineChars + 2] = {}; // kLineChars characters, "\n" cut, terminator
    int length_ = 0;
    bool atEnd_ = false;
    int cursor_ = 0; // where the next field search starts
    std::string field_;
    bool fieldLast_ = false; // the field ends the line
    // Without a FIELDS line, or after a FIELDS line that lacks LAB or COO, each atom line is read
    // as a label followed by three coordinates.
    int fields_[kFieldSlots] = {kLab, kCoo};
    int fieldCount_ = 2;
    SecondLine mode_ = SecondLine::None;
    Defaults defaults_;
    // Set by a FACTOR line; every atom coordinate is multiplied by it.
    double factor_ = 1.0;
    // Counts atom records, not file lines. FIELDS and DEFAULT lines share the number of the atom
    // line that follows them.
    int record_ = 0;

    bool ReadLine();
    void Rewind() { cursor_ = 0; }
    bool NextField();
    double Real() const;
    int32_t Integer() const;
    bool FieldBegins(const char* word) const
    {
        return field_.compare(0, std::strlen(word), word) == 0;
    }
    bool Header();
    void FieldsLine();
    bool DefaultLine();
    bool AtomLine();
    // An OK/Cancel question naming the record; Cancel ends parsing.
    void Ask(const char* format, ...) __attribute__((format(printf, 2, 3)));
    std::string RestAfterField(int column) const;
};

// Reading stops at the first '\n', '\r' or terminator, and the characters are upper-cased. Lines
// made only of blanks are skipped, while a line holding a tab is kept. At end of input the line is
// emptied and false is returned.
bool FreeFormParser::ReadLine()
{
    char buffer[kLineChars + 2];
    for (;;) {
        if (importStream == nullptr ||
            readtextline(buffer, importStream) == nullptr) {
            atEnd_ = true;
            line_[0] = '\0';
            length_ = 0;
            Rewind();
            return false;
        }
        int n = 0;
        while (n < kLineChars && buffer[n] != '\0' && buffer[n] != '\n' && buffer[n] != '\r') {
            line_[n] = static_cast<char>(std::toupper(static_cast<unsigned char>(buffer[n])));
            ++n;
        }
        line_[n] = '\0';
        length_ = n;
        Rewind();
        // Only ' ' counts as blank here. A line of tabs or commas is returned, and NextField then
        // finds no field in it.
        for (int i = 0; i < n; ++i)
            if (line_[i] != ' ')
                return true;
    }
}

// Runs of blanks, commas and tabs count as one separator, so empty fields are not seen. For
// example, "1,,2" gives the two fields "1" and "2". fieldLast_ tells whether the field reaches the
// end of the line.
bool FreeFormParser::NextField()
{
    auto separator = [](char c) {
        return c == ' ' || c == ',' || c == '\t' || c == '\r' || c == '\n' || c == '\0';
    };
    int p = cursor_;
    while (p < length_ && separator(line_[p]))
        ++p;
    if (p >= length_)
        return false;
    const int start = p;
    while (p < length_ && !separator(line_[p]))
        ++p;
    field_.assign(line_ + start, p - start);
    fieldLast_ = p == length_;
    cursor_ = p;
    return true;
}

double FreeFormParser::Real() const
{
    // Text from the first '(' on is dropped, so "0.1234(5)" reads as 0.1234. Text that is not a
    // number gives 0 through atof.
    std::string text = field_.substr(0, field_.find('('));
    text.resize(std::min<size_t>(text.size(), kNumberChars));
    const double v = std::atof(text.c_str());
    return std::isfinite(v) ? v : 0.0; // nan and inf are no numbers here
}

int32_t FreeFormParser::Integer() const
{
    std::string text = field_.substr(0, field_.find('('));
    text.resize(std::min<size_t>(text.size(), kNumberChars));
    const long v = std::strtol(text.c_str(), nullptr, 10);
    // Clamps to the int32 range, so "3000000000" becomes 2147483647.
    return static_cast<int32_t>(std::max<long>(INT32_MIN, std::min<long>(INT32_MAX, v)));
}

void FreeFormParser::Ask(const char* format, ...)
{
    char text[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // The message is cut to 159 characters. OK lets parsing go on, and Cancel throws Cancelled,
    // which Parse catches.
    if (showmessage(text, "", MsgButtons::OkCancel) != MsgAnswer::Ok)
        throw Cancelled{};
}

std::string FreeFormParser::RestAfterField(int column) const
{
    // Returns the line from column to its end, or an empty string when column is at or past the
    // end.
    return column < length_ ? std::string(line_ + column) : std::string();
}

// A field that starts with a number.
bool isnumber(const std::string& text)
{
    char* end = nullptr;
    // True when strtod consumed anything, so "1.5ABC" counts as a number and "ABC" does not.
    std::strtod(text.c_str(), &end);
    return end != text.c_str();
}

// Trims blanks at both ends.
std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The keyword lines before the first record; false when the file gave nothing to read.
bool FreeFormParser::Header()
{
    // Keywords match by prefix, so "TITLE" is a TITL line and "FORMAT" is a FORM line. Each
    // keyword line is handled and the next line read. A file that ends after keyword lines,
    // without a record, also returns false.
    for (;;) {
        if (!ReadLine()) {
            errormessage("Input error reading first line");
            return false;
        }
        if (!NextField()) {
            errormessage("No fields found in first line");
            return false;
        }
        if (FieldBegins("FACTOR")) {
            // A FACTOR line without a numeric second field is skipped. For example, "FACTOR 0.5"
            // halves every coordinate read later.
            if (NextField() && isnumber(field_))
                factor_ = Real();
            else
                warningmessage("Error in FACTOR line - line will be ignored");
        } else if (FieldBegins("TITL")) {
            // cursor_ sits just after the keyword field, so the title is the rest of the line, cut
            // to 75 characters and then trimmed.
            copyimporttext(h_.title,
                           trimmed(RestAfterField(cursor_).substr(0, kTitleChars)).c_str());
        } else if (FieldBegins("CELL")) {
            char word[16];
            double c[6];
            // The keyword itself fills the %s, so all seven conversions must succeed.
            if (sscanfields(line_, "%s %f %f %f %f %f %f", word, &c[0], &c[1], &c[2], &c[3], &c[4],
                            &c[5]) == 7) {
                std::copy(c, c + 6, h_.cell);
                h_.cellFound = 1;
            } else {
                errormessage("Error in CELL line - line will be ignored");
            }
        } else if (FieldBegins("SPGP")) {
            copyimporttext(h_.spaceGroupHM,
                           trimmed(RestAfterField(kTextColumn).substr(0, kSymbolChars)).c_str());
        } else if (FieldBegins("HALL")) {
            // HALL takes everything after its keyword field, whatever the column. An empty text is
            // reported with the SPGP message.
            const std::string hall = trimmed(RestAfterField(cursor_));
            if (hall.empty())
                errormessage("Error in SPGP line - line will be ignored");
            else
                copyimporttext(h_.spaceGroupHall, hall.substr(0, kHallChars).c_str());
        } else if (FieldBegins("SYMM")) {
            std::string op = RestAfterField(kTextColumn).substr(0, kSymmChars);
            // Blanks are removed, so "SYMM -X, Y+1/2, -Z" becomes "-X,Y+1/2,-Z". hasSymOps is set
            // only when addsymline accepts the text.
            op.erase(std::remove(op.begin(), op.end(), ' '), op.end());
            if (!op.empty() && addsymline(op.c_str()))
                h_.hasSymOps = 1;
        } else if (FieldBegins("LATT")) {
            char word[16], letter[16];
            int32_t acentric = 0;
            if (sscanfields(line_, "%s %s %d", word, letter, &acentric) == 3) {
                // Only the first character of the second word is kept as the centring letter.
                h_.centringLetter[0] = letter[0];
                h_.centringLetter[1] = '\0';
                h_.acentric = acentric;
            } else {
                errormessage("Error in LATT line - line will be ignored");
            }
        } else if (FieldBegins("FORM")) {
            char word[16];
            double f[4];
            if (sscanfields(line_, "%s %f %f %f %f", word, &f[0], &f[1], &f[2], &f[3]) == 5)
                addcrystalface(f[0], f[1], f[2], f[3]);
            else
                errormessage("Error in FORM line - line will be ignored");
        } else {
            // The first line that is no keyword stays in line_. Parse reads it as the first record
            // instead of reading a new line.
            Rewind();
            return true;
        }
    }
}

void FreeFormParser::FieldsLine()
{
    int count = 0;
    // The mode starts from the previous FIELDS line, so a TFB given earlier stays in force unless
    // this line changes it.
    SecondLine mode = mode_;
    while (NextField()) {
        // Only the first three characters are compared, so "LABEL" counts as LAB and "COORD" as
        // COO. A word shorter than three characters matches nothing.
        const std::string word = field_.substr(0, 3);
        // TFB counts only as the line's last word, with nothing after it.
        if (field_ == "TFB" && fieldLast_) {
            mode = SecondLine::B;
            continue;
        }
        if (word == "TFU") {
            mode = SecondLine::U;
            continue;
        }
        if (word == "VEC") {
            // VEC after TFB or TFU is reported and the vector wins. TFU after VEC switches back
            // without a message.
            if (mode != SecondLine::None)
                errormessage(
                    "Temp. factors not allowed with vectors - Temp. factors will not be read");
            mode = SecondLine::Vector;
            continue;
        }
        if (count >= kFieldSlots)
            continue;
        int code = -1;
        for (int c = 0; c < kFieldCodes && field_.size() >= 3; ++c)
            if (word == kFieldWords[c])
                code = c;
        if (code < 0) {
            errormessage("Unrecognized field in FIELDS line - this field will be read as DUM");
            code = kDum;
            // An unknown word resets the mode. Only a TFB, TFU or VEC after it on the same line
            // takes effect.
            mode = SecondLine::None;
        }
        fields_[count++] = code;
    }
    fieldCount_ = count;
    mode_ = mode;
    const bool hasLab = std::find(fields_, fields_ + count, kLab) != fields_ + count;
    const bool hasCoo = std::find(fields_, fields_ + count, kCoo) != fields_ + count;
    // The layout falls back to LAB COO when either code is missing, but the second-line mode
    // chosen on this line is kept.
    if (!hasLab || !hasCoo) {
        errormessage("LAB or COO field not found in FIELDS line - fields will be:  LAB COO");
        fields_[0] = kLab;
        fields_[1] = kCoo;
        fieldCount_ = 2;
    }
}

// False when a Cancel ended the parsing.
bool FreeFormParser::DefaultLine()
{
    // Each DEFAULT line replaces all earlier defaults, so a DEFAULT line with no recognised word
    // clears them.
    defaults_ = Defaults{};
    // Keeps the text after '=', so "RAD=0.35" becomes "0.35". The value must be written in the
    // same field as its keyword, because "RAD = 0.35" has the field "RAD" and is ignored.
    auto value = [this]() { field_.erase(0, field_.find('=') + 1); };
    while (NextField()) {
        const std::string word = field_.substr(0, 4);
        if (word == "TYP=") {
            value();
            defaults_.type = Integer();
            defaults_.typeSet = true;
        } else if (word == "RAD=") {
            value();
            defaults_.radius = Real();
            defaults_.radiusSet = true;
        } else if (word == "RMC=" || word == "FLC=") {
            int32_t* colour = word == "RMC=" ? defaults_.rim : defaults_.fill;
            value();
            int32_t c[3] = {Integer(), 0, 0};
            bool complete = true;
            for (int k = 1; k < 3 && complete; ++k) {
                // The other two components are the following fields, so "RMC=255,0,0" gives 255,
                // 0, 0.
                complete = NextField();
                if (complete)
                    c[k] = Integer();
            }
            // With OK, the defaults read so far stay, while this colour and the rest of the line
            // are dropped. With Cancel, Parse stops but keeps the atoms already read.
            if (!complete) {
                if (showmessage(std::string("Error reading DEFAULT line - line ") +
                                    std::to_string(record_),
                                "", MsgButtons::OkCancel) != MsgAnswer::Ok)
                    return false;
                return true;
            }
            std::copy(c, c + 3, colour);
            (word == "RMC=" ? defaults_.rimSet : defaults_.fillSet) = true;
        } else if (word == "RMP=") {
            value();
            defaults_.rimPattern = Integer();
            defaults_.rimPatternSet = true;
        } else if (word == "FLP=") {
            value();
            defaults_.fillPattern = Integer();
            defaults_.fillPatternSet = true;
        } else if (word == "PEN=") {
            value();
            defaults_.pen = Integer();
            defaults_.penSet = true;
        }
    }
    return true;
}

// One atom line with its second line; false when a Cancel or a failed append ends parsing.
bool FreeFormParser::AtomLine()
{
    ImportAtom atom{};
    // -1 marks an atom without a displacement line.
    atom.displacementKind = -1;
    bool complete = true;
    bool labelRead = false;
    static const char* const kOrdinal[3] = {"", "2nd", "3rd"};
    Rewind();
    for (int pos = 0; pos < fieldCount_ && complete; ++pos) {
        const int code = fields_[pos];
        // A missing field stops the field loop after the question. The atom is still stored, but
        // its second line is not read.
        if (!NextField()) {
            Ask("Field %d in line %d not found", pos + 1, record_);
            complete = false;
            break;
        }
        switch (code) {
        case kLab:
            copyimporttext(atom.label, field_.substr(0, 6).c_str());
            labelRead = true;
            break;
        case kCoo: {
            double c[3] = {Real(), 0, 0};
            for (int k = 1; k < 3; ++k) {
                if (NextField())
                    c[k] = Real();
                else
                    Ask("%s fractional coordinate field not found in line %d", kOrdinal[k],
                        record_);
            }
            // For example, with FACTOR 0.5 a coordinate of 0.2 is stored as 0.1. A component whose
            // field is missing stays 0.
            atom.x = c[0] * factor_;
            atom.y = c[1] * factor_;
            atom.z = c[2] * factor_;
            break;
        }
        case kTyp:
            atom.type = Integer();
            break;
        case kRad:
            atom.radius = Real();
            break;
        case kRmc:
        case kFlc: {
            int32_t* colour = code == kRmc ? atom.rimColour : atom.fillColour;
            const char* what = code == kRmc ? "rim" : "fill";
            colour[0] = Integer();
            static const char* const kComponent[3] = {"", "Green", "Blue"};
            for (int k = 1; k < 3; ++k) {
                if (NextField())
                    colour[k] = Integer();
                else
                    Ask("%s %s color component field not found in line %d", kComponent[k], what,
                        record_);
            }
            break;
        }
        case kRmp:
            atom.rimPattern = Integer();
            break;
        case kFlp:
            atom.fillPattern = Integer();
            break;
        case kPen:
            atom.pen = Integer();
            break;
        default:
            break;
        }
        // Every field listed in the layout is marked as given, even when a later component of it
        // was missing.
        if (kGivenEntry[code] >= 0)
            atom.fieldGiven[kGivenEntry[code]] = 1;
    }

    // After a missing field, defaults apply only when the label had been read before it.
    bool applyDefaults = complete || labelRead;
    if (complete && mode_ != SecondLine::None) {
        const bool vector = mode_ == SecondLine::Vector;
        if (!ReadLine()) {
            Ask(vector ? "Error reading vector line %d"
                       : "Error reading temperature factor line %d",
                record_);
            applyDefaults = false;
        } else if (vector) {
            clearscanvalues();
            double* v = AppState.scanValues;
            // The scan values are cleared first, so numbers missing from the vector line keep
            // whatever clearscanvalues left there.
            sscanfields(line_, "%f %f %f %f", &v[0], &v[1], &v[2], &v[3]);
            std::copy(v, v + 4, atom.vector);
            atom.hasVector = 1;
        } else {
            clearscanvalues();
            double* v = AppState.scanValues;
            sscanfields(line_, "%f %f %f %f %f %f", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
            std::copy(v, v + 6, atom.anisoDisplacement);
            atom.hasDisplacement = 1;
            // The displacement is isotropic when the second value is zero. For example, "0.05 0 0
            // 0 0 0" gives kind 10 under TFU and kind 6 under TFB, each with an isotropic value of
            // 0.05. Anisotropic values give 0 under TFB and 8 under TFU.
            const bool isotropic = v[1] == 0.0;
            if (mode_ == SecondLine::B)
                atom.displacementKind = isotropic ? 6 : 0;
            else
                atom.displacementKind = isotropic ? 10 : 8;
            if (isotropic)
                atom.isoDisplacement = v[0];
        }
    }

    // Defaults override values read from the line. For example, DEFAULT TYP=3 replaces the TYP
    // field of every later atom.
    if (applyDefaults) {
        const Defaults& d = defaults_;
        if (d.typeSet) {
            atom.type = d.type;
            atom.fieldGiven[2] = 1;
        }
        if (d.radiusSet) {
            atom.radius = d.radius;
            atom.fieldGiven[3] = 1;
        }
        if (d.rimSet) {
            std::copy(d.rim, d.rim + 3, atom.rimColour);
            atom.fieldGiven[4] = 1;
        }
        if (d.fillSet) {
            std::copy(d.fill, d.fill + 3, atom.fillColour);
            atom.fieldGiven[5] = 1;
        }
        if (d.rimPatternSet) {
            atom.rimPattern = d.rimPattern;
            atom.fieldGiven[6] = 1;
        }
        if (d.fillPatternSet) {
            atom.fillPattern = d.fillPattern;
            atom.fieldGiven[7] = 1;
        }
        if (d.penSet) {
            atom.pen = d.pen;
            atom.fieldGiven[8] = 1;
        }
    }
    copyimporttext(atom.labelCopy, atom.label);
    atom.presentFlag = 1;
    atom.occupancy = 1.0;
    // The serial number is the atom's type number.
    atom.serial = atom.type;
    // A false result from addimportatom makes Parse return false.
    return addimportatom(atom, atom.label, atom.label);
}

bool FreeFormParser::Parse()
{
    if (!Header())
        return false;
    try {
        bool unused = true; // the line that ended the keyword lines
        // Each record may be preceded by one FIELDS line and then one DEFAULT line, in that order.
        // A FIELDS line that comes after a DEFAULT line is read as an atom line.
        for (;;) {
            ++record_;
            // The first pass reuses the line that Header left unread.
            if (!unused && !ReadLine())
                break;
            unused = false;
            Rewind();
            // A line with no field is reported twice, then AtomLine asks about field 1. With OK,
            // an atom with an empty label is still stored.
            if (!NextField())
                errormessage("No fields found");
            else if (FieldBegins("FIELDS")) {
                FieldsLine();
                if (!ReadLine())
                    break;
            }
            Rewind();
            if (!NextField()) {
                errormessage("No fields found in first line");
            } else if (FieldBegins("DEFAULT")) {
                // A Cancel inside DefaultLine ends the loop; the atoms read so far are kept and
                // true is returned.
                if (!DefaultLine())
                    break;
                if (!ReadLine())
                    break;
            }
            if (!AtomLine())
                return false; // the atom could not be stored
        }
    } catch (const Cancelled&) {
        // The atoms read so far are imported.
    }
    return true;
}

} // namespace

bool parsefreeform(ImportHeader& header)
{
    header = ImportHeader{};
    // acentric starts at 1 and is changed only by a LATT line.
    header.acentric = 1;
    FreeFormParser parser(header);
    return parser.Parse();
}

bool readfreeform(bool fileOpen)
{
    setimportformat(0);
    // When fileOpen is true, importStream must already be open; no options are asked and no file
    // is opened.
    if (!fileOpen) {
        if (!askimportoptions())
            return false;
        importStream = openimportfile(true);
        if (importStream == nullptr)
            return false;
    }
    resetstructure(0);
    ImportHeader header;
    const bool parsed = parsefreeform(header);
    // The header is passed on only after a successful parse, including one ended by a Cancel.
    if (parsed)
        finishimport(false, header);
    // The stream is closed and cleared whether or not parsing succeeded.
    if (importStream != nullptr)
        std::fclose(importStream);
    importStream = nullptr;
    return parsed;
}
