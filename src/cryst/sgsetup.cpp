// Space-group set-up of the data set: from a symbol through the settings table, or from the
// operator texts through the engine's closure; the results are written into ModelData only
// when the whole set-up succeeds, and the fields are restored otherwise.
#include "cryst/sgsetup.h"

#include "base/modeldata.h"
#include "base/services.h"
#include "base/strutil.h"
#include "cryst/sginfo.h"
#include "cryst/sglookup.h"
#include "cryst/sgtable.h"
#include "cryst/symops.h"
#include "platform/msgservice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// A right angle as the monoclinic check compares it, radians.
constexpr double kRightAngle = 1.5707963;
// Cell angles within this of a right angle count as right, radians.
constexpr double kAngleTolerance = 1e-5;
// ":R" and '=' are looked for within this many characters of a symbol or label text.
constexpr int kSymbolScanChars = 39;
// Re-runs of a symbol set-up after an origin change; one is all the origin table can ask.
constexpr int kMaxOriginRestarts = 2;
// Room of the label text worked on by spacegroupfromops.
constexpr int kLabelChars = 128;

std::string lastError;

// What a set-up may change, kept so that a failure leaves no partial result: the data-set
// block (symbols, flags, lattice, point group, operator texts) and the positions of the input
// atoms (an origin shift). Nothing else is written by a set-up, so the record arrays are not
// copied whole: that copy would cost more than the set-up of a large structure. Restores
// itself when neither restored nor discarded.
class SetUpUndo {
public:
    SetUpUndo() = default;
    SetUpUndo(const SetUpUndo&) = delete;
    SetUpUndo& operator=(const SetUpUndo&) = delete;
    ~SetUpUndo() { Restore(); }

    // False after "New allocation for ... failed"; then nothing is held.
    bool Take()
    {
        block_.reset(new (std::nothrow) unsigned char[sizeof(ModelDataBlock)]);
        if (!block_) {
            errormessage("New allocation for %s failed", "data set");
            return false;
        }
        std::memcpy(block_.get(), static_cast<const void*>(&ModelData), sizeof(ModelDataBlock));
        atoms_ = inputAtoms;
        count_ = inputAtoms != nullptr ? std::max(ModelData.inputAtomCount, 0) : 0;
        positions_.reset(count_ > 0 ? new (std::nothrow) double[3 * static_cast<size_t>(count_)]
                                    : nullptr);
        if (count_ > 0 && !positions_) {
            block_.reset();
            errormessage("New allocation for %s failed", "input atoms");
            return false;
        }
        for (int i = 0; i < count_; ++i) {
            positions_[3 * i] = inputAtoms[i].x;
            positions_[3 * i + 1] = inputAtoms[i].y;
            positions_[3 * i + 2] = inputAtoms[i].z;
        }
        return true;
    }
    void Restore()
    {
        if (!block_)
            return;
        std::memcpy(static_cast<void*>(&ModelData), block_.get(), sizeof(ModelDataBlock));
        if (inputAtoms == atoms_)
            for (int i = 0; i < count_; ++i) {
                inputAtoms[i].x = positions_[3 * i];
                inputAtoms[i].y = positions_[3 * i + 1];
                inputAtoms[i].z = positions_[3 * i + 2];
            }
        Discard();
    }
    void Discard()
    {
        block_.reset();
        positions_.reset();
        count_ = 0;
    }

private:
    std::unique_ptr<unsigned char[]> block_;
    std::unique_ptr<double[]> positions_;
    const InputAtom* atoms_ = nullptr;
    int count_ = 0;
};

// Bounded copy with terminator.
template <size_t N>
void settext(char (&field)[N], const std::string& text)
{
    std::snprintf(field, N, "%s", text.c_str());
}

bool alllattice()
{
    return ModelData.useLattice[0] && ModelData.useLattice[1] && ModelData.useLattice[2];
}

// Lattice index of the data set (1 P .. 7 R, 8 S, 9 T) for an engine lattice letter.
int latticeindexof(char code)
{
    static const char kLetters[] = "PABCFIRST";
    const char* at = std::strchr(kLetters, code);
    return (code != '\0' && at != nullptr) ? static_cast<int>(at - kLetters) + 1 : 1;
}

// "14:b1": the number and, when there is one, the setting code.
std::string numbertext(const TabSgName& entry)
{
    std::string text = std::to_string(entry.number);
    if (entry.settingCode != nullptr && entry.settingCode[0] != '\0')
        text += std::string(":") + entry.settingCode;
    return text;
}

// ":1", ":2", ":H" or ":R" for a setting code starting with that character, else "".
std::string choicesuffix(const TabSgName& entry)
{
    const char first = entry.settingCode != nullptr ? entry.settingCode[0] : '\0';
    if (first == '1' || first == '2' || first == 'H' || first == 'R')
        return std::string(":") + first;
    return "";
}

// The symbol that re-runs the set-up at origin choice 2: "68:2ba-c" for "68:1ba-c".
std::string origintwosymbol(const TabSgName& entry)
{
    std::string code = entry.settingCode != nullptr ? entry.settingCode : "";
    if (!code.empty())
        code[0] = '2';
    return std::to_string(entry.number) + (code.empty() ? "" : ":" + code);
}

void setcentring(char letter)
{
    ModelData.centringLetter[0] = letter;
    ModelData.centringLetter[1] = '\0';
    ModelData.latticeIndex = latticeindexof(letter);
}

// Centre-of-symmetry flags of the data set from a completed record.
void setcentricflags(const SgInfo& sg)
{
    ModelData.acentric = (sg.centric == 0) ? 1 : 0;
    ModelData.inversionFlag = 0;
    if (sg.inversionOffOrigin) {
        ModelData.inversionFlag = 1;
        ModelData.acentric = 0;
    }
}

// Writes the completed list as operator texts; false after a message or with the engine's
// error pending.
bool writeoperators(SgInfo& sg)
{
    const int slots = ModelData.symMatMax < kSymOpSlots ? ModelData.symMatMax : kSymOpSlots;
    ModelData.symOpCount = 0;
    for (int i = 0; i < sg.listCount; ++i) {
        if (ModelData.symOpCount >= slots) {
            errormessage("Sginfo - more than 192 symmetry lines");
            return false;
        }
        char buffer[SgXYZBufferSize];
        const char* xyz = RTMx2XYZ(sg.listSeitzMx[i], 1, STBF, false, true, false, ",", buffer,
                                   sizeof buffer, &sg.error);
        if (xyz == nullptr)
            return false;
        if (!storesymoptext(ModelData.symOpCount, (std::string(xyz) + "; ").c_str()))
            return false;
        ++ModelData.symOpCount;
    }
    // The matrices no longer belong to the texts.
    ModelData.symMatricesSet = 0;
    return true;
}

// Crystal system of the engine against the axis type of the cell.
void checkaxistype(const SgInfo& sg)
{
    if (alllattice())
        return;
    const int cell = ModelData.crystalSystem;
    bool agree = false;
    switch (sg.xtalSystem) {
    case XS_Triclinic: agree = cell == 1; break;
    case XS_Monoclinic: agree = cell == 2; break;
    case XS_Orthorhombic: agree = cell == 3; break;
    case XS_Tetragonal: agree = cell == 5; break;
    case XS_Trigonal: agree = cell == 6 || cell == 4; break;
    case XS_Hexagonal: agree = cell == 6; break;
    case XS_Cubic: agree = cell == 7; break;
    default: break;
    }
    if (!agree)
        warningmessage("Warning: space group does not match axis type");
}

// Unique axis of a monoclinic group. The cell is never changed here: a non-right angle that
// sits at another axis than the setting's unique axis is reported instead of being copied.
void setmonoclinicaxis(const SgInfo& sg)
{
    if (sg.xtalSystem != XS_Monoclinic)
        return;
    int nonRight = 0;
    for (int k = 0; k < 3; ++k)
        if (std::fabs(ModelData.cell[3 + k] - kRightAngle) > kAngleTolerance)
            ++nonRight;
    if (nonRight > 1 && !alllattice())
        warningmessage("Note - more than one non-90-degree interaxial angle in monoclinic "
                       "system");
    int slot;
    switch (sg.uniqueAxis) {
    case 'x': slot = 0; ModelData.uniqueAxis = 1; break;
    case 'y': slot = 1; ModelData.uniqueAxis = 0; break;
    case 'z': slot = 2; ModelData.uniqueAxis = 2; break;
    default:
        warningmessage("Warning - no unique axis for monoclinic system");
        return;
    }
    static const char* const kAngleNames[3] = {"alpha", "beta", "gamma"};
    if (nonRight > 0 && std::fabs(ModelData.cell[3 + slot] - kRightAngle) <= kAngleTolerance)
        warningmessage("Warning - the cell does not match the monoclinic setting: %s, the "
                       "angle of its unique axis, is 90 degrees; the cell is left unchanged",
                       kAngleNames[slot]);
}

// Rhombohedral axes of the cell against the setting of the group.
void checkrhombohedral(const TabSgName& entry)
{
    const bool rhombicCell = ModelData.crystalSystem == 4 && ModelData.rhombohedralAxes;
    const bool rhombicSetting = entry.settingCode != nullptr && entry.settingCode[0] == 'R';
    if (rhombicCell && !rhombicSetting)
        errormessage("Error - crystal axes are rhombohedral and space group is "
                     "non-rhombohedral");
    else if (rhombicSetting && !rhombicCell)
        errormessage("Error - space group is rhombohedral and crystal axes are "
                     "non-rhombohedral");
}

// spaceGroupHM from table labels for a symbol set-up: the text after the first "= ".
std::string labelsafterfirstform(const char* labels)
{
    std::string text = labels;
    const size_t eq = text.find('=');
    if (eq != std::string::npos && eq < static_cast<size_t>(kSymbolScanChars))
        text = eq + 2 <= text.size() ? text.substr(eq + 2) : std::string();
    return text;
}

// spaceGroupHM from table labels for an operator set-up: the second form alone, no blanks.
std::string labelssecondform(const char* labels)
{
    char text[kLabelChars + 1] = {};
    std::snprintf(text, sizeof text, "%s", labels);
    char* eq = std::strchr(text, '=');
    if (eq != nullptr) {
        for (char* p = text; p <= eq + 1 && *p != '\0'; ++p)
            *p = ' ';
        char* next = std::strchr(eq + 1, '=');
        if (next != nullptr)
            *next = '\0';
    }
    trimblanks(text, 1, 1, 1, kLabelChars);
    return text;
}

// One pass of the symbol set-up: 0 done, 1 failed, 2 run again with symbol (origin change).
// The caller's text (which may be a field of ModelData) receives the symbol before the
// fields are written.
int symbolpass(std::string& symbol, int& kind, int volumeFlag, char* callerText,
               size_t callerSize)
{
    // Step 1: rhombohedral axes ask for the rhombohedral setting.
    if (ModelData.rhombohedralAxes && (kind == kSymbolHermannMauguin || kind == kSymbolNumber)) {
        const std::string head = symbol.substr(0, kSymbolScanChars);
        if (head.find(":R") == std::string::npos && head.find(":r") == std::string::npos)
            symbol += ":R";
    }
    std::snprintf(callerText, callerSize, "%s", symbol.c_str());
    // Step 2: look the symbol up and complete the group.
    auto sg = std::make_unique<SgInfo>();
    if (SgInfoFromSymbol(*sg, symbol.c_str(), kind, volumeFlag) != 0) {
        lastError = sg->error.text;
        errormessage("%s", lastError.c_str());
        return 1;
    }
    if (sg->tabSgName == nullptr) {
        // A Hall symbol that is no setting of the table has no number or labels to give.
        lastError = "Space-group symbol not found in Int. Tables list";
        errormessage("%s", lastError.c_str());
        return 1;
    }
    const TabSgName& entry = *sg->tabSgName;
    if (sg->centringLetter != 0)
        setcentring(sg->centringLetter);
    ModelData.pointGroupNumber = sg->pointGroupNumber;
    // Steps 3 to 6: number, labels, Hall symbol, centre of symmetry.
    ModelData.spaceGroupNo = entry.number;
    settext(ModelData.spaceGroupNumber, numbertext(entry));
    if (kind == kSymbolHall || kind == kSymbolNumber)
        settext(ModelData.spaceGroupHM, labelsafterfirstform(entry.sgLabels) + choicesuffix(entry));
    if (kind == kSymbolHermannMauguin || kind == kSymbolNumber)
        settext(ModelData.spaceGroupHall, sg->hallSymbol);
    setcentricflags(*sg);
    // Step 7: origin choice 1 of a centric group may be turned into choice 2.
    if (lookupsgsymbol(*sg) == 1) {
        symbol = origintwosymbol(entry);
        kind = kSymbolNumber;
        return 2;
    }
    // Steps 8 to 10: the cell against the group.
    checkaxistype(*sg);
    setmonoclinicaxis(*sg);
    checkrhombohedral(entry);
    // Steps 11 and 12: the operator texts.
    if (!writeoperators(*sg) && !sg->error.pending())
        return 1;
    if (sg->error.pending()) {
        lastError = sg->error.text;
        infomessage("%s", lastError.c_str());
        return 1;
    }
    return 0;
}

// Steps 2 to 4 of the operator set-up: the typed operators, the inversion of a centric list
// and the lattice of the data set. False after a failure.
bool buildfromoperators(SgInfo& sg)
{
    for (int n = 0; n < ModelData.symOpCount && n < kSymOpSlots; ++n) {
        char text[kSymOpTextSize + 1] = {};
        std::memcpy(text, ModelData.symOpText[n], kSymOpTextSize);
        char* semicolon = std::strrchr(text, ';');
        if (semicolon != nullptr && semicolon - text >= 2)
            *semicolon = '\0';
        SeitzMx op{};
        if (ParseSymXYZ(text, op, STBF) != 0) {
            infomessage("ParseSymXYZ failed");
            return false;
        }
        if (Add2ListSeitzMx(sg, op) != 0) {
            lastError = sg.error.text;
            infomessage("Add2ListSeitzMx failed");
            return false;
        }
    }
    if (ModelData.acentric == 0 && ModelData.inversionFlag == 0 && AddInversion(sg) != 0) {
        lastError = sg.error.text;
        infomessage("Add2ListSeitzMx failed");
        return false;
    }
    const LatticeType* lattice = latticeofindex(ModelData.latticeIndex);
    if (lattice != nullptr && lattice->code != 'P' && AddLatticeTranslations(sg, *lattice) != 0) {
        lastError = sg.error.text;
        return false;
    }
    return true;
}

int operatorsetup()
{
    const int rememberedAcentric = ModelData.acentric;
    auto sg = std::make_unique<SgInfo>();
    ResetSgInfo(*sg);
    if (!buildfromoperators(*sg))
        return 0;
    if (CompleteSgInfo(*sg) != 0) {
        lastError = sg->error.text;
        return 0;
    }
    if (sg->tabSgName == nullptr) {
        infomessage("Unable to assign space-group symbols");
        return 0;
    }
    const TabSgName& entry = *sg->tabSgName;
    ModelData.pointGroupNumber = sg->pointGroupNumber;
    setcentricflags(*sg);
    bool changed = false;
    if (ModelData.acentric != rememberedAcentric) {
        infomessage("Incorrect centric/non-centric detected - will be changed");
        changed = true;
    }
    // Centring translations among the typed operators that the data set's lattice lacks
    // widened the engine's lattice: they belong to the lattice letter, and the list loses them.
    const LatticeType* own = latticeofindex(ModelData.latticeIndex);
    if (sg->lattice != nullptr && own != nullptr && sg->lattice->code != own->code) {
        infomessage("Lattice translations detected - will be removed");
        setcentring(sg->lattice->code);
        changed = true;
    }
    if (!changed && sg->listCount != ModelData.symOpCount)
        infomessage("Space-group symmetry operations apparently invalid");
    settext(ModelData.spaceGroupHall, TabSgNameHall(entry));
    settext(ModelData.spaceGroupHM, labelssecondform(entry.sgLabels) + choicesuffix(entry));
    ModelData.spaceGroupNo = entry.number;
    settext(ModelData.spaceGroupNumber, numbertext(entry));
    if (changed && showmessage("Change symmetry operators as just noted?", "",
                               MsgButtons::OkCancel) == MsgAnswer::Ok) {
        if (!writeoperators(*sg) || sg->error.pending()) {
            if (sg->error.pending()) {
                lastError = sg->error.text;
                errormessage("%s", lastError.c_str());
            }
            return 0;
        }
    }
    if (lookupsgsymbol(*sg) == 1) {
        char symbol[sizeof ModelData.spaceGroupNumber];
        settext(symbol, origintwosymbol(entry));
        if (spacegroupfromsymbol(symbol, kSymbolNumber, ModelData.itVolumeFlag) != 0)
            return 0;
    }
    return 1;
}

} // namespace

const LatticeType* latticeofindex(int index)
{
    static const char kLetters[] = "PABCFIRST";
    const char code = (index >= 1 && index <= 9) ? kLetters[index - 1] : 'P';
    return LatticeTypeByCode(code);
}

int spacegroupfromsymbol(char* symbol, size_t size, int kind, int volumeFlag)
{
    if (symbol == nullptr || size == 0)
        return 1;
    // No partial result (engine lattice, point group, half-written operator list, origin
    // shift of the input atoms) survives a failure.
    SetUpUndo before;
    if (!before.Take())
        return 1;
    lastError.clear();
    std::string text(symbol, strnlen(symbol, size));
    int result = 2;
    for (int pass = 0; result == 2 && pass <= kMaxOriginRestarts; ++pass)
        result = symbolpass(text, kind, volumeFlag, symbol, size);
    if (result != 0) {
        before.Restore();
        return 1;
    }
    before.Discard();
    return 0;
}

int spacegroupfromops()
{
    SetUpUndo before;
    if (!before.Take())
        return 0;
    lastError.clear();
    if (operatorsetup() != 1) {
        before.Restore();
        return 0;
    }
    before.Discard();
    return 1;
}

const char* lastsgerror()
{
    return lastError.c_str();
}

int assignspacegroup(int kind)
{
    SetUpUndo before;
    if (!before.Take())
        return 0;
    // The look-up reads its symbol from the Hall field.
    if (kind == kSymbolNumber)
        settext(ModelData.spaceGroupHall, ModelData.spaceGroupNumber);
    else if (kind == kSymbolHermannMauguin)
        settext(ModelData.spaceGroupHall, ModelData.spaceGroupHM);
    ModelData.symMatricesSet = 0;
    ModelData.symbolKind = kind;
    showbusy(1);
    const int failed = spacegroupfromsymbol(ModelData.spaceGroupHall, kind, 0);
    showbusy(0);
    if (failed) {
        before.Restore();
        errormessage("Space-group assignment failed");
        return 0;
    }
    before.Discard();
    ModelData.symOption = 1;
    return 1;
}
