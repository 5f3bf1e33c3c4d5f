// The MERIX input-file reader. The numeric generation is one stream of numbers whose meaning
// follows from position: nine counts and five control lines of ten switches near the start
// say how many records of each kind follow and which optional values they carry, and the
// layout version switches further values on. The reader keeps title, cell, symmetry and
// atoms and steps over the rest. The keyword generation is read in merixkeywords.cpp.
#include "import/merix.h"

#include "base/textio.h"
#include "import/importfile.h"
#include "import/importrecords.h"
#include "platform/msgservice.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr int kCode = 16;
constexpr int kLineChars = 127; // a longer line continues as the next one
constexpr int kTitleChars = 80;
constexpr int kSymbolChars = 39;
constexpr int kNumberChars = 31;
constexpr int kFileNameChars = 127;
constexpr int kCentringColumn = 12; // the centring letter is the 13th character
constexpr int kHighestKind = 7;     // structure kinds 0..7
constexpr int kKindAxes = 3;        // a structure kind with extra axis values
constexpr int kKindPolymer = 6;     // polymer or molecule: a block of groups
constexpr int kFirstRoom = 10;      // atoms made room for beyond the count

// Layout versions from which optional values are present.
constexpr double kV4099 = 4.099, kV4499 = 4.499, kV4701 = 4.701, kV4799 = 4.799;
constexpr double kV48101 = 4.8101, kV49201 = 4.9201, kV49401 = 4.9401;

// A read that did not give what the layout promises.
struct ReadError {};

class MerixReader {
public:
    MerixReader(FILE* f, ImportHeader& h) : f_(f), h_(h) {}
    // False after a message; true when the header is ready for finishimport.
    bool Read();

private:
    FILE* f_;
    ImportHeader& h_;
    double version_ = 0;
    int32_t c_[10] = {};    // C1..C9 at 1..9
    int32_t k_[6][11] = {}; // Kn.m at [n][m]

    // A scan that must give all count values.
    template <typename... A>
    void Scan(const char* format, A&&... args)
    {
        if (fscanfields(f_, format, std::forward<A>(args)...) != static_cast<int>(sizeof...(A)))
            throw ReadError{};
    }
    // A scan whose result the caller judges: the number of values read (-1: none).
    template <typename... A>
    int Try(const char* format, A&&... args)
    {
        return fscanfields(f_, format, std::forward<A>(args)...);
    }
    // Values stepped over; a format without a trailing blank stops at the line end, where a
    // read of the rest of the line follows.
    void SkipInts(long n, const char* format = " %d ")
    {
        int32_t v;
        for (long i = 0; i < n; ++i)
            Scan(format, &v);
    }
    void SkipReals(long n, const char* format = " %f ")
    {
        double v;
        for (long i = 0; i < n; ++i)
            Scan(format, &v);
    }
    int32_t Count(const char* format = " %d ")
    {
        int32_t v = 0;
        Scan(format, &v);
        if (v < 0)
            throw ReadError{};
        return v;
    }
    void Line(char (&buffer)[kLineChars + 2]);
    void RestOfLine();
    void Atom();
    bool ClosingBlock();
};

// A whole line, its end cut; the end of the file is an error.
void MerixReader::Line(char (&buffer)[kLineChars + 2])
{
    if (readtextline(buffer, f_) == nullptr)
        throw ReadError{};
    buffer[std::strcspn(buffer, "\r\n")] = '\0';
}

void MerixReader::RestOfLine()
{
    char buffer[kLineChars + 2];
    while (readtextline(buffer, f_) != nullptr)
        if (std::strchr(buffer, '\n') != nullptr)
            return;
}

std::string trimmed(const char* text, size_t n)
{
    std::string s(text, strnlen(text, n));
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    s.erase(s.find_last_not_of(" \t") + 1);
    return s.substr(first);
}

void MerixReader::Atom()
{
    ImportAtom atom{};
    char label[64] = {};
    int32_t skip = 0;
    Scan("%s %d", label, &skip);
    Scan("%d", &atom.type);
    Scan(" %f", &atom.x);
    Scan(" %f", &atom.y);
    Scan(" %f", &atom.z);
    SkipReals(1);
    SkipInts(9);
    if (version_ > kV48101)
        SkipReals(1);
    if (version_ > kV49401) {
        int32_t a = 0, b = 0;
        double r = 0;
        Scan(" %6d %6d %f", &a, &b, &r);
    }
    if (k_[2][3] != 0) {
        if (h_.drawKind != kKindAxes)
            SkipReals(c_[5]);
        SkipReals(1);
    }
    if ((k_[5][6] & 3) != 0 && k_[1][5] <= 1) {
        if (k_[5][5] == 0) {
            SkipInts(1);
            SkipReals(6);
        } else {
            SkipReals(12);
        }
    }
    copyimporttext(atom.label, label);
    atom.presentFlag = 1;
    atom.occupancy = 1.0;
    if (!addimportatom(atom, atom.label, ""))
        throw ReadError{};
}

// The closing block; false at one of the normal ends of earlier layouts.
bool MerixReader::ClosingBlock()
{
    int32_t n = 0;
    if (Try(" %d", &n) != 1)
        return false;
    if (n < 0)
        throw ReadError{};
    SkipInts(n);
    int32_t v[11];
    if (Try(" %d %d %d %d %d %d %d %d %d %d %d \n", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
            &v[7], &v[8], &v[9], &v[10]) != 11)
        return false;
    SkipReals(2, " %f");
    SkipInts(6, " %d");
    RestOfLine();
    char line[kLineChars + 2];
    Line(line);
    if (Try(" %d %d", &v[0], &v[1]) != 2 || version_ < kV4499)
        return false;
    SkipReals(Count(" %d"), " %f");
    SkipReals(Count(" %d"), " %f");
    RestOfLine();
    Line(line);
    copyimporttext(h_.spaceGroupHall, trimmed(line, kSymbolChars).c_str());
    Line(line);
    copyimporttext(h_.spaceGroupNumberText, trimmed(line, kNumberChars).c_str());
    int32_t d[5];
    Scan(" %d %d %d %d %d ", &d[0], &d[1], &d[2], &d[3], &d[4]);
    if (d[1] != 0) {
        SkipInts(18 + 5);
        SkipReals(2);
        SkipInts(6 + c_[8]);
    }
    if (version_ > kV4701 && (d[1] != 0 || d[4] != 0))
        SkipInts(c_[1]);
    if (d[2] != 0) {
        SkipInts(4);
        SkipReals(4);
        SkipInts(6);
        for (int32_t i = 0; i < c_[1]; ++i) {
            SkipInts(version_ < kV4799 ? 1 : 2);
            SkipReals(4);
        }
    }
    return true;
}

bool MerixReader::Read()
{
    h_ = ImportHeader{};
    h_.acentric = 1;
    char line[kLineChars + 2];
    try {
        Line(line);
        copyimporttext(h_.title, trimmed(line, kTitleChars).c_str());
        Scan("%f ", &version_);
        for (int i = 1; i <= 9; ++i)
            c_[i] = Count();
        for (int n = 1; n <= 5; ++n)
            for (int m = 1; m <= 10; ++m)
                Scan(" %d ", &k_[n][m]);
        // Counts and switches are never negative.
        const int used[][2] = {{1, 5}, {1, 10}, {2, 2}, {2, 3}, {2, 5}, {2, 7},
                               {3, 4}, {3, 5},  {4, 8}, {5, 5}, {5, 6}};
        for (const auto& u : used)
            if (k_[u[0]][u[1]] < 0)
                throw ReadError{};
        h_.crystalSystem = k_[2][2];
        h_.drawKind = k_[2][5] > kHighestKind ? 0 : k_[2][5];
        h_.rhombohedralSetting = k_[2][7];
        k_[3][4] = std::min(k_[3][4], 2);
        h_.cartPointSymmetry = k_[3][5];
        growinputatoms(static_cast<int>(std::min<long>(c_[1], kFirstAtomAllocation)) + kFirstRoom);
        SkipReals(3 * 3 + 6 * 5);
        SkipInts(3 * 6);
        Scan("%d %d ", &h_.acentric, &h_.latticeIndex);
        double* c = h_.cell;
        Scan("%f %f %f %f %f %f", &c[0], &c[1], &c[2], &c[3], &c[4], &c[5]);
        h_.cellFound = 1;
        RestOfLine();
        Line(line);
        if (std::strlen(line) > static_cast<size_t>(kCentringColumn))
            h_.centringLetter[0] = line[kCentringColumn];
        copyimporttext(h_.spaceGroupHM, trimmed(line, kSymbolChars).c_str());
        Line(line);
        copyimporttext(h_.cartSymFileName, trimmed(line, kFileNameChars).c_str());
        merixbasename(h_.cartSymFileName);
        for (int32_t i = 0; i < c_[7]; ++i) {
            Line(line);
            std::string op;
            for (const char* p = line; *p != '\0'; ++p) {
                if (*p != ';') {
                    if (*p != ' ' && *p != '\t')
                        op += *p;
                } else {
                    if (addsymline(op.c_str()))
                        h_.hasSymOps = 1;
                    op.clear();
                }
            }
        }
        if (k_[4][8] == 2)
            Line(line);
        SkipInts(c_[9]);
        int32_t* t = h_.translationFlags;
        Scan("%d %d %d ", &t[0], &t[1], &t[2]);
        SkipInts(12);
        if (h_.drawKind == kKindAxes) {
            SkipInts(6);
            SkipReals(5);
        }
        SkipInts(5L * c_[6]);
        for (int32_t i = 0; i < c_[5]; ++i) {
            SkipInts(4);
            SkipReals(1);
        }
        if (k_[3][4] != 0)
            for (int32_t i = 0; i < c_[4]; ++i) {
                SkipInts(4);
                SkipReals(1);
            }
        for (int32_t i = 0; i < c_[1]; ++i)
            Atom();
        for (int32_t i = 0; i < c_[3]; ++i) {
            SkipInts(10);
            SkipReals(1);
            SkipInts(9);
            if (version_ > kV48101)
                SkipReals(1);
            if (version_ > kV49201) {
                int32_t a = 0, b = 0;
                double r = 0;
                Scan(" %6d %6d %f", &a, &b, &r);
            }
        }
        for (int32_t i = 0; i < c_[2]; ++i) {
            SkipInts(3);
            SkipReals(3);
            SkipInts(9);
            if (version_ > kV48101) {
                SkipInts(1);
                SkipReals(1);
            }
        }
        SkipReals(18, " %f");
        if (h_.drawKind == kKindPolymer && k_[5][5] != 0)
            SkipReals(9, " %f");
        SkipInts(static_cast<long>(k_[1][10]) * (version_ < kV4099 ? 2 : 3), " %d");
        if (h_.drawKind == kKindPolymer) {
            RestOfLine();
            for (int32_t i = 0; i < k_[1][5]; ++i) {
                RestOfLine();
                SkipInts(2);
                SkipReals(36);
            }
        }
        ClosingBlock();
    } catch (const ReadError&) {
        errormessage("Error reading file");
        return false;
    }
    return true;
}

// The header values the completion takes over as they are: out of their range, the file is
// refused. Empty text when all are good.
std::string outofrange(const ImportHeader& h)
{
    const struct {
        const char* name;
        int32_t value, low, high;
    } checks[] = {
        {"lattice index", h.latticeIndex, 0, 7},
        {"acentric flag", h.acentric, 0, 1},
        {"crystal system", h.crystalSystem, 0, 8},
        {"rhombohedral setting", h.rhombohedralSetting, 0, 2},
        {"Cartesian symmetry flag", h.cartPointSymmetry, 0, 1},
        {"space-group number", h.spaceGroupNo, 0, 232},
        {"unique axis", h.uniqueAxis, 0, 3},
        {"point-group index", h.cryPointGroupIndex, 0, 32},
        {"translation flag", h.translationFlags[0], 0, 1},
        {"translation flag", h.translationFlags[1], 0, 1},
        {"translation flag", h.translationFlags[2], 0, 1},
    };
    for (const auto& c : checks)
        if (c.value < c.low || c.value > c.high)
            return c.name;
    return std::string();
}

void closeimport()
{
    if (importStream != nullptr)
        std::fclose(importStream);
    importStream = nullptr;
}

} // namespace

bool parsemerix(FILE* stream, ImportHeader& header)
{
    header = ImportHeader{};
    header.acentric = 1;
    char line[kLineChars + 2];
    if (readtextline(line, stream) == nullptr) {
        errormessage("Error reading file");
        return false;
    }
    if (std::strncmp(line, "ATUNIV", 6) != 0) {
        errormessage("Only V3.0 or later MERIX files can be read");
        return false;
    }
    bool read;
    if (std::strncmp(line, "ATUNIV2", 7) == 0) {
        read = readmerixkeywords(stream, header);
    } else {
        MerixReader reader(stream, header);
        read = reader.Read();
    }
    if (!read)
        return false;
    const std::string bad = outofrange(header);
    if (!bad.empty()) {
        errormessage("Error reading file - the %s is out of range", bad.c_str());
        return false;
    }
    return true;
}

bool readmerix(bool fileOpen)
{
    if (!fileOpen) {
        setimportformat(kCode);
        if (!askimportoptions())
            return false;
        importStream = openimportfile(true);
        if (importStream == nullptr)
            return false;
    }
    resetstructure(0);
    ImportHeader header;
    const bool read = parsemerix(importStream, header);
    closeimport();
    if (read)
        finishimport(false, header);
    return read;
}
