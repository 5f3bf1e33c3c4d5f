// The atoms-list reader. Each line is split into words at blanks and tabs; the field list says
// which word holds what: LAB a label (its first six characters), COO three coordinates, TYP the
// atomic number (the whole word "typ" only), anything else one word passed over. A first word
// "FIELDS" in the file replaces the dialog's field string from that line on.
#include "import/atomlist.h"

#include "base/modeldata.h"
#include "base/strutil.h"
#include "base/textio.h"
#include "cryst/elements.h"
#include "platform/msgservice.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kLineChars = 255; // characters of a line; a longer one continues as the next
constexpr int kMaxWords = 20;   // words of a line looked at
constexpr int kWordChars = 63;  // characters of a word kept
constexpr int kFirstRecords = 20;
constexpr int kLabelChars = 6;

enum class Field { Lab, Coo, Typ, Skip };

// The words of a text: at most kMaxWords, each cut to kWordChars.
std::vector<std::string> splitwords(const char* text)
{
    std::vector<std::string> words;
    const char* p = text;
    while (static_cast<int>(words.size()) < kMaxWords) {
        p += std::strspn(p, " \t\r\n");
        if (*p == '\0')
            break;
        const size_t n = std::strcspn(p, " \t\r\n");
        words.emplace_back(p, std::min<size_t>(n, kWordChars));
        p += n;
    }
    return words;
}

Field fieldof(const std::string& code)
{
    if (nocasencmp(code.c_str(), "lab", 3) == 0)
        return Field::Lab;
    if (nocasencmp(code.c_str(), "coo", 3) == 0)
        return Field::Coo;
    if (nocasecmp(code.c_str(), "typ") == 0)
        return Field::Typ;
    return Field::Skip;
}

std::vector<Field> fieldlist(const std::vector<std::string>& codes, size_t first)
{
    std::vector<Field> fields;
    for (size_t i = first; i < codes.size(); ++i)
        fields.push_back(fieldof(codes[i]));
    return fields;
}

size_t wordsneeded(const std::vector<Field>& fields)
{
    size_t n = 0;
    for (Field f : fields)
        n += f == Field::Coo ? 3 : 1;
    return n;
}

// A number word as atof reads it; anything that is not a finite number gives 0.
double realof(const std::string& word)
{
    const double v = std::strtod(word.c_str(), nullptr);
    return std::isfinite(v) ? v : 0.0;
}

int32_t integerof(const std::string& word)
{
    const long v = std::strtol(word.c_str(), nullptr, 10);
    return v >= INT32_MIN && v <= INT32_MAX ? static_cast<int32_t>(v) : 0;
}

bool makeroom(int32_t request)
{
    ModelDataBlock& m = ModelData;
    if (growrecords(inputAtoms, m.inputAtomCapacity, request))
        return true;
    errormessage("New allocation for input atoms failed");
    return false;
}

// Types from the labels when no line gave one.
void typesfromlabels()
{
    ModelDataBlock& m = ModelData;
    if (loadelementtable() == 1) {
        for (int i = 0; i < m.inputAtomCount; ++i) {
            char label[kLabelChars + 1];
            copyfield(label, std::string(inputAtoms[i].label,
                                         strnlen(inputAtoms[i].label, sizeof inputAtoms[i].label)));
            inputAtoms[i].type = elementfromlabel(label);
        }
        return;
    }
    if (showmessage("Error in file ELEMENTS - standard defaults will be used", "",
                    MsgButtons::OkCancel) == MsgAnswer::Ok)
        for (int i = 0; i < m.inputAtomCount; ++i)
            inputAtoms[i].type = 1;
}

} // namespace

void readatomlist()
{
    ModelDataBlock& m = ModelData;
    char name[sizeof m.atomsFileName + 1];
    copyfield(name, std::string(m.atomsFileName, strnlen(m.atomsFileName, sizeof m.atomsFileName)));
    FILE* f = std::fopen(name, "r");
    if (f == nullptr) {
        errormessage("File open failed");
        return;
    }
    m.inputAtomCount = 0;
    if (!makeroom(kFirstRecords)) {
        std::fclose(f);
        return;
    }
    char fieldString[sizeof m.atomsFieldString + 1];
    copyfield(fieldString, std::string(m.atomsFieldString,
                                       strnlen(m.atomsFieldString, sizeof m.atomsFieldString)));
    const std::vector<Field> dialogFields = fieldlist(splitwords(fieldString), 0);

    std::vector<Field> fields;
    bool fieldsLine = false; // a FIELDS line was met
    bool typed = false;      // a line gave a type
    bool aborted = false;
    int lineNumber = 0, shortLines = 0, firstShort = 0;
    char line[kLineChars + 1];
    while (readtextline(line, f) != nullptr) {
        ++lineNumber;
        const std::vector<std::string> words = splitwords(line);
        if (words.empty())
            continue;
        if (!fieldsLine) {
            if (nocasecmp(words[0].c_str(), "fields") == 0) {
                fields = fieldlist(words, 1);
                fieldsLine = true;
                continue;
            }
            if (dialogFields.empty()) {
                errormessage("No FIELDS line detected, either in the dialog or the file - "
                             "reading aborted");
                aborted = true;
                break;
            }
            fields = dialogFields;
        }
        if (words.size() < wordsneeded(fields)) {
            if (shortLines++ == 0)
                firstShort = lineNumber;
            continue;
        }
        if (m.inputAtomCount >= m.inputAtomCapacity && !makeroom(0))
            break;
        InputAtom& a = inputAtoms[m.inputAtomCount];
        a.type = 0;
        size_t w = 0;
        for (Field field : fields) {
            switch (field) {
            case Field::Lab:
                copyfield(a.label, words[w].substr(0, kLabelChars));
                break;
            case Field::Coo:
                a.x = realof(words[w]);
                a.y = realof(words[w + 1]);
                a.z = realof(words[w + 2]);
                w += 2;
                break;
            case Field::Typ:
                a.type = integerof(words[w]);
                typed = true;
                break;
            case Field::Skip:
                break;
            }
            ++w;
        }
        ++m.inputAtomCount;
    }
    std::fclose(f);
    if (shortLines > 0)
        warningmessage("%d line(s) of %s have fewer words than the field list and were skipped "
                       "- first: line %d",
                       shortLines, name, firstShort);
    if (!typed && !aborted)
        typesfromlabels();
}
