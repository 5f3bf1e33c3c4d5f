// Reader of the independent space-group reference (tests/data/cryst/sgref_gemmi.txt, written
// from python3-gemmi) and small helpers the table and look-up tests share.
#pragma once

#include "cryst/sgtable.h"

#include <array>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace sgref
{

// An operation as in the reference: rotation row-major, translation in twelfths 0..11.
using Op = std::array<int, 12>;

struct Setting {
    int index = 0;
    int number = 0;
    std::string code; // "" for the standard setting
    std::string hm;   // parts joined by '_', without origin or axes extension
    std::vector<Op> symOps;
    std::vector<std::array<int, 3>> centrings;
};

inline int DigitValue(char c)
{
    return c >= 'a' ? c - 'a' + 10 : c - '0';
}

// All 530 settings; empty when the file cannot be read (the caller fails the test).
inline std::vector<Setting> ReadReference()
{
    std::vector<Setting> out;
    std::ifstream in(KELNARO_TEST_DATA_DIR "/cryst/sgref_gemmi.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        Setting s;
        int nsym = 0, ncen = 0;
        fields >> s.index >> s.number >> s.code >> s.hm >> nsym;
        if (s.code == ".")
            s.code.clear();
        for (int i = 0; i < nsym; ++i) {
            std::string t;
            fields >> t;
            Op op{};
            for (int k = 0; k < 9 && k < static_cast<int>(t.size()); ++k)
                op[k] = t[k] == '+' ? 1 : t[k] == '-' ? -1 : 0;
            for (int k = 0; k < 3 && 9 + k < static_cast<int>(t.size()); ++k)
                op[9 + k] = DigitValue(t[9 + k]);
            s.symOps.push_back(op);
        }
        fields >> ncen;
        for (int i = 0; i < ncen; ++i) {
            std::string t;
            fields >> t;
            std::array<int, 3> c{};
            for (int k = 0; k < 3 && k < static_cast<int>(t.size()); ++k)
                c[k] = DigitValue(t[k]);
            s.centrings.push_back(c);
        }
        if (!fields)
            return {};
        out.push_back(s);
    }
    return out;
}

// Label forms of an entry split at " = ".
inline std::vector<std::string> LabelForms(const TabSgName& e)
{
    std::vector<std::string> forms;
    std::string labels = e.sgLabels;
    size_t start = 0;
    for (;;) {
        size_t eq = labels.find(" = ", start);
        forms.push_back(labels.substr(start, eq == std::string::npos ? eq : eq - start));
        if (eq == std::string::npos)
            return forms;
        start = eq + 3;
    }
}

inline bool IsMonoclinic(int number)
{
    return number >= 3 && number <= 15;
}

// The full Hermann-Mauguin symbol of the setting: the second form of a monoclinic entry, the
// only form of any other.
inline std::string FullLabel(const TabSgName& e)
{
    std::vector<std::string> forms = LabelForms(e);
    return IsMonoclinic(e.number) && forms.size() > 1 ? forms[1] : forms[0];
}

// "14:b1", "227:1", "221".
inline std::string NumberWithCode(const TabSgName& e)
{
    std::string s = std::to_string(e.number);
    if (e.settingCode[0] != '\0')
        s += std::string(":") + e.settingCode;
    return s;
}

inline std::string Trimmed(const std::string& s)
{
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos)
        return "";
    size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

// Field of a fixed-column line, blanks removed at both ends; a short line gives what it has.
inline std::string Column(const std::string& line, size_t first, size_t last)
{
    if (line.size() <= first)
        return "";
    return Trimmed(line.substr(first, last - first + 1));
}

} // namespace sgref
