// Finds the setting a typed space-group symbol names: number, Schoenflies or Hermann-Mauguin
// symbol with an optional setting code, after the symbol conventions of International Tables
// Vol. A (monoclinic unique axis b) and Vol. I (1952: unique axis c).
#include "cryst/sglookup.h"

#include "cryst/sginfo.h"

#include <cctype>
#include <cstring>

namespace
{

const char* const kCorruptTable = "Internal Error: Corrupt TabSgName";

// Axis codes a setting code may hold, tried in this order (so "ba-c" before "ba" and "bca"
// before "bc"), each with the code it stands for.
struct AxisCode {
    const char* typed;
    const char* canonical;
};
const AxisCode AxisCodeTable[] = {
    {"abc", "abc"},   {"ba-c", "ba-c"}, {"cab", "cab"},  {"-cba", "-cba"}, {"bca", "bca"},
    {"a-cb", "a-cb"}, {"bac", "ba-c"},  {"cba", "-cba"}, {"acb", "a-cb"},  {"-b", "-b"},
    {"b-", "-b"},     {"bb", "-b"},     {"-c", "-c"},    {"c-", "-c"},     {"bc", "-c"},
    {"cb", "-c"},     {"-a", "-a"},     {"a-", "-a"},    {"ba", "-a"},     {"ab", "-a"},
    {"b", "b"},       {"c", "c"},       {"a", "a"},
};

constexpr int kFirstMonoclinic = 3; // P2
constexpr int kLastMonoclinic = 15; // C2/c
constexpr int kFirstCubic = 195;    // P23: "3" may stand for "-3" from here on

int Lower(char c)
{
    return std::tolower(static_cast<unsigned char>(c));
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '_';
}

bool IsMonoclinic(int number)
{
    return number >= kFirstMonoclinic && number <= kLastMonoclinic;
}

// The text without blanks and '_', stopping at stop (or the end).
std::string Compact(const char* text, char stop)
{
    std::string out;
    for (; *text != '\0' && *text != stop; ++text)
        if (!IsBlank(*text))
            out += *text;
    return out;
}

// Length of the typed axis code at text that AxisCodeTable knows (case-insensitive), with its
// canonical form; 0 when none.
int MatchAxisCode(const char* text, const char** canonical)
{
    for (const AxisCode& a : AxisCodeTable) {
        size_t n = std::strlen(a.typed);
        size_t k = 0;
        while (k < n && text[k] != '\0' && Lower(text[k]) == a.typed[k])
            ++k;
        if (k == n) {
            *canonical = a.canonical;
            return static_cast<int>(n);
        }
    }
    return 0;
}

// One pass of the label comparison on compacted texts: 1 as written ('-' also matches 'b'),
// 2 with the bar written after its digit, 3 with "3" for "-3".
bool MatchLabelPass(const std::string& label, const std::string& name, int pass)
{
    size_t i = 0, j = 0;
    while (i < label.size() && j < name.size()) {
        char l = label[i], n = name[j];
        bool barDigit = l == '-' && i + 1 < label.size() &&
                        std::isdigit(static_cast<unsigned char>(label[i + 1]));
        if (pass == 2 && barDigit && j + 1 < name.size() && n == label[i + 1] &&
            (name[j + 1] == '-' || Lower(name[j + 1]) == 'b')) {
            i += 2;
            j += 2;
        } else if (pass == 3 && barDigit && label[i + 1] == '3' && n == '3') {
            i += 2;
            j += 1;
        } else if (l == '-' ? (n == '-' || Lower(n) == 'b') : Lower(l) == Lower(n)) {
            ++i;
            ++j;
        } else {
            return false;
        }
    }
    return i == label.size() && j == name.size();
}

// The label form that starts at form, or nullptr past the last one.
const char* NextLabelForm(const char* form)
{
    const char* eq = std::strchr(form, '=');
    return eq ? eq + 1 : nullptr;
}

// Everything typed, ready to be held against the table entries.
struct Wanted {
    std::string name;          // without blanks, code and suffix letter
    int number = -1;           // from the number or Schoenflies symbol; -1 match by label
    char volume = 'A';         // 'A' or 'I'
    SettingCode code;          // typed setting code, with the suffix letter merged in
    bool suffixOrigin = false; // an origin choice came from a suffix S or Z
};

bool HasCellChoice(const SettingCode& c)
{
    return c.cellChoice != ' ';
}

int CountChar(const char* text, char c)
{
    int n = 0;
    for (; *text != '\0'; ++text)
        n += *text == c;
    return n;
}

// Whether a monoclinic entry is the setting wanted.
bool TakeMonoclinic(const TabSgName& e, const SettingCode& ec, const Wanted& w, int labelMatch)
{
    const SettingCode& tc = w.code;
    if (w.suffixOrigin || tc.basisChoice != ' ' || std::strlen(tc.axisCode) > 2)
        return false;
    const char* axis;
    if (w.number != -1 && tc.axisCode[0] == '\0') {
        if (w.volume == 'I') {
            // Vol. I numbers name the unique-axis-c setting: the only one of a group without
            // cell choices, else the one with the Vol. I symbol as third label form.
            const char* code = e.settingCode;
            if (code[0] != 'c' && (code[0] == '\0' || code[1] != 'c'))
                return false;
            if (!HasCellChoice(ec))
                return tc.cellChoice == ' ' || tc.cellChoice == '1';
            return CountChar(e.sgLabels, '=') == 2 &&
                   (tc.cellChoice == ' ' || tc.cellChoice == ec.cellChoice);
        }
        axis = "b";
    } else if (w.number != -1) {
        axis = tc.axisCode;
    } else if (tc.axisCode[0] != '\0') {
        axis = tc.axisCode;
    } else if (labelMatch == 2) {
        axis = ec.axisCode;
    } else if (w.volume == 'I' && !HasCellChoice(ec)) {
        axis = "c";
    } else {
        axis = "b";
    }
    char cell = tc.cellChoice != ' ' ? tc.cellChoice : ec.cellChoice == '1' ? '1' : ' ';
    if (std::strcmp(ec.axisCode, axis) != 0)
        return false;
    return (cell == ' ' && labelMatch == 2) || ec.cellChoice == cell ||
           (ec.cellChoice == ' ' && cell == '1') || (ec.cellChoice == '1' && cell == ' ');
}

// Whether an entry of another system without H/R axes is the setting wanted.
bool TakeOther(const SettingCode& ec, const Wanted& w, int labelMatch)
{
    const SettingCode& tc = w.code;
    if (tc.basisChoice != ' ')
        return false;
    // A blank origin choice takes origin choice 2 where there are two.
    bool originFits = (tc.originChoice == ' ' && ec.originChoice == '2') ||
                      (tc.originChoice == '1' && ec.originChoice == ' ') ||
                      tc.originChoice == ec.originChoice;
    if (!originFits)
        return false;
    if (tc.axisCode[0] != '\0')
        return std::strcmp(tc.axisCode, ec.axisCode) == 0 ||
               (std::strcmp(tc.axisCode, "abc") == 0 && ec.axisCode[0] == '\0');
    return labelMatch != 0 || ec.axisCode[0] == '\0';
}

// Whether an entry with hexagonal or rhombohedral axes is the setting wanted.
bool TakeBasis(const SettingCode& ec, const Wanted& w)
{
    const SettingCode& tc = w.code;
    if (tc.originChoice != ' ' || tc.cellChoice != ' ' || tc.axisCode[0] != '\0')
        return false;
    if (tc.basisChoice != ' ')
        return tc.basisChoice == ec.basisChoice;
    return (ec.basisChoice == 'R' && w.volume == 'I') || (ec.basisChoice == 'H' && w.volume == 'A');
}

// One pass over the table with the name of this attempt; entries from 16 on are not looked at
// once the name has been expanded to a monoclinic full symbol. corrupt is set on a bad code.
const TabSgName* ScanTable(const Wanted& w, bool monoclinicOnly, bool& corrupt)
{
    for (const TabSgName* e = TabSgNameTable; e->hallSymbol != nullptr; ++e) {
        if (monoclinicOnly && e->number > kLastMonoclinic)
            break;
        int labelMatch = 0;
        if (w.number == -1) {
            const char* form2 = NextLabelForm(e->sgLabels);
            if (CompareHMLabel(e->number, e->sgLabels, w.name.c_str()) == 0)
                labelMatch = 1;
            else if (form2 && CompareHMLabel(e->number, form2, w.name.c_str()) == 0)
                labelMatch = 2;
        }
        SettingCode ec;
        if (ParseSettingCode(e->settingCode, ec) != 0) {
            corrupt = true;
            return nullptr;
        }
        if (e->number != w.number && labelMatch == 0)
            continue;
        bool take;
        if (IsMonoclinic(e->number))
            take = TakeMonoclinic(*e, ec, w, labelMatch);
        else if (ec.basisChoice == ' ')
            take = TakeOther(ec, w, labelMatch);
        else
            take = TakeBasis(ec, w);
        if (take)
            return e;
    }
    return nullptr;
}

// Reads the name part: suffix letter, number or Schoenflies symbol. False: not a symbol.
bool ReadName(Wanted& w, char& suffixOrigin, char& suffixBasis)
{
    std::string& name = w.name;
    if (name.size() > 1) {
        switch (Lower(name.back())) {
        case 's':
            suffixOrigin = '1';
            break;
        case 'z':
            suffixOrigin = '2';
            break;
        case 'h':
            suffixBasis = 'H';
            break;
        case 'r':
            suffixBasis = 'R';
            break;
        default:
            break;
        }
        if (suffixOrigin != ' ' || suffixBasis != ' ')
            name.pop_back();
    }
    if (std::isalpha(static_cast<unsigned char>(name[0]))) {
        w.number = LookupSchoenflies(name.c_str());
        return true;
    }
    int number = 0;
    for (char c : name) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
        number = number * 10 + (c - '0');
        if (number > SpaceGroupCount)
            return false;
    }
    w.number = number;
    return number >= 1;
}

} // namespace

int LookupSchoenflies(const char* name)
{
    if (name == nullptr)
        return -1;
    for (int n = 1; n <= SpaceGroupCount; ++n) {
        const char* t = SchoenfliesTable[n - 1];
        const char* s = name;
        for (; *t != '\0' && *s != '\0'; ++t, ++s) {
            bool same =
                *t == '^' ? !std::isalnum(static_cast<unsigned char>(*s)) : Lower(*t) == Lower(*s);
            if (!same)
                break;
        }
        if (*t == '\0' && *s == '\0')
            return n;
    }
    return -1;
}

int ParseSettingCode(const char* text, SettingCode& code)
{
    code = SettingCode();
    const char* p = text;
    for (int cycle = 1;; ++cycle) {
        bool choice = true;
        switch (*p) {
        case '1':
        case '2':
            code.originChoice = code.cellChoice = *p;
            break;
        case '3':
            code.cellChoice = '3';
            break;
        case 'S':
        case 's':
            code.originChoice = '1';
            break;
        case 'Z':
        case 'z':
            code.originChoice = '2';
            break;
        case 'H':
        case 'h':
            code.basisChoice = 'H';
            break;
        case 'R':
        case 'r':
            code.basisChoice = 'R';
            break;
        default:
            choice = false;
            break;
        }
        if (choice)
            ++p;
        if (cycle == 2)
            break;
        p += MatchAxisCode(p, &code.axisCode);
        if (choice)
            break;
    }
    return *p == '\0' ? 0 : -1;
}

int CompareHMLabel(int number, const char* labelForm, const char* name)
{
    std::string label = Compact(labelForm, '=');
    std::string typed = Compact(name, '\0');
    if (MatchLabelPass(label, typed, 1) || MatchLabelPass(label, typed, 2))
        return 0;
    if (number >= kFirstCubic && MatchLabelPass(label, typed, 3))
        return 0;
    return 1;
}

std::string FullMonoclinicLabel(char axisLetter, const char* shortName)
{
    if (shortName[0] == '\0')
        return "";
    std::string lattice(1, shortName[0]);
    std::string rest = shortName + 1;
    if (axisLetter == 'a')
        return lattice + rest + "11";
    if (axisLetter == 'c')
        return lattice + "11" + rest;
    return lattice + "1" + rest + "1";
}

const TabSgName* LookupTabSgName(const char* symbol, char volume, SgError* err)
{
    Wanted w;
    switch (volume) {
    case 0:
    case ' ':
    case 'A':
    case 'a':
        w.volume = 'A';
        break;
    case '1':
    case 'I':
    case 'i':
        w.volume = 'I';
        break;
    default:
        return nullptr;
    }
    if (symbol == nullptr)
        return nullptr;
    w.name = Compact(symbol, ':');
    if (w.name.empty() || w.name.size() > MaxSgNameLength)
        return nullptr;
    const char* colon = std::strchr(symbol, ':');
    std::string setting = colon ? Compact(colon + 1, '\0') : std::string();
    if (setting.size() > MaxSettingCodeLength)
        return nullptr;

    char suffixOrigin = ' ', suffixBasis = ' ';
    if (!ReadName(w, suffixOrigin, suffixBasis))
        return nullptr;
    if (ParseSettingCode(setting.c_str(), w.code) != 0)
        return nullptr;
    if (suffixOrigin != ' ') {
        if (w.code.originChoice != ' ' && w.code.originChoice != suffixOrigin)
            return nullptr;
        w.code.originChoice = suffixOrigin;
        w.suffixOrigin = true;
    }
    if (suffixBasis != ' ') {
        if (w.code.basisChoice != ' ' && w.code.basisChoice != suffixBasis)
            return nullptr;
        w.code.basisChoice = suffixBasis;
    }
    if (w.code.originChoice != ' ' && w.code.basisChoice != ' ')
        return nullptr;

    // Attempt 0 with the name as typed; then, for a Hermann-Mauguin name, the monoclinic full
    // symbols with the typed axis, the volume's default axis, the other axis, and the name's
    // own last letter as axis (Pb is P11b).
    const std::string typedName = w.name;
    const char* typedAxis = w.code.axisCode;
    char defaultAxis = w.volume == 'I' ? 'c' : 'b';
    char otherAxis = w.volume == 'I' ? 'b' : 'c';
    for (int attempt = 0;; ++attempt) {
        bool corrupt = false;
        const TabSgName* found = ScanTable(w, attempt > 0, corrupt);
        if (corrupt) {
            ReportSgError(err, kCorruptTable);
            return nullptr;
        }
        if (found)
            return found;
        if (w.number != -1 || std::strlen(typedAxis) > 2)
            return nullptr;
        int next = attempt + 1;
        if (next == 1 && typedName.size() + 2 > MaxSgNameLength)
            next = 3;
        if (next == 1) {
            char letter = typedAxis[0] ? typedAxis[std::strlen(typedAxis) - 1] : defaultAxis;
            w.name = FullMonoclinicLabel(letter, typedName.c_str());
        } else if (next == 2) {
            if (typedAxis[0])
                return nullptr;
            w.name = FullMonoclinicLabel(otherAxis, typedName.c_str());
        } else if (next == 3) {
            if (typedAxis[0] || typedName.size() < 2)
                return nullptr;
            char letter = static_cast<char>(Lower(typedName.back()));
            if (letter != 'a' && letter != 'b' && letter != 'c')
                return nullptr;
            std::string stem = typedName.substr(0, typedName.size() - 1);
            w.name = FullMonoclinicLabel(letter, stem.c_str());
            if (w.name.size() > MaxSgNameLength)
                return nullptr;
            attempt = 2;
        } else {
            return nullptr;
        }
    }
}
