// The FULLPROF reader. Every read carries the step label of the format's line group it
// belongs to (1, 2, ... 11.41 ...); a read that meets the end of the file, and a count of a
// control line that is negative, end the import with "Error reading file - line: %f" and that
// label. Options whose lines the reader does not know (a resolution file, background kinds -4 and
// below -5, helical, moment and ternary phase options, distance output other than Jdi = 3,
// magnetic phases with a magnetic space group) and cell lines that give no cell are refused
// with the file and line. The file is read twice: the first pass lists the phases (a phase
// after the first that cannot be read ends the list, with a warning), the second reads the
// phases up to the chosen one and keeps only that one's operators and atoms.
#include "import/fullprof.h"

#include "base/appstate.h"
#include "base/strutil.h"
#include "base/textio.h"
#include "import/importfile.h"
#include "import/importrecords.h"
#include "import/readercell.h"
#include "platform/linereader.h"
#include "platform/msgservice.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kFullprofCode = 14;
constexpr int kPhaseLimit = 8;
constexpr int kNameChars = 31;
constexpr int kTitleChars = 69;
constexpr int kSymbolChars = 19;
constexpr int kOperatorFirst = 5;            // operator texts start at the sixth character
constexpr int kOperatorEnd = 80;             // and end at the eightieth
constexpr int kMagFirst = 19, kMagLast = 58; // "Mag" starting at characters 20 to 59
constexpr int kAtomMargin = 10;
constexpr double kSetEnd = -100.0; // first number of the last line of a scattering-factor set

bool lineend(char c)
{
    return c == '\0' || c == '\n' || c == '\r';
}

// The line without its line end.
std::string text(const char* line, size_t from = 0, size_t most = 1000)
{
    std::string out;
    for (size_t i = 0; i < from + most && !lineend(line[i]); ++i)
        if (i >= from)
            out += line[i];
    return out;
}

std::string trimmed(const std::string& s)
{
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

struct Control {
    int32_t job = 0, nph = 0, nba = 0, nex = 0, nsc = 0, cry = 0;
};

struct Phase {
    int32_t nat = 0, dis = 0, ang = 0, jbt = 0, irf = 0, isy = 0, str = 0, furth = 0, nvk = 0,
            npr = 0, more = 0;
};

class FullprofReader {
public:
    explicit FullprofReader(ImportHeader& header) : h_(header) {}
    // One pass over the file; chosen 0 lists the phases, else phases 1..chosen are read and
    // the chosen one is kept. Throws ReadFailure. Returns the number of phases listed: in the
    // listing pass, a phase after the first that cannot be read ends the list there, and Cut()
    // says why.
    int Pass(int chosen);
    const std::string& Cut() const { return cut_; }
    // A failed read or a refused count, named by its step label, at the line in hand or (a
    // file that ends early) past the last line.
    [[noreturn]] void Fail(double label, bool atEnd = false) const
    {
        ReadFailure f = Failure(atEnd, readfailuretext(label));
        f.stage = label;
        throw f;
    }

private:
    ImportHeader& h_;
    ImportLine line_ = {};
    std::string cut_;
    Control c_;
    double line4Third_ = 0;
    int32_t profileStrain_ = 0, profileSize_ = 0; // strain and size models of the phase

    int lineNumber_ = 0;
    bool lineEnded_ = true; // the last piece read ended its line

    // The next line that does not start with "!" and holds more than blanks, counted.
    void Read(double label)
    {
        while (Piece()) {
            if (line_[0] == '!')
                continue;
            for (int i = 0; i < kImportLineSize && !lineend(line_[i]); ++i)
                if (line_[i] != ' ')
                    return;
        }
        Fail(label, true);
    }
    bool Piece()
    {
        if (readtextline(line_, importStream) == nullptr)
            return false;
        if (lineEnded_)
            ++lineNumber_;
        lineEnded_ = std::strchr(line_, '\n') != nullptr;
        return true;
    }
    ReadFailure Failure(bool atEnd, const std::string& reason,
                        ReadFailure::Kind kind = ReadFailure::Kind::BadInput) const
    {
        return {kind, AppState.importFilePath, lineNumber_ + (atEnd && lineEnded_ ? 1 : 0), reason};
    }
    // A block or option of the format that the reader does not take, or a line that does not
    // say what its place in the file needs: the message names the file and the line.
    [[noreturn]] void Refuse(const std::string& reason) const
    {
        ReadFailure f = Failure(false, reason);
        f.showsPlace = true;
        throw f;
    }
    void Skip(double label, long count = 1)
    {
        for (long i = 0; i < count; ++i)
            Read(label);
    }
    void Refuse(double label, long count) const
    {
        if (count < 0)
            Fail(label);
    }
    void Head();
    void ReadPhase(int p, bool keep);
    void Distances();
    void Atoms(const Phase& ph, bool keep);
    void Profile(const Phase& ph);
};

void FullprofReader::Head()
{
    // [1] The title, after "COMM" or "FREE" and up to two blanks.
    if (!Piece())
        Fail(1, true);
    size_t start = 0;
    if (std::strncmp(line_, "COMM", 4) == 0 || std::strncmp(line_, "FREE", 4) == 0) {
        start = 4;
        if (line_[4] == ' ')
            start = 5;
        if (line_[4] != '\0' && line_[5] == ' ')
            start = 6;
    }
    copyimporttext(h_.title, text(line_, start, kTitleChars).c_str());
    // [2] The control line.
    Read(2);
    int32_t f[17] = {};
    sscanwholefields(line_, "%d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d", &f[0], &f[1],
                     &f[2], &f[3], &f[4], &f[5], &f[6], &f[7], &f[8], &f[9], &f[10], &f[11], &f[12],
                     &f[13], &f[14], &f[15], &f[16]);
    c_.job = f[0];
    c_.nph = f[2];
    c_.nba = f[3];
    c_.nex = f[4];
    c_.nsc = f[5] == INT_MIN ? INT_MAX : std::abs(f[5]);
    c_.cry = f[14];
    Refuse(2, c_.nex);
    if (f[11] != 0)
        Refuse("a resolution function read from a file (Res = " + std::to_string(f[11]) +
               " on the control line) is not read");
    // Background kinds: 0 and below -1 are polynomial and series blocks after line 10.1 (of
    // them -4 and below -5 are not read); above 1 a list of points.
    if (c_.cry == 0 && (c_.nba == -4 || c_.nba < -5))
        Refuse("background kind Nba = " + std::to_string(c_.nba) + " is not read");
    if (c_.nph < 1)
        c_.nph = 1;
    if (c_.nph > kPhaseLimit) {
        toomanyphases(kPhaseLimit);
        c_.nph = kPhaseLimit;
    }
    Skip(3);
    line4Third_ = 0;
    if (c_.cry == 0) {
        Read(4);
        if (c_.job >= 0) {
            double v[3] = {};
            if (sscanwholefields(line_, "%f %f %f", &v[0], &v[1], &v[2]) == 3)
                line4Third_ = v[2];
        }
    }
    Skip(5);
    if (c_.cry == 0) {
        // Nba above 1 lists that many background points; the negative kinds are blocks of
        // coefficients after line 10.1.
        if (c_.nba > 1)
            Skip(6, c_.nba);
        Skip(7, c_.nex);
    }
    for (long s = 0; s < c_.nsc; ++s) {
        Skip(8.1);
        for (;;) {
            Read(8.2);
            double first = 0;
            if (sscanwholefields(line_, "%f", &first) == 1 && first == kSetEnd)
                break;
        }
    }
    Skip(9);
    if (c_.cry == 0) {
        Read(10.1);
        if (c_.job >= 0) {
            double v[8];
            int32_t ninth = 0;
            if (sscanwholefields(line_, "%f %f %f %f %f %f %f %f %d", &v[0], &v[1], &v[2], &v[3],
                                 &v[4], &v[5], &v[6], &v[7], &ninth) == 9 &&
                ninth != 0)
                Skip(10.11);
        }
        if (c_.nba == -2)
            Skip(10.4);
        else if (c_.nba == 0 || c_.nba == -1 || c_.nba == -3) {
            Skip(10.2, 2);
            if (c_.nba == -3)
                Skip(10.1, 2);
            if (c_.nba == -1)
                Skip(10.3, 4);
        } else if (c_.nba == -5) {
            // Chebyshev polynomial: 24 coefficients, four lines of six, each with its codes.
            Skip(10.5, 8);
        }
    }
}

void FullprofReader::Atoms(const Phase& ph, bool keep)
{
    const long jbt = ph.jbt;
    for (long n = 0; n < ph.nat; ++n) {
        Read(11.41);
        ImportAtom a{};
        a.presentFlag = 1;
        a.displacementKind = -1;
        a.occupancy = 1.0;
        char label[8] = {}, type[8] = {};
        int32_t i1 = 0, i2 = 0, nt = 0;
        double v[8] = {};
        int got = 0;
        bool placed = false;
        if (jbt == 10 || jbt == -10) {
            got = sscanwholefields(line_, "%s %s %d %d %f %f %f %f %f %d", label, type, &i1, &i2,
                                   &v[2], &v[3], &v[4], &v[5], &v[6], &nt);
            placed = got >= 7;
            Skip(11.42);
            if (nt == 1 || nt == 3)
                Skip(11.43), Skip(11.44);
            if (nt == 2 || nt == 3)
                Skip(11.45), Skip(11.46);
            if (nt == 4)
                Skip(11.43), Skip(11.44), Skip(11.45), Skip(11.46);
        } else if (jbt == 0 || jbt == 4 || jbt == -4) {
            got = sscanwholefields(line_, "%s %s %f %f %f %f %f %d %d %d", label, type, &v[2],
                                   &v[3], &v[4], &v[5], &v[6], &i1, &i2, &nt);
            placed = got >= 5;
            Skip(11.42);
            if (jbt != 0)
                Skip(11.43), Skip(11.44);
            else if (nt == 2 || nt == -2)
                Skip(11.43), Skip(11.44);
            else if (nt == 4 || nt == -4)
                Skip(11.43), Skip(11.44), Skip(11.45), Skip(11.46);
        } else {
            double w[8];
            got = sscanwholefields(line_, "%s %s %d %d %f %f %f %f %f %f %f %f", label, type, &i1,
                                   &i2, &v[2], &v[3], &v[4], &w[0], &w[1], &w[2], &w[3], &w[4]);
            placed = got >= 7;
            Skip(11.42), Skip(11.43), Skip(11.44);
        }
        if (!keep)
            continue;
        if (!placed) {
            skipimportatom("an atom line without its coordinates", 0);
            continue;
        }
        copyimporttext(a.label, label);
        copyimporttext(a.labelCopy, a.label);
        copyimporttext(a.typeText, type);
        a.x = v[2];
        a.y = v[3];
        a.z = v[4];
        if (!addimportatom(a, a.label, a.typeText))
            throw Failure(false, "", ReadFailure::Kind::Environment); // it said why
    }
}

void FullprofReader::Profile(const Phase& ph)
{
    int32_t strain = 0, size = 0;
    if (c_.job >= 0) {
        if (ph.irf == 4 || ph.irf == -4) {
            Skip(11.51), Skip(11.52);
        } else {
            Read(11.51);
            double v[7];
            sscanwholefields(line_, "%f %f %f %f %f %f %d", &v[0], &v[1], &v[2], &v[3], &v[4],
                             &v[5], &strain);
            Skip(11.52);
        }
        Read(11.61);
        double v[7];
        sscanwholefields(line_, "%f %f %f %f %f %f %f %d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                         &v[6], &size);
        Skip(11.62);
        if (ph.npr == 11)
            Skip(11.63), Skip(11.64);
    } else {
        Skip(11.51), Skip(11.52), Skip(11.61), Skip(11.62), Skip(11.63), Skip(11.64);
    }
    Read(11.71);
    double cell[6] = {};
    if (sscanwholefields(line_, "%f %f %f %f %f %f", &cell[0], &cell[1], &cell[2], &cell[3],
                         &cell[4], &cell[5]) != 6 ||
        !possiblecell(cell))
        Refuse("the cell line of the phase gives no cell: \"" + trimmed(text(line_)) + "\"");
    std::copy(cell, cell + 6, h_.cell);
    h_.cellFound = 1;
    Skip(11.72), Skip(11.81), Skip(11.82);
    if (c_.job >= 0) {
        if (ph.npr == 4 || ph.npr == 8 || ph.npr == 11 || ph.npr == 12)
            Skip(11.83);
        if (line4Third_ < 0)
            Skip(11.84), Skip(11.85);
    } else {
        Skip(11.83);
    }
    profileStrain_ = c_.job >= 0 ? strain : 0;
    profileSize_ = c_.job >= 0 ? size : 0;
}

// The lines of a distance and angle calculation (Jdi = 3): the largest distance and angle,
// and, where the line asks for bond-valence sums (BVS), the numbers of cations and anions and
// their names, one line each.
void FullprofReader::Distances()
{
    Read(11.22);
    std::string words = text(line_);
    for (char& ch : words)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (words.find("BVS") == std::string::npos)
        return;
    Skip(11.23);
    Skip(11.24);
    Skip(11.25);
}

void FullprofReader::ReadPhase(int p, bool keep)
{
    // [11.1] The name, [11.2] the phase control line.
    Read(11.1);
    if (!keep && p >= 1)
        adddatasetname(text(line_, 0, kNameChars).c_str(), p);
    Read(11.2);
    Phase ph;
    double unused[4];
    sscanwholefields(line_, "%d %d %d %f %f %f %d %d %d %d %d %f %d %d %d", &ph.nat, &ph.dis,
                     &ph.ang, &unused[0], &unused[1], &unused[2], &ph.jbt, &ph.irf, &ph.isy,
                     &ph.str, &ph.furth, &unused[3], &ph.nvk, &ph.npr, &ph.more);
    for (long count : {ph.nat, ph.dis, ph.ang, ph.furth, ph.nvk})
        Refuse(11.2, count);
    int32_t line1121Fourth = 0;
    if (ph.more != 0) {
        // Jvi Jdi Hel Sol Mom Ter.
        Read(11.21);
        int32_t v[6] = {};
        sscanwholefields(line_, "%d %d %d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
        line1121Fourth = v[3];
        const char* const names[6] = {"Jvi", "Jdi", "Hel", "Sol", "Mom", "Ter"};
        for (int k : {2, 4, 5})
            if (v[k] != 0)
                Refuse(std::string("phase option ") + names[k] + " = " + std::to_string(v[k]) +
                       " is not read");
        if (v[1] == 3)
            Distances();
        else if (v[1] != 0)
            Refuse("phase option Jdi = " + std::to_string(v[1]) + " is not read");
    }
    // [11.3] The symbol; a magnetic phase may carry one more line.
    Read(11.3);
    copyimporttext(h_.spaceGroupHM, trimmed(text(line_, 0, kSymbolChars)).c_str());
    if (ph.jbt == 10 || ph.jbt == -10) {
        const std::string rest = text(line_);
        // A magnetic space group (its symbol primed, or so named on the line) brings lines of
        // its own for operators, atoms and moments, which the reader does not know.
        std::string lower = rest;
        for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (lower.find("magnetic space group") != std::string::npos ||
            std::strchr(h_.spaceGroupHM, '\'') != nullptr)
            Refuse("a magnetic phase (Jbt = " + std::to_string(ph.jbt) +
                   " with the magnetic space group \"" + h_.spaceGroupHM + "\") is not read");
        bool mag = false;
        for (size_t i = kMagFirst; i <= kMagLast && i + 3 <= rest.size() && !mag; ++i)
            mag = nocasencmp(rest.c_str() + i, "Mag", 3) == 0;
        if (mag)
            Skip(11.3);
    }
    // [11.31], [11.32] The operators.
    if (ph.isy != 0) {
        Read(11.31);
        int32_t nsym = 0, cen = 0, unusedValue = 0, magMat = 0;
        sscanwholefields(line_, "%d %d %d %d", &nsym, &cen, &unusedValue, &magMat);
        Refuse(11.31, nsym);
        Refuse(11.31, magMat);
        if (keep)
            h_.acentric = cen == 1 ? 1 : 0;
        for (long k = 0; k < nsym; ++k) {
            Read(11.32);
            if (keep && ph.isy == 1) {
                clearscanvalues();
                double* v = AppState.scanValues;
                if (sscanwholefields(line_, "%f %f %f %f %f %f %f %f %f %f %f %f", &v[0], &v[1],
                                     &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10],
                                     &v[11]) != 12)
                    Fail(11.32);
                const double rows[3][4] = {{v[0], v[1], v[2], v[3]},
                                           {v[4], v[5], v[6], v[7]},
                                           {v[8], v[9], v[10], v[11]}};
                if (addsymmatrix(rows))
                    h_.hasSymOps = 1;
            } else if (keep) {
                std::string op;
                for (char ch : text(line_, kOperatorFirst, kOperatorEnd - kOperatorFirst))
                    if (ch != ' ' && ch != '\t')
                        op += ch;
                if (addsymline(op.c_str()))
                    h_.hasSymOps = 1;
            }
            Skip(11.32, magMat);
        }
    }
    if (keep)
        growinputatoms(ph.nat > INT_MAX - kAtomMargin ? INT_MAX : ph.nat + kAtomMargin);
    if (ph.jbt != 2 && ph.jbt != -2 && ph.jbt != 3 && ph.jbt != -3)
        Atoms(ph, keep);
    if (ph.jbt == 4)
        warningmessage("User supplied non-magnetic format used - atom parameters may be incorrect");
    if (ph.jbt == 5)
        warningmessage("User supplied magnetic format used - atom parameters may be incorrect");
    const long kind = ph.jbt;
    if (kind == 1 || kind == -1 || kind == 5 || kind == -5 || kind == 10 || kind == -10)
        notephasekind();
    Profile(ph);
    if (line1121Fourth == 1) {
        Read(11.86);
        double v[3];
        int32_t fourth = 0, fifth = 0;
        sscanwholefields(line_, "%f %f %f %d %d", &v[0], &v[1], &v[2], &fourth, &fifth);
        Skip(11.87);
        if (fifth == 1 || fifth == -1)
            Skip(11.88);
    }
    if (profileSize_ == 1 || profileSize_ == -1)
        Skip(11.9);
    if (profileStrain_ == 7)
        Skip(11.101);
    if (profileStrain_ > 8)
        Skip(11.102, 2);
    Skip(11.11, 2L * ph.nvk);
    Skip(11.12, ph.furth);
    if (ph.str == 1 || ph.str == 3)
        Skip(11.13);
    if (ph.str == 2 || ph.str == 3)
        Skip(11.14);
    Skip(11.15, ph.dis);
    Skip(11.16, ph.ang);
}

int FullprofReader::Pass(int chosen)
{
    Head();
    const int phases = chosen == 0 ? c_.nph : std::min(chosen, static_cast<int>(c_.nph));
    for (int p = 1; p <= phases; ++p) {
        try {
            ReadPhase(chosen == 0 ? p : 0, chosen != 0 && p == chosen);
        } catch (const ReadFailure& failure) {
            if (chosen != 0 || p == 1)
                throw;
            cut_ = failure.message();
            return p - 1;
        }
    }
    return phases;
}

void closeimport()
{
    if (importStream != nullptr)
        std::fclose(importStream);
    importStream = nullptr;
}

} // namespace

bool readfullprof(bool fileOpen)
{
    ImportHeader h{};
    h.acentric = 1;
    setimportformat(kFullprofCode);
    if (!fileOpen) {
        if (!askimportoptions())
            return false;
        importStream = openimportfile(true);
        if (importStream == nullptr)
            return false;
    }
    resetstructure(0);
    try {
        FullprofReader first(h);
        const int phases = first.Pass(0);
        if (!first.Cut().empty())
            warningmessage("%s\n%s", first.Cut().c_str(),
                           phases == 1 ? "Only the first phase can be imported."
                                       : ("Only the first " + std::to_string(phases) +
                                          " phases can be imported.")
                                             .c_str());
        int chosen = 1;
        if (phases > 1) {
            chosen = choosedataset();
            if (chosen < 1) {
                closeimport();
                return false;
            }
        }
        std::rewind(importStream);
        h = ImportHeader{};
        h.acentric = 1;
        FullprofReader second(h);
        if (second.Pass(chosen) < chosen)
            second.Fail(11.1);
    } catch (const ReadFailure& failure) {
        reportreadfailure(failure);
        closeimport();
        return false;
    }
    closeimport();
    finishimport(false, h);
    return true;
}
