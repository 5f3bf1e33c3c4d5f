// ICSD layout 4: records opened by " COL  ICSD Collection Code ... DATE=", whose atom and
// anisotropic lines stand in fixed columns and whose isotropic factors follow "RVAL".
#include "import/icsd.h"

#include "platform/msgservice.h"

namespace
{

class IcsdColDate : public IcsdColRecords
{
  public:
    using IcsdColRecords::IcsdColRecords;

  private:
    bool inAtoms_ = false, inAniso_ = false, inIso_ = false;

    bool Line() override;
    void AtomLine();
};

bool IcsdColDate::Line()
{
    // A line that ends a section is looked at again from the top.
    for (;;) {
        if (inChosen_ && End())
            return false;
        if (Begins("PARM")) {
            inAtoms_ = true;
            return true;
        }
        if (TitleLine("MINR", "NAME", 7))
            return true;
        if (Begins("RVAL")) {
            inIso_ = true;
            return true;
        }
        if (inAtoms_) {
            if (!BlankColumns(2, 5)) {
                inAtoms_ = false;
                continue;
            }
            if (Columns(7, 4) == "Atom") {
                inAtoms_ = false;
                inAniso_ = true;
                return true;
            }
            AtomLine();
            return true;
        }
        if (inAniso_) {
            if (!BlankColumns(2, 6)) {
                inAniso_ = false;
                continue;
            }
            return true; // components are not kept
        }
        break;
    }
    if (inIso_) {
        if (Begins("TEST") || Begins("RVAL") || Begins("REM"))
            return true;
        const size_t words = icsdwords(line_).size();
        if (words >= 3)
            return true; // isotropic factor, not kept
        // An empty line is no temperature-factor line.
        if (words > 0)
            errormessage("Error reading iso tf line");
    }
    CardKeyword(true, Prefix::DropTwo);
    return true;
}

// Element columns 7-10, number 11-13, then oxidation state, Wyckoff symbol, x, y, z, occupancy.
void IcsdColDate::AtomLine()
{
    if (Contains("Atoms not located"))
        return;
    const std::string element = Columns(7, 4), number = Columns(11, 3);
    const std::vector<std::string> w = icsdwords(From(14), 6);
    if (w.empty() && icsdwords(element + " " + number).empty())
        return;
    double oxidation = 0;
    const size_t read = w.empty() || !icsdnumber(w[0], oxidation) ? 0 : w.size();
    if (read < 5) {
        SkipAtom("fewer than five words after the atom number");
        return;
    }
    AddAtom(element, number, w[2], w[3], w[4]);
}

} // namespace

bool readicsdcoldate(bool, bool select, int wantedCode)
{
    IcsdColDate reader(true, select, wantedCode);
    return reader.Read();
}
