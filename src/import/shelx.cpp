// The SHELX reader. Include files ("+name") are read only from inside the folder of the
// imported file: a name is taken relative to the folder of the file that names it, and one
// that is absolute, climbs with "..", resolves through a link to outside that folder or is
// not a regular file is refused with its resolved path and the reason.
#include "import/shelx.h"

#include "base/appstate.h"
#include "base/roundtoint.h"
#include "base/services.h"
#include "base/strutil.h"
#include "base/textio.h"
#include "import/importfile.h"
#include "import/importrecords.h"
#include "platform/msgservice.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The import code handed to setimportformat before the options are asked or any line is read.
constexpr int kShelxCode = 2;
constexpr int kReadChars = 127;         // characters of one line as read
// A joined line whose text before its line end is longer than this is dropped whole with a
// warning, rather than being cut.
constexpr size_t kLineRoom = 255;       // characters of a line once continuations are joined
// The search for a comment "!" or a continuation "=" stops here, so any text past 256 characters
// of a line is cut off.
constexpr size_t kCutScan = 256;        // characters looked at when a line is cut
// Include refuses a fifth nested file, when files_ already holds the main file and four includes.
constexpr int kIncludeDepth = 4;        // include files open at once below the main file
// Counted over every file together, including each "END" put in place of a failed read, so a run
// of endless includes still stops.
constexpr long kLineLimit = 1000000;    // lines read over the main file and its includes
constexpr int kElementSlots = 20;       // SFAC entries
constexpr int kNameChars = 6;           // SFAC names and atom labels
constexpr int kFreeVariableSlots = 100; // FVAR values
constexpr int kExyzLimit = 10;
constexpr int kTitleChars = 75;
constexpr int kTitleColumn = 5; // TITL and SYMM texts start at the sixth character
constexpr int kFirstAtoms = 20;
constexpr int kAnisoValues = 6; // U11 U22 U33 U23 U13 U12
// Free-variable codes: |v| up to 8 is a value, below 17 a fixed value v - 10, else 10 m + p.
constexpr double kFreeValueLimit = 8.0;
constexpr double kFixedLimit = 17.0;

// End of string, newline and carriage return all end a line, so the test works whether or not the
// line break is still in the buffer.
bool lineend(char c)
{
    return c == '\0' || c == '\n' || c == '\r';
}

bool separator(char c)
{
    return c == ' ' || c == '\t' || c == ',' || c == ';';
}

// Splits at runs of separators and keeps no empty words, so "SFAC C,H  N" gives "SFAC", "C", "H"
// and "N".
std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && separator(text[i]))
            ++i;
        const size_t start = i;
        while (i < text.size() && !separator(text[i]))
            ++i;
        if (i > start)
            out.push_back(text.substr(start, i - start));
    }
    return out;
}

// A case-blind prefix test: "cell 0.71 ..." matches "CELL", and so does any word that merely
// begins with it.
bool keyword(const std::string& line, const char* word)
{
    const int n = static_cast<int>(std::strlen(word));
    return line.size() >= static_cast<size_t>(n) && nocasencmp(line.c_str(), word, n) == 0;
}

// One entry for each open file, with the main file first; line counts the lines read from it so
// far and goes into messages and skipped-atom reports.
struct OpenFile {
    FILE* stream;
    fs::path folder; // where the names of its include lines are looked up
    std::string name;
    int line;
};

enum class Outcome { Finished, Abandoned };

class ShelxReader {
public:
    explicit ShelxReader(ImportHeader& header) : h_(header) {}
    // Closes only the include files, also when Read returns early on an abandoned import; the main
    // stream belongs to closeimport.
    ~ShelxReader() { CloseIncludes(); }
    Outcome Read();
    // The end of reading: the lattice warning and the symmetry when no SYMM line was met.
    void End();

private:
    ImportHeader& h_;
    std::vector<OpenFile> files_;
    fs::path root_; // the imported file's folder, resolved; empty: no include is read
    long linesRead_ = 0;
    // The part of a line before its "="; it is put in front of the next line read, and pending_
    // marks that one is waiting.
    std::string saved_; // a line continued with "="
    bool pending_ = false;
    // Values in FVAR order across all FVAR lines: entry k - 1 is free variable k of a code 10 k +
    // p.
    std::vector<double> freeVariables_;
    bool freeVariablesWarned_ = false;
    // SFAC names in order; the SFAC number n on an atom line names entry n - 1.
    char elements_[kElementSlots][kNameChars + 1] = {};
    int elementCount_ = 0;
    int exyzCount_ = 0;
    int peaksPassed_ = 0; // Q lines: electron-density peaks, not atoms
    // While inFrag_ is set (between FRAG and FEND) Other passes every line over, so fragment atoms
    // are not taken as atoms.
    bool lattSeen_ = false, symmSeen_ = false, inFrag_ = false;

    void CloseIncludes();
    void Include(const char* line);
    std::string Where() const;
    // The line being read in the main file; 0 inside an include file.
    int MainLine() const;
    void Title(const std::string& text);
    void Cell(const std::string& line);
    void Fvar(const std::string& line);
    void Latt(const std::string& line);
    void Symm(const std::string& line);
    void Sfac(const std::string& line);
    void AddElement(const std::string& name, bool& warned);
    // Atom line or question; false when the user abandons the import.
    bool Other(const std::string& line);
    // Q1, Q2, ...: SHELX's names of the unassigned electron-density peaks that a refinement or
    // a solution prints after the atoms; their SFAC number is a placeholder, not an element.
    static bool PeakLabel(const char* label);
    // False when the atom could not be stored.
    bool Atom(const char* label, int sfac, int numbers);
    // The value of a number written with a free-variable code; null, or why it has none.
    const char* Resolve(double v, double& out) const;
};

void ShelxReader::CloseIncludes()
{
    while (files_.size() > 1) {
        std::fclose(files_.back().stream);
        files_.pop_back();
    }
}

std::string ShelxReader::Where() const
{
    return files_.back().name + ", line " + std::to_string(files_.back().line);
}

int ShelxReader::MainLine() const
{
    return files_.size() == 1 ? files_.back().line : 0;
}

// The checks run in order and the first one that fails gives the reason; the lexical ".." test
// looks at the name as written, while the canonical path catches links that lead elsewhere.
void ShelxReader::Include(const char* line)
{
    if (static_cast<int>(files_.size()) - 1 >= kIncludeDepth) {
        warnlimit(kIncludeDepth + 1, "nested include files");
        return;
    }
    std::string name;
    // The file name is the first field after the "+".
    sscanfields(line + 1, "%s", &name);
    const fs::path written(name);
    // The path as named, kept for the message even when it cannot be resolved.
    const fs::path candidate = written.is_absolute() ? written : files_.back().folder / written;
    std::string reason;
    bool climbs = false;
    for (const fs::path& part : written)
        climbs = climbs || part == "..";
    std::error_code ec;
    fs::path real;
    if (name.empty())
        reason = "no file name";
    else if (written.is_absolute())
        reason = "an absolute path is not followed";
    else if (climbs)
        reason = "\"..\" is not followed out of the folder of the imported file";
    else if (root_.empty())
        reason = "the folder of the imported file is not known";
    else if (real = fs::canonical(candidate, ec), ec)
        reason = ec.message();
    else {
        // Relative to root_, a file in the folder gives, say, "sub/a.ins"; one outside it begins
        // with "..", and an empty result means no relation at all.
        const fs::path relative = real.lexically_relative(root_);
        if (relative.empty() || *relative.begin() == "..")
            reason = "it leads out of the folder of the imported file";
        else if (!fs::is_regular_file(real, ec))
            reason = "not a regular file";
    }
    FILE* stream = nullptr;
    if (reason.empty()) {
        stream = std::fopen(real.c_str(), "r");
        if (stream == nullptr)
            reason = std::strerror(errno);
    }
    // On any refusal the include line is passed over and reading goes on in the file that named
    // it.
    if (stream == nullptr) {
        errormessage("Open failed for include file \"%s\" (%s)", candidate.c_str(), reason.c_str());
        return;
    }
    // The new file's own folder becomes the base for the names of its includes; its line count
    // starts at 0.
    files_.push_back({stream, real.parent_path(), real.filename().string(), 0});
}

// Keeps the text from the sixth character up to a "!" or the line end, cut to 75 characters: "TITL
// abc ! x" gives "abc ".
void ShelxReader::Title(const std::string& text)
{
    size_t end = 0;
    while (end < text.size() && !lineend(text[end]) && text[end] != '!')
        ++end;
    const std::string title = end > kTitleColumn ? text.substr(kTitleColumn, end - kTitleColumn)
                                                 : std::string();
    copyimporttext(h_.title, title.substr(0, kTitleChars).c_str());
}

void ShelxReader::Cell(const std::string& line)
{
    char word[8];
    double wavelength = 0, c[6] = {};
    // Exactly eight fields are needed: the word, the wavelength (read, then not kept) and the six
    // cell values.
    const int n = sscanwholefields(line.c_str(), "%s %f %f %f %f %f %f %f", word, &wavelength,
                                   &c[0], &c[1], &c[2], &c[3], &c[4], &c[5]);
    if (n != 8) {
        warningmessage("The CELL line cannot be read (%s) - the line is ignored", Where().c_str());
        return;
    }
    // A cell that cannot be (an edge or angle of 0) is refused by the completion.
    for (int i = 0; i < 6; ++i)
        h_.cell[i] = c[i];
    h_.cellFound = 1;
    // Stays 0 when the CELL line comes from an include file.
    h_.cellLine = MainLine();
}

// n counts the keyword too, so a line with n fields adds n - 1 values, at most ten a line; once
// 100 are held the rest are dropped with one warning for the whole read.
void ShelxReader::Fvar(const std::string& line)
{
    clearscanvalues();
    double* v = AppState.scanValues;
    char word[8];
    const int n = sscanwholefields(line.c_str(), "%s %f %f %f %f %f %f %f %f %f %f", word, &v[0],
                                   &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9]);
    for (int i = 0; i + 1 < n; ++i) {
        if (static_cast<int>(freeVariables_.size()) >= kFreeVariableSlots) {
            if (!freeVariablesWarned_)
                warnlimit(kFreeVariableSlots, "free variables");
            freeVariablesWarned_ = true;
            return;
        }
        freeVariables_.push_back(v[i]);
    }
}

// The sign gives the centre of symmetry and the size the centring: LATT -4 gives letter F, index 5
// and acentric 1; a size of 0 or above 7 keeps the preset P but still counts as a LATT line.
void ShelxReader::Latt(const std::string& line)
{
    char word[8];
    int32_t n = 0;
    if (sscanwholefields(line.c_str(), "%s %d", word, &n) != 2) {
        warningmessage("The LATT line holds no lattice number (%s) - the line is ignored",
                       Where().c_str());
        return;
    }
    struct Centring {
        const char* letter;
        int index;
    };
    static const Centring kCentrings[8] = {{nullptr, 0}, {"P", 1}, {"I", 6}, {"R", 7},
                                           {"F", 5},     {"A", 2}, {"B", 3}, {"C", 4}};
    h_.acentric = n < 0 ? 1 : 0;
    // Taking the size in long keeps the negation of the smallest int from overflowing.
    const long size = n < 0 ? -static_cast<long>(n) : n;
    if (size >= 1 && size <= 7) {
        copyimporttext(h_.centringLetter, kCentrings[size].letter);
        h_.latticeIndex = kCentrings[size].index;
    }
    lattSeen_ = true;
}

// Drops every blank and tab after the keyword, so "SYMM -X, Y+1/2, -Z" hands on "-X,Y+1/2,-Z".
void ShelxReader::Symm(const std::string& line)
{
    std::string op;
    for (size_t i = kTitleColumn; i < line.size(); ++i)
        if (line[i] != ' ' && line[i] != '\t')
            op += line[i];
    if (addsymline(op.c_str(), MainLine())) {
        symmSeen_ = true;
        h_.hasSymOps = 1;
    }
}

void ShelxReader::AddElement(const std::string& name, bool& warned)
{
    if (elementCount_ >= kElementSlots) {
        if (!warned)
            warnlimit(kElementSlots, "SFAC elements");
        warned = true;
        return;
    }
    copyimporttext(elements_[elementCount_++], name.c_str());
}

// Two forms: when the third word is a number the line defines one element, its second word, which
// is added to the list; otherwise the list starts over with every word after SFAC, as "SFAC C H N
// O" gives four entries.
void ShelxReader::Sfac(const std::string& line)
{
    clearscanvalues();
    const std::vector<std::string> w = words(line);
    double number = 0;
    // Local to one line, so the limit of 20 is warned at most once per SFAC line.
    bool warned = false;
    if (w.size() >= 3 && wholenumber(w[2], number)) {
        AddElement(w[1], warned);
        return;
    }
    elementCount_ = 0;
    for (size_t i = 1; i < w.size(); ++i)
        AddElement(w[i], warned);
}

// Worked codes: 0.25 stays 0.25; 11 is the fixed value 1; -10.5 is -0.5; 21 gives m 2, p 1 and
// FV(2); 30.5 gives 0.5 FV(3); -31 gives m -3, p -1 and -(FV(3) - 1).
const char* ShelxReader::Resolve(double v, double& out) const
{
    const double size = std::fabs(v);
    if (size <= kFreeValueLimit) {
        out = v;
        return nullptr;
    }
    if (size < kFixedLimit) {
        out = v > 0 ? v - 10.0 : v + 10.0;
        return nullptr;
    }
    const int m = roundtoint(v / 10.0);
    const double p = v - 10.0 * m;
    const long k = m < 0 ? -static_cast<long>(m) : m;
    // A code naming a free variable beyond those read gives the reason, and the atom is then
    // skipped.
    if (k < 1 || k > static_cast<long>(freeVariables_.size()))
        return "a free variable that no FVAR line gives";
    const double fv = freeVariables_[static_cast<size_t>(k - 1)];
    out = m > 0 ? p * fv : p * (fv - 1.0);
    return std::isfinite(out) ? nullptr : "a value out of range";
}

// True for "Q12" or "q3"; false for "Q", "QA" and "Q1A".
bool ShelxReader::PeakLabel(const char* label)
{
    if (label[0] != 'Q' && label[0] != 'q')
        return false;
    if (label[1] == '\0')
        return false;
    for (const char* c = label + 1; *c != '\0'; ++c)
        if (*c < '0' || *c > '9')
            return false;
    return true;
}

// numbers counts the values after label and SFAC number: three coordinates, then maybe the
// occupancy and the displacement values.
bool ShelxReader::Atom(const char* label, int sfac, int numbers)
{
    const double* v = AppState.scanValues;
    ImportAtom a{};
    a.presentFlag = 1;
    // Without an occupancy 11.0 is used, which Resolve reads as the fixed value 1.
    double raw[10] = {v[0], v[1], v[2], numbers >= 4 ? v[3] : 11.0};
    int count = 4;
    a.displacementKind = -1;
    // After the occupancy: one U; one U and the peak height that structure-solution programs
    // print after it (which no free variable resolves); or the six anisotropic U.
    const int displacements = numbers - 4;
    // With two values after the occupancy only the first, the U, is kept; the peak height is not
    // resolved.
    if (displacements == 1 || displacements == 2) {
        raw[count++] = v[4];
        a.displacementKind = 10;
    } else if (displacements == kAnisoValues) {
        // Written U11 U22 U33 U23 U13 U12, kept U11 U22 U33 U12 U13 U23.
        const double u[6] = {v[4], v[5], v[6], v[9], v[8], v[7]};
        for (double x : u)
            raw[count++] = x;
        a.displacementKind = 8;
    } else if (displacements > 0) {
        skipimportatom("neither one displacement value U (and a peak height) nor six",
                       files_.back().line);
        return true;
    }
    double value[10];
    for (int i = 0; i < count; ++i)
        if (const char* why = Resolve(raw[i], value[i])) {
            skipimportatom(why, files_.back().line);
            return true;
        }
    a.x = value[0];
    a.y = value[1];
    a.z = value[2];
    a.occupancy = value[3];
    if (a.displacementKind == 10) {
        a.isoDisplacement = value[4];
        a.anisoDisplacement[0] = value[4];
        a.hasDisplacement = 1;
    } else if (a.displacementKind == 8) {
        for (int i = 0; i < 6; ++i)
            a.anisoDisplacement[i] = value[4 + i];
        a.hasDisplacement = 1;
    }
    char name[kNameChars + 1];
    copyimporttext(name, label);
    trimblanks(name, 1, 1, 1, kNameChars + 1);
    copyimporttext(a.label, name);
    copyimporttext(a.labelCopy, name);
    // A number outside the SFAC list leaves the type text empty, so the atom goes on with its
    // label only.
    if (sfac >= 1 && sfac <= elementCount_)
        copyimporttext(a.typeText, elements_[sfac - 1]);
    return addimportatom(a, a.label, a.typeText);
}

// n >= 5 means a label, an SFAC number and three coordinates were read; peaks are sorted out
// before atoms, since their lines look the same.
bool ShelxReader::Other(const std::string& line)
{
    if (isignoredcommand(line.c_str()) || inFrag_)
        return true;
    clearscanvalues();
    double* v = AppState.scanValues;
    char label[kNameChars + 1] = {};
    int32_t sfac = 0;
    const int n = sscanwholefields(line.c_str(), "%s %d %f %f %f %f %f %f %f %f %f %f", label,
                                   &sfac, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7],
                                   &v[8], &v[9]);
    if (n >= 5 && PeakLabel(label)) {
        ++peaksPassed_;
        return true;
    }
    if (n >= 5)
        return Atom(label, sfac, n - 2);
    const std::string first = line.substr(0, 4);
    // The first four characters stand for the command that later lines are checked against.
    const std::string question = "The line \"" + line + "\" - cannot be interpreted - do youwant " +
                                 "to add \"" + first + "\" to the list of commands to be ignored ?";
    switch (showmessage(question, "", MsgButtons::YesNoCancel)) {
    case MsgAnswer::Yes:
        addignoredcommand(first.c_str());
        return true;
    // Cancel leads to a second question, and only its Yes ends the import; any other answer keeps
    // reading.
    case MsgAnswer::Cancel:
        return showmessage("Do you really want to abort input?", "", MsgButtons::YesNo) !=
               MsgAnswer::Yes;
    default:
        return true;
    }
}

// Lines flow as read, include, join, title, cut at "!" and "=", then dispatch by keyword; the
// stack files_ decides which file the next line comes from.
Outcome ShelxReader::Read()
{
    std::error_code ec;
    const fs::path mainPath(AppState.importFilePath);
    // When the main file's path cannot be resolved root_ stays empty, and Include then refuses
    // every include.
    root_ = fs::canonical(mainPath, ec).parent_path();
    if (ec)
        root_.clear();
    files_.push_back({importStream, root_, mainPath.filename().string(), 0});
    char buffer[kReadChars + 2];
    for (;;) {
        if (++linesRead_ > kLineLimit) {
            errormessage("More than %ld lines read from the file and its include files - "
                         "reading stops here",
                         kLineLimit);
            break;
        }
        // A failed read acts as an "END" line: it ends reading in the main file, or closes an
        // include and returns to the file that named it.
        if (readtextline(buffer, files_.back().stream) == nullptr) {
            errormessage("End of file or read error");
            std::strcpy(buffer, "END\n");
        } else {
            ++files_.back().line;
        }
        if (buffer[0] == '\0')
            continue;
        // Include lines are taken before joining, so a waiting continuation joins the line after
        // them.
        if (buffer[0] == '+') {
            Include(buffer);
            continue;
        }
        std::string text;
        if (pending_) {
            text = saved_ + buffer;
            pending_ = false;
            saved_.clear();
            size_t end = 0;
            while (end < text.size() && !lineend(text[end]))
                ++end;
            if (end > kLineRoom) {
                warningmessage("A continued line is longer than %d characters (%s) - the "
                               "joined line is dropped",
                               static_cast<int>(kLineRoom), Where().c_str());
                continue;
            }
        } else {
            text = buffer;
        }
        // TITL is read before the cut, so a "=" in a title does not continue it.
        if (keyword(text, "TITL")) {
            Title(text);
            continue;
        }
        // Cut at the line end, a comment "!" or a continuation "=".
        size_t end = 0;
        bool continued = false;
        while (end < text.size() && end < kCutScan && !lineend(text[end]) && text[end] != '!') {
            if (text[end] == '=') {
                continued = true;
                break;
            }
            ++end;
        }
        const std::string line = text.substr(0, end);
        // Passes over lines that are blank, or empty after the cut, as a line that starts with
        // "!".
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        if (continued) {
            saved_ = line;
            pending_ = true;
            continue;
        }
        // Lines that begin with four blanks are not read.
        if ((line.size() >= 4 && line.compare(0, 4, "    ") == 0) || line[0] == '+')
            continue;
        if (keyword(line, "HKLF") || keyword(line, "END")) {
            if (files_.size() == 1)
                break;
            std::fclose(files_.back().stream);
            files_.pop_back();
            continue;
        }
        if (keyword(line, "CELL"))
            Cell(line);
        else if (keyword(line, "FVAR"))
            Fvar(line);
        else if (keyword(line, "LATT"))
            Latt(line);
        else if (keyword(line, "SYMM"))
            Symm(line);
        else if (keyword(line, "FRAG"))
            inFrag_ = true;
        else if (keyword(line, "FEND"))
            inFrag_ = false;
        else if (keyword(line, "SFAC"))
            Sfac(line);
        else if (keyword(line, "EXYZ")) {
            // EXYZ lines are only counted; each one past the tenth brings the limit warning.
            if (++exyzCount_ > kExyzLimit)
                warnlimit(kExyzLimit, "EXYZ commands (multi-atom positions)");
        } else if (!Other(line))
            return Outcome::Abandoned;
    }
    // Reached only by the line limit or the main file's END or HKLF; with the line limit include
    // files may still be open.
    CloseIncludes();
    return Outcome::Finished;
}

// Without SYMM lines the symmetry comes from LATT alone: a centred lattice drops the Hall symbol
// and gives number 1 or 2, an acentric P lattice becomes P1, and a centric P lattice keeps the
// preset "-P 1" and number 2 with only its short symbol set.
void ShelxReader::End()
{
    if (!lattSeen_)
        warningmessage("LATT command not found - centric P lattice will be assumed");
    if (peaksPassed_ > 0)
        warningmessage("%d electron-density peaks (Q1, Q2, ...) passed over - they are not atoms",
                       peaksPassed_);
    if (symmSeen_)
        return;
    if (h_.latticeIndex != 1) {
        // A centred lattice: the identity with the centring and the centre of symmetry,
        // which a bare P1 or P-1 symbol would lose.
        h_.hasSymOps = 1;
        h_.spaceGroupHall[0] = '\0';
        h_.spaceGroupNo = h_.acentric == 1 ? 1 : 2;
        copyimporttext(h_.spaceGroupNumberText, h_.acentric == 1 ? "1" : "2");
        return;
    }
    if (h_.acentric == 1) {
        copyimporttext(h_.spaceGroupHM, "P1");
        copyimporttext(h_.spaceGroupHall, "P 1");
        h_.spaceGroupNo = 1;
        copyimporttext(h_.spaceGroupNumberText, "1");
    } else {
        copyimporttext(h_.spaceGroupHM, "P-1");
    }
}

// The header starts as centric P-1, so a file without LATT or SYMM keeps these, and Latt and End
// change only what the file gives.
void presetheader(ImportHeader& h)
{
    copyimporttext(h.spaceGroupHall, "-P 1");
    copyimporttext(h.spaceGroupNumberText, "2");
    h.spaceGroupNo = 2;
    copyimporttext(h.pointGroupSchoenflies, "i");
    copyimporttext(h.pointGroupHM, "B1");
    copyimporttext(h.centringLetter, "P");
    h.latticeIndex = 1;
    h.acentric = 0;
    h.rhombohedralSetting = 0;
    h.uniqueAxis = 1;
    h.cryPointGroupIndex = 0;
}

// Closes the main stream only; ShelxReader closes its own include files.
void closeimport()
{
    if (importStream != nullptr)
        std::fclose(importStream);
    importStream = nullptr;
}

} // namespace

// With fileOpen the caller has opened importStream already; otherwise the options are asked and
// the file opened here.
bool readshelx(bool fileOpen)
{
    ImportHeader h{};
    setimportformat(kShelxCode);
    if (!fileOpen) {
        if (!askimportoptions())
            return false;
        importStream = openimportfile(true);
        if (importStream == nullptr)
            return false;
    }
    // The structure is reset and room for the first atoms made before any line is read; the stream
    // is closed before End and finishimport, and an abandoned import returns without finishimport.
    resetstructure(2);
    if (!growinputatoms(kFirstAtoms)) {
        closeimport();
        return false;
    }
    presetheader(h);
    ShelxReader reader(h);
    const Outcome outcome = reader.Read();
    closeimport();
    if (outcome == Outcome::Abandoned)
        return false;
    reader.End();
    finishimport(true, h);
    return true;
}
