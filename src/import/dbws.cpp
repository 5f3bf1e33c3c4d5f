// The DBWS and LHPM reader. The control file is stepped through record by record in the
// fixed order of the format, each record read as a FORMAT record and named by its decimal
// label (1, 2.1, ..., 11.96, 111.15) in the message of a record that fails. The records that
// only DBWS has are read in DBWS mode alone; a DBWS file that fails may be read again in the
// old (9002) layout, which lacks records 11.93 to 11.96 of each phase.
#include "import/dbws.h"

#include "base/appstate.h"
#include "base/strutil.h"
#include "import/fortformat.h"
#include "import/importfile.h"
#include "import/importrecords.h"
#include "platform/linereader.h"
#include "platform/msgservice.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kUnit = 7;
constexpr int kDbwsCode = 4;
constexpr int kLhpmCode = 5;
constexpr int kMaxPhases = 10;
constexpr int kTitleChars = 75;

// A failure at the record last read (past the last line when the file ended first).
ReadFailure failure(ReadFailure::Kind kind, const std::string& reason)
{
    return {kind, AppState.importFilePath, fortline() + (fortstatus() == kFortEnd ? 1 : 0), reason};
}

// A record that could not be read, named by its label; the one failure after which a DBWS
// file may be read again in the old layout.
[[noreturn]] void recordfailure(double label)
{
    const bool system = fortfile() == nullptr || std::ferror(fortfile());
    ReadFailure f = failure(system ? ReadFailure::Kind::Environment : ReadFailure::Kind::BadInput,
                            readfailuretext(label));
    f.stage = label;
    throw f;
}

// The end of the read after a failed allocation, which said so itself.
[[noreturn]] void outofmemory()
{
    throw failure(ReadFailure::Kind::Environment, std::string());
}

// Cuts a text at its line end and drops trailing blanks.
void endline(char* text)
{
    text[std::strcspn(text, "\r\n")] = '\0';
    trimblanks(text, 0, 1, 0, 0x7fff);
}

class DbwsReader {
public:
    DbwsReader(bool lhpm, ImportHeader& h) : lhpm_(lhpm), h_(h) {}
    // One pass from record 1: the first (chosen 0) through all phases, with the atoms of a
    // single phase; a second through the chosen phase, with its atoms.
    void Pass(int chosen);
    int Phases() const { return phases_; }
    bool oldLayout = false;
    char symbol[21] = {};
    char name[61] = {};

private:
    bool lhpm_;
    ImportHeader& h_;
    int job_ = 0, phases_ = 0;

    template <typename... A>
    void Rec(double label, const char* format, const char* conv, A&&... a)
    {
        fortread(kUnit, format, conv, std::forward<A>(a)...);
        if (fortstatus() > 0 || fortfile() == nullptr || std::ferror(fortfile()))
            recordfailure(label);
    }
    void Skip(double label, const char* format) { Rec(label, format, ""); }
    void SkipDbws(double label, const char* format)
    {
        if (!lhpm_)
            Skip(label, format);
    }
    void Head();
    void Phase(int p, bool selected);
    void Atom(bool selected);
};

void DbwsReader::Head()
{
    char title[81] = {};
    Rec(1, "(A80)", "%S", title);
    endline(title);
    title[kTitleChars] = '\0';
    copyimporttext(h_.title, title);
    int32_t c[6] = {};
    Rec(2.1, "(6I4)", "%Ad", 6, c);
    job_ = c[0];
    phases_ = c[2];
    const int32_t background = c[3], excluded = c[4], factorSets = c[5];
    if (phases_ > kMaxPhases) {
        toomanyphases(kMaxPhases);
        phases_ = kMaxPhases;
    }
    if (phases_ < 1) {
        throw failure(ReadFailure::Kind::BadInput,
                      "No phase in the file (record 2.1 gives " + std::to_string(c[2]) + ")");
    }
    if (background == -1)
        Skip(2.1, "(I1)");
    Skip(3, "(I1)");
    Skip(4, "(F8.0)");
    Skip(5, "(I4)");
    for (int i = 0; background > 1 && i < background; ++i)
        Skip(6, "(F8.2)");
    for (int i = 0; i < excluded; ++i)
        Skip(7, "(F8.2)");
    for (int s = 0; s < factorSets; ++s) {
        Skip(8.1, "(A4)");
        if (job_ != 0 && job_ != 2)
            continue;
        // The table ends with a record whose third number is not 0 or whose first is -100.
        for (;;) {
            double v[3] = {};
            Rec(8.2, "(3F8.0)", "%Af", 3, v);
            if (v[2] != 0.0 || v[0] == -100.0)
                break;
        }
    }
    Skip(9, "(I8)");
    char first[40] = {};
    Rec(10.1, "(A32)", "%S", first);
    const size_t length = std::strcspn(first, "\r\n");
    bool blanks = length >= 32;
    for (int i = 16; blanks && i < 32; ++i)
        blanks = first[i] == ' ';
    if (!lhpm_ && !blanks)
        Skip(10.1, "(A32)");
    if (background == 0) {
        Skip(10.2, "(G12.6)");
        Skip(10.2, "(G12.2)");
    }
}

void DbwsReader::Atom(bool selected)
{
    char line[81] = {};
    Rec(11.41, "(A80)", "%S", line);
    ImportAtom atom{};
    char label[8] = {}, element[8] = {};
    double v[5] = {};
    const bool first = line[8] == ' ' && std::strncmp(line + 10, "    ", 4) == 0;
    if (first) {
        fortsetrecord(line, 80, "(2A4,8X,5F8.0)");
        fortscan(kUnit, "%S %S %f %f %f %f %f ", label, element, &v[0], &v[1], &v[2], &v[3], &v[4]);
    } else {
        int32_t number = 0;
        fortsetrecord(line, 80, "(A4,1X,I4,1X,A4,2X,5F8.0)");
        fortscan(kUnit, "%S %d %S %f %f %f %f %f ", label, &number, element, &v[0], &v[1], &v[2],
                 &v[3], &v[4]);
    }
    if (fortstatus() > 0)
        recordfailure(11.41);
    SkipDbws(11.42, "(16X,5F8.0)");
    double aniso[6] = {};
    Rec(11.43, "(6F8.0)", "%Af", 6, aniso);
    SkipDbws(11.44, "(6F8.0)");
    if (!selected)
        return;
    trimblanks(label, 0, 0, 1, 8);
    trimblanks(element, 0, 0, 1, 8);
    copyimporttext(atom.label, label);
    copyimporttext(atom.typeText, element);
    atom.x = v[0];
    atom.y = v[1];
    atom.z = v[2];
    atom.isoDisplacement = v[3];
    atom.displacementKind = 6;
    atom.occupancy = v[4];
    atom.presentFlag = 1;
    if (aniso[0] != 0.0) {
        std::memcpy(atom.anisoDisplacement, aniso, sizeof aniso);
        if (aniso[1] == 0.0) {
            atom.isoDisplacement = aniso[0];
            atom.displacementKind = 6;
        } else {
            atom.displacementKind = 0;
        }
    }
    if (!addimportatom(atom, atom.typeText, atom.typeText))
        outofmemory();
}

void DbwsReader::Phase(int p, bool selected)
{
    Rec(11.1, "(A60)", "%S", name);
    endline(name);
    adddatasetname(name, p);
    int32_t atoms = 0;
    Rec(11.2, "(I4)", "%d", &atoms);
    if (atoms < 0)
        recordfailure(11.2);
    if (selected && !growinputatoms(atoms + 10))
        outofmemory();
    Rec(11.3, "(A20)", "%S", symbol);
    endline(symbol);
    for (int i = 0; i < atoms; ++i)
        Atom(selected);
    Skip(11.51, "(2F8.0)");
    SkipDbws(11.52, "(2F8.0)");
    Skip(11.61, "(6F8.0)");
    SkipDbws(11.62, "(6F8.0)");
    double cell[6] = {};
    Rec(11.71, "(6F8.0)", "%Af", 6, cell);
    for (int i = 0; i < 3; ++i)
        if (!(cell[i] > 0.0 && cell[3 + i] > 0.0 && cell[3 + i] < 180.0))
            recordfailure(11.71);
    std::memcpy(h_.cell, cell, sizeof cell);
    h_.cellFound = 1;
    SkipDbws(11.72, "(6F8.0)");
    Skip(11.81, "(3F8.0)");
    SkipDbws(11.82, "(3F8.0)");
    Skip(11.91, "(3F8.0)");
    SkipDbws(11.92, "(3F8.0)");
    if (!lhpm_ && !oldLayout)
        for (double label : {11.93, 11.94, 11.95, 11.96})
            Skip(label, "(3F8.0)");
    if (lhpm_ && job_ <= 2) {
        for (int i = 0; i < atoms; ++i) {
            Skip(111.11, "(5F8.0)");
            Skip(111.12, "(6F8.0)");
        }
        Skip(111.11, "(F8.0)");
        Skip(111.12, "(F8.0)");
        Skip(111.13, "(6F8.0)");
        Skip(111.14, "(3F8.0)");
        Skip(111.15, "(3F8.0)");
    }
}

void DbwsReader::Pass(int chosen)
{
    Head();
    const int last = chosen > 0 ? std::min(chosen, phases_) : phases_;
    const int selected = chosen > 0 ? chosen : (phases_ == 1 ? 1 : 0);
    for (int p = 1; p <= last; ++p)
        Phase(p, p == selected);
}

bool readfile(bool lhpm, ImportHeader& h)
{
    DbwsReader reader(lhpm, h);
    for (;;) {
        resetstructure(0);
        try {
            reader.Pass(0);
            if (reader.Phases() > 1) {
                const int chosen = choosedataset();
                if (chosen < 1)
                    return false;
                fortrewind();
                reader.Pass(chosen);
            }
            // The last phase read is the imported one.
            trimblanks(reader.symbol, 1, 1, 0, 16);
            copyimporttext(h.spaceGroupHM, reader.symbol);
            copyimporttext(h.title, reader.name);
            return true;
        } catch (const ReadFailure& f) {
            if (f.stage == 0 || lhpm || reader.oldLayout) {
                reportreadfailure(f);
                return false;
            }
            if (showmessage(f.reason + " - do you want to try again assuming old (9002) format?",
                            "", MsgButtons::OkCancel) != MsgAnswer::Ok)
                return false;
            reader.oldLayout = true;
            fortrewind();
        }
    }
}

} // namespace

bool readdbwslhpm(int mode, bool fileOpen)
{
    ImportHeader h{};
    h.acentric = 1;
    setimportformat(mode == 0 ? kDbwsCode : kLhpmCode);
    if (!fileOpen && (!askimportoptions() || openimportfile(false) == nullptr))
        return false;
    if (!fortopenimport(kUnit))
        return false;
    const bool ok = readfile(mode != 0, h);
    fortclose();
    if (!ok)
        return false;
    finishimport(false, h);
    return true;
}

bool readdbws(bool fileOpen)
{
    return readdbwslhpm(0, fileOpen);
}

bool readlhpm(bool fileOpen)
{
    return readdbwslhpm(1, fileOpen);
}
