// Imported texts in the form a data file keeps them: labels without the characters that end
// or break a label's word (replaced once, with one warning), operators without blanks,
// symbols and titles without blanks at their ends; saved and read back, they are the same.
#include "import/importfixture.h"

#include "app/datafile.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kFreeForm = 0;
constexpr int kCif = 3;

class ImportedTexts : public ImportTest {
protected:
    struct Texts {
        std::vector<std::string> labels, operators;
        std::string title, hm, hall;
        bool operator==(const Texts& o) const
        {
            return labels == o.labels && operators == o.operators && title == o.title &&
                   hm == o.hm && hall == o.hall;
        }
        friend void PrintTo(const Texts& t, std::ostream* out)
        {
            *out << "labels";
            for (const std::string& l : t.labels)
                *out << " [" << l << "]";
            *out << ", operators";
            for (const std::string& o : t.operators)
                *out << " [" << o << "]";
            *out << ", title [" << t.title << "], H-M [" << t.hm << "], Hall [" << t.hall << "]";
        }
    };
    static Texts take()
    {
        Texts t;
        for (int i = 0; i < ModelData.inputAtomCount; ++i)
            t.labels.push_back(inputAtoms[i].label);
        for (int i = 0; i < ModelData.symOpCount; ++i)
            t.operators.push_back(ModelData.symOpText[i]);
        t.title = ModelData.title;
        t.hm = ModelData.spaceGroupHM;
        t.hall = ModelData.spaceGroupHall;
        return t;
    }
    // The texts of the data set, saved and read back.
    Texts readback()
    {
        const std::string path = dir.file("texts.knr");
        EXPECT_EQ(writedatafile(path.c_str()), 1) << rec.Texts();
        freetestdataset();
        EXPECT_EQ(readdatafile(path.c_str()), 1) << rec.Texts();
        return take();
    }
};

} // namespace

// Labels holding a semicolon, a blank or a vertical tab: each becomes "_", and one warning
// names the characters. The operators, kept as custom symmetry, lose their blanks.
TEST_F(ImportedTexts, LabelsAndOperatorsComeBackFromTheDataFile)
{
    const std::string cif = "data_texts\n_cell_length_a 5\n_cell_length_b 6\n_cell_length_c 7\n"
                            "_cell_angle_beta 100\nloop_\n_atom_site_label\n_atom_site_fract_x\n"
                            "_atom_site_fract_y\n_atom_site_fract_z\nNa; 0.1 0.2 0.3\n"
                            "';H3' 0.2 0.3 0.4\n'Cl 1' 0.3 0.1 0.2\n'S\v' 0.4 0.1 0.1\n";
    ASSERT_TRUE(importtext(kCif, cif, "texts.cif")) << rec.Texts();
    EXPECT_EQ(take().labels, (std::vector<std::string>{"Na_", "_H3", "Cl_1", "S_"}));
    EXPECT_TRUE(rec.Saw("4 atom labels held characters a data file cannot keep in a label "
                        "(';', blank, 0x0B), replaced by '_'; the first: \"Na<';'>\""))
        << rec.Texts();
    const Texts cifTexts = take();
    EXPECT_EQ(readback(), cifTexts);

    freetestdataset();
    rec.log.clear();
    ASSERT_TRUE(importtext(kFreeForm,
                           "TITL  two operators \nCELL 1 5 6 7 90 90 90\n"
                           "SYMM X, Y, Z\nSYMM -X, 1/2+Y, -Z\nS1 0.1 0.2 0.3\nO1 0.3 0.2 0.1\n",
                           "ops.inp"))
        << rec.Texts();
    const Texts freeTexts = take();
    EXPECT_EQ(freeTexts.operators, (std::vector<std::string>{"X,Y,Z", "-X,1/2+Y,-Z"}));
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
    rec.AnswerTo("Monoclinic crystals with unique axis", MsgAnswer::Cancel); // on reading
    EXPECT_EQ(readback(), freeTexts);
}

// An operator text is stored without its blanks, so one of 31 characters after them fits.
TEST_F(ImportedTexts, OperatorTextsLoseTheirBlanks)
{
    resetstructure(0);
    ASSERT_TRUE(addsymline("1/2-X, -Y, 1/2+Z"));
    ASSERT_TRUE(addsymline(" -x+y+2/3, -x+1/3,  z+1/3 ; "));
    EXPECT_STREQ(ModelData.symOpText[0], "1/2-X,-Y,1/2+Z");
    EXPECT_STREQ(ModelData.symOpText[1], "-x+y+2/3,-x+1/3,z+1/3;");
    EXPECT_TRUE(rec.log.empty()) << rec.Texts();
}

// The completion stores the header's symbols and title without blanks or control
// characters at their ends (as a symbol line cut at its length, or a title after its keyword,
// hands them over), and the one-word texts without any blank.
TEST_F(ImportedTexts, HeaderTextsAreStoredAsTheDataFileKeepsThem)
{
    resetstructure(0);
    ImportAtom atom{};
    copyimporttext(atom.label, "Na1");
    ASSERT_TRUE(addimportatom(atom, atom.label, "Na"));
    ImportHeader h{};
    h.acentric = 1;
    copyimporttext(h.title, " \tRock salt  ");
    copyimporttext(h.spaceGroupHM, " F m -3 m ");
    copyimporttext(h.spaceGroupNumberText, " 225 ");
    const double cell[6] = {5.64, 5.64, 5.64, 90, 90, 90};
    std::copy(cell, cell + 6, h.cell);
    h.cellFound = 1;
    finishimport(false, h);
    EXPECT_STREQ(ModelData.title, "Rock salt");
    EXPECT_STREQ(ModelData.spaceGroupHM, "F m -3 m");
    EXPECT_EQ(ModelData.spaceGroupNo, 225);
    const Texts imported = take();
    const Texts back = readback();
    EXPECT_EQ(back.labels, imported.labels);
    EXPECT_EQ(back.title, imported.title);
    EXPECT_EQ(back.hm, imported.hm);
    EXPECT_EQ(back.hall, imported.hall);
}
