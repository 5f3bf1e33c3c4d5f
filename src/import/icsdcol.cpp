// ICSD layout 1: records opened by " COL  Collection Code" with keyword lines NAME, MINR,
// PARM (the atoms as words), TF (anisotropic factors), ITF, SGR, CELL and SYM.
#include "import/icsd.h"

#include "platform/msgservice.h"

namespace
{

class IcsdCol : public IcsdLayout
{
  public:
    using IcsdLayout::IcsdLayout;

  private:
    bool inAtoms_ = false, inAniso_ = false;
    bool haveMineral_ = false, haveName_ = false;

    bool Start(int& code) const override
    {
        if (!Begins("COL"))
            return false;
        code = icsdcolcode(line_);
        return true;
    }
    bool End() const override { return Begins("COL"); }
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
    if (Begins("MINR")) {
        if (!haveMineral_)
            Title(7);
        haveMineral_ = true;
        return true;
    }
    if (Begins("NAME")) {
        if (!haveMineral_ && !haveName_)
            Title(7);
        haveName_ = true;
        return true;
    }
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
    } else if (Begins("SGR")) {
        SpaceGroup(true);
    } else if (Begins("CELL")) {
        const std::vector<std::string> words = icsdwords(line_);
        if (words.size() != 7)
            errormessage("Error reading CELL line");
        else
            Cell(words, 1, Prefix::DropTwo);
    } else if (Begins("SYM")) {
        Symmetry(7);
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
