// ICSD layout 1: records opened by " COL  Collection Code" with keyword lines NAME, MINR,
// PARM (the atoms as words), TF (anisotropic factors), ITF, SGR, CELL and SYM.
#include "import/icsd.h"

#include "platform/msgservice.h"

namespace
{

class IcsdCol : public IcsdColRecords
{
  public:
    using IcsdColRecords::IcsdColRecords;

  private:
    bool inAtoms_ = false, inAniso_ = false;

    bool Line() override;
    void AtomLine();
};

bool IcsdCol::Line()
{
    if (Begins("PARM")) {
        inAtoms_ = true;
        return true;
    }
    if (Begins("TF  ")) {
        inAniso_ = true;
        return true;
    }
    if (TitleLine("MINR", "NAME", 7))
        return true;
    if (inAtoms_) {
        if (!BlankColumns(2, 6)) {
            inAtoms_ = false;
        } else {
            AtomLine();
            return true;
        }
    }
    if (inAniso_) {
        if (!BlankColumns(2, 6))
            inAniso_ = false;
        else
            return true;
    }
    if (Begins("ITF ")) {
        if (icsdwords(line_).size() < 4)
            errormessage("Error reading ITF line");
    } else {
        CardKeyword(true, Prefix::DropTwo);
    }
    return true;
}

// element, number, oxidation state, Wyckoff symbol, x, y, z, occupancy.
void IcsdCol::AtomLine()
{
    if (Contains("Atoms not located"))
        return;
    const std::vector<std::string> w = icsdwords(line_, 8);
    if (w.empty())
        return;
    double oxidation = 0;
    const size_t read = w.size() < 3 || !icsdnumber(w[2], oxidation) ? std::min<size_t>(w.size(), 2)
                                                                       : w.size();
    if (read < 7) {
        SkipAtom("fewer than seven words");
        return;
    }
    AddAtom(w[0], w[1], w[4], w[5], w[6]);
}

} // namespace

bool readicsdcol(bool, bool select, int wantedCode)
{
    IcsdCol reader(true, select, wantedCode);
    return reader.Read();
}
