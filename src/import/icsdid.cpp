// ICSD layout 3: records from an "ID:" line to a "---" line, with NA:/MN: names, a "CE:"
// line of keyword words (cell, crystal system, space group), atoms in fixed columns after
// "AT COORDS:" and an optional anisotropic table. The crystal system is imposed on the cell.
#include "import/icsd.h"

#include "base/strutil.h"
#include "platform/msgservice.h"

#include <cctype>
#include <cstring>

namespace
{

constexpr size_t kCellWords = 10; // words after "CE:"
constexpr size_t kWordChars = 19;

class IcsdId : public IcsdLayout
{
  public:
    using IcsdLayout::IcsdLayout;

  private:
    bool inAtoms_ = false;

    bool Start(int& code) const override
    {
        if (!Begins("ID:"))
            return false;
        const std::vector<std::string> w = icsdwords(line_);
        code = w.size() > 1 ? icsdcode(w[1]) : 0;
        return true;
    }
    bool End() const override { return false; } // a data set ends at its "---" line
    bool Line() override;
    void Complete() override { constraincell(h_); }
    bool CellLine();
    void CellWord(const std::string& word, int& setting);
    void AtomLine();
    bool AnisoTable();
};

bool IcsdId::Line()
{
    if (Begins("---"))
        return false;
    if (Begins("NA:") || Begins("MN:")) {
        Title(5);
        return true;
    }
    if (Begins("CE:"))
        return CellLine();
    if (Begins("AT COORDS:")) {
        inAtoms_ = true;
        return true;
    }
    if (inAtoms_) {
        if (BeginsExact("     ")) {
            AtomLine();
            return true;
        }
        inAtoms_ = false;
    }
    if (Begins("ANISOTROPIC TEMPERATURE FACTORS"))
        return AnisoTable();
    return true;
}

// The "CE:" line and the line after it, joined when that one goes on with three blanks.
bool IcsdId::CellLine()
{
    std::string joined = line_;
    const bool more = Next();
    if (more && BeginsExact("   "))
        joined += " " + line_.substr(1);
    h_.cellFound = 1;
    h_.cell[3] = h_.cell[4] = h_.cell[5] = 90.0;
    const std::vector<std::string> words = icsdwords(joined, kCellWords + 1);
    // The setting an "SPGR=" symbol ends in decides after every word was read.
    int setting = -1;
    for (size_t i = 1; i < words.size(); ++i)
        CellWord(words[i], setting);
    if (setting >= 0)
        h_.rhombohedralSetting = setting;
    return more; // the end of the file ends the data set
}

void IcsdId::CellWord(const std::string& whole, int& setting)
{
    if (whole.size() > kWordChars)
        return; // refused, not cut to a different value
    const std::string word = whole.substr(0, whole.find('('));
    const char* const lengths[] = {"A=", "B=", "C=", "ALPHA=", "BETA=", "GAMMA="};
    for (int k = 0; k < 6; ++k) {
        const size_t n = std::strlen(lengths[k]);
        if (nocasencmp(word.c_str(), lengths[k], static_cast<int>(n)) == 0) {
            double value = 0;
            if (!icsdnumber(word.substr(n), value))
                errormessage("Error reading cell parameter");
            else
                h_.cell[k] = value;
            return;
        }
    }
    if (nocasencmp(word.c_str(), "SYS=", 4) == 0) {
        const std::string value = word.substr(4);
        h_.rhombohedralSetting = 1;
        const char first =
            value.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])));
        int system = 1;
        switch (first) {
        case 'A': system = 1; break;
        case 'M': system = 2; break;
        case 'O': system = 3; break;
        case 'R': system = 4; h_.rhombohedralSetting = 0; break;
        case 'T':
            // TRIGONAL and TETRAGONAL share their first letter.
            if (nocasencmp(value.c_str(), "TRIG", 4) == 0) {
                system = 4;
                h_.rhombohedralSetting = 0;
            } else {
                system = 5;
            }
            break;
        case 'H': system = 6; break;
        case 'C': system = 7; break;
        default: system = 1; break;
        }
        h_.crystalSystem = system;
        return;
    }
    if (nocasencmp(word.c_str(), "SPGR=", 5) == 0) {
        std::string symbol = word.substr(5);
        if (!symbol.empty() && symbol.back() == 'R') {
            symbol.pop_back();
            setting = 2;
        } else if (!symbol.empty() && symbol.back() == 'H') {
            symbol.pop_back();
            setting = 0;
        }
        copyimporttext(h_.spaceGroupHM, symbol.c_str());
    }
}

// Type columns 12-13, label 12-17, x, y, z the first three numbers of columns 17-78.
void IcsdId::AtomLine()
{
    const std::vector<std::string> w = icsdwords(Columns(17, 62), 3);
    if (w.size() < 3) {
        if (icsdwords(line_).empty())
            return; // a blank line is no atom line
        errormessage("Error reading fractional coordinate line");
        return;
    }
    AddAtom(Columns(12, 2), Columns(14, 4), w[0], w[1], w[2]);
}

// The anisotropic table up to a component that does not read; false at the data set's end.
bool IcsdId::AnisoTable()
{
    while (Next()) {
        if (Begins("---"))
            return false;
        for (int k = 0; k < 6; ++k) {
            double value = 0;
            const std::vector<std::string> field = icsdwords(Columns(5 + 12 * k, 12), 1);
            if (field.empty() || !icsdnumber(field[0], value)) {
                errormessage("Error reading temp factor");
                return true;
            }
        }
    }
    return false;
}

} // namespace

bool readicsdid(bool, bool select, int wantedCode)
{
    IcsdId reader(false, select, wantedCode);
    return reader.Read();
}
