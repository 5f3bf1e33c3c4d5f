// ICSD layout 2: records under a "**** COLL" banner with keyword lines NAME, MINR, SGR, CELL
// and SYM, an atom block after "At  ", an anisotropic block after "Atom" and isotropic
// factor lines known by their "B=" or "U=" word.
#include "import/icsd.h"

#include "base/strutil.h"
#include "platform/msgservice.h"

namespace
{

class IcsdColl : public IcsdLayout
{
  public:
    using IcsdLayout::IcsdLayout;

  private:
    bool inAtoms_ = false, inAniso_ = false;

    bool Banner() const { return Columns(2, 9) == "**** COLL"; }
    bool Start(int& code) const override
    {
        if (!Banner())
            return false;
        const std::vector<std::string> w = icsdwords(line_);
        code = w.size() > 4 ? icsdcode(w[4]) : 0;
        return true;
    }
    bool End() const override { return Banner(); }
    bool Line() override;
    void AtomLine();
    void AnisoLine();
};

bool IcsdColl::Line()
{
    if (Begins("At  ")) {
        inAtoms_ = true;
        return true;
    }
    if (Begins("Atom")) {
        inAniso_ = true;
        return true;
    }
    if (TitleLine("MINR", "NAME", 7))
        return true;
    if (inAtoms_) {
        if (BeginsExact("REM") || BeginsExact("RVAL") || line_.empty()) {
            inAtoms_ = false;
            return true;
        }
        AtomLine();
        return true;
    }
    if (inAniso_) {
        if (BeginsExact("REM") || BeginsExact("RVAL"))
            inAniso_ = false;
        else
            AnisoLine();
        return true;
    }
    const std::vector<std::string> words = icsdwords(line_);
    if (words.size() >= 3 &&
        (nocasecmp(words[2].c_str(), "B=") == 0 || nocasecmp(words[2].c_str(), "U=") == 0)) {
        if (words.size() < 4)
            errormessage("Error reading isotropic tf line");
        else
            return true; // isotropic factor, not kept
    }
    CardKeyword(false, Prefix::ToEquals);
    return true;
}

// Element columns 2-5, number 6-8, then oxidation state, Wyckoff symbol, x, y, z, occupancy.
void IcsdColl::AtomLine()
{
    if (Contains("Atoms not located") || BlankColumns(2, 5))
        return;
    const std::vector<std::string> w = icsdwords(From(9), 6);
    double oxidation = 0;
    const size_t read = w.empty() || !icsdnumber(w[0], oxidation) ? 0 : w.size();
    if (read < 5) {
        errormessage("Error reading PARM line");
        return;
    }
    AddAtom(Columns(2, 4), Columns(6, 3), w[2], w[3], w[4]);
}

// Element and number in columns 2-7, six components in 10-column fields from column 11.
void IcsdColl::AnisoLine()
{
    if (icsdwords(Columns(2, 6)).size() < 2)
        return;
    for (int k = 0; k < 6; ++k) {
        double value = 0;
        const std::vector<std::string> field = icsdwords(Columns(11 + 10 * k, 10), 1);
        if (field.empty() || !icsdnumber(field[0], value)) {
            errormessage("Error reading aniso tf line");
            return;
        }
    }
}

} // namespace

bool readicsdcoll(bool, bool select, int wantedCode)
{
    IcsdColl reader(true, select, wantedCode);
    return reader.Read();
}
