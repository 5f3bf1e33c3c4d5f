// ICSD layout 5: blocks opened by "*data for" with labelled lines (Coll Code, Min Name,
// Chem Name, Space Group, Unit Cell, Symmetry), an atom table under "Atom  #" and an
// anisotropic table under "Lbl  Type", each closed by "*end".
#include "import/icsd.h"

#include "base/strutil.h"
#include "base/textio.h"
#include "platform/msgservice.h"

namespace
{

constexpr int kBlockOperators = 96;

class IcsdDataFor : public IcsdLayout
{
  public:
    using IcsdLayout::IcsdLayout;

  private:
    bool inAtoms_ = false, inAniso_ = false, hasOxidation_ = false;

    bool Start(int& code) const override
    {
        if (!Begins("Coll Code"))
            return false;
        const std::vector<std::string> w = icsdwords(line_);
        code = w.size() > 2 ? icsdcode(w[2]) : 0;
        return true;
    }
    bool End() const override { return Begins("*data for"); }
    bool Line() override;
    void AtomLine();
    void UnitCell();
    bool SymmetryBlock();
};

bool IcsdDataFor::Line()
{
    if (Begins("Atom  #")) {
        inAtoms_ = true;
        hasOxidation_ = Contains("OX");
        return true;
    }
    if (Begins("Lbl  Type")) {
        const std::vector<std::string> w = icsdwords(line_);
        const std::string kind = w.size() > 2 ? w[2] : std::string();
        if (nocasencmp(kind.c_str(), "U11", 3) != 0 && nocasencmp(kind.c_str(), "B11", 3) != 0 &&
            nocasencmp(kind.c_str(), "Beta11", 6) != 0)
            errormessage("Unknown anisotropic temperature factor type");
        inAniso_ = true;
        return true;
    }
    if (TitleLine("Min Name", "Chem Name", 13))
        return true;
    bool anisoStep = inAniso_;
    if (inAtoms_) {
        if (Begins("*end")) {
            inAtoms_ = false;
            anisoStep = false;
        } else if (!BeginsExact(" ")) {
            inAtoms_ = false;
        } else {
            AtomLine();
            return true;
        }
    }
    if (anisoStep) {
        if (!Begins("*end"))
            return true; // anisotropic components are not kept
        inAniso_ = false;
    }
    if (Begins("Space Group")) {
        std::string symbol = From(13);
        symbol.erase(symbol.find_last_not_of(" \t") + 1);
        copyimporttext(h_.spaceGroupHM, symbol.c_str());
        if (symbol.find('R', 2) != std::string::npos)
            h_.rhombohedralSetting = 2;
    } else if (Begins("Unit Cell")) {
        UnitCell();
    } else if (Begins("Symmetry")) {
        return SymmetryBlock();
    }
    return true;
}

// label, number, [oxidation state], multiplicity, Wyckoff letter, x, y, z, occupancy, ...
void IcsdDataFor::AtomLine()
{
    if (Contains("Atoms not located"))
        return;
    const std::vector<std::string> w = icsdwords(line_, 11);
    size_t read = 0;
    double oxidation = 0;
    int32_t multiplicity = 0;
    size_t k = 2;
    if (w.size() >= 2) {
        read = 2;
        bool ok = true;
        if (hasOxidation_) {
            ok = w.size() > k && icsdnumber(w[k], oxidation);
            ++k;
        }
        ok = ok && w.size() > k && wholenumber(w[k], multiplicity);
        read = ok ? w.size() : k;
    }
    const size_t needed = hasOxidation_ ? 8 : 7;
    if (read < needed) {
        errormessage("Error reading PARM line");
        return;
    }
    const size_t x = needed - 3;
    AddAtom(w[0], w[1], w[x], w[x + 1], w[x + 2]);
}

void IcsdDataFor::UnitCell()
{
    const std::vector<std::string> words = icsdwords(line_);
    if (words.size() != 8) {
        errormessage("Error reading Unit Cell line");
        return;
    }
    Cell(words, 2, Prefix::None);
}

// Operators from column 26 of the "Symmetry" line and of the lines after it that begin with
// twelve blanks; false when the file ends inside the block.
bool IcsdDataFor::SymmetryBlock()
{
    Symmetry(26);
    for (int count = 1;; ++count) {
        if (!Next())
            return false;
        if (!BeginsExact("            ") || count >= kBlockOperators)
            return true; // ends the block, not examined further
        Symmetry(26);
    }
}

} // namespace

bool readicsddatafor(bool, bool select, int wantedCode)
{
    IcsdDataFor reader(false, select, wantedCode);
    return reader.Read();
}
