// A free-form import written to a data file and read back: the same atoms to six decimals,
// the same cell and the same operators.
#include "import/importfixture.h"

#include "app/datafile.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

class ImportRoundTrip : public ImportTest {};

struct Snapshot {
    std::vector<std::string> atoms; // label, type, coordinates to six decimals
    double cell[6];
    std::vector<std::string> operators;
    std::string hm;
    int symOption;

    static Snapshot take()
    {
        Snapshot s{};
        for (int i = 0; i < ModelData.inputAtomCount; ++i) {
            const InputAtom& a = inputAtoms[i];
            char line[128];
            std::snprintf(line, sizeof line, "%s %d %.6f %.6f %.6f", a.label, a.type, a.x, a.y,
                          a.z);
            s.atoms.push_back(line);
        }
        std::copy(ModelData.cell, ModelData.cell + 6, s.cell);
        // The data file keeps an operator without its trailing blanks.
        for (int i = 0; i < ModelData.symOpCount; ++i) {
            std::string op = ModelData.symOpText[i];
            op.erase(op.find_last_not_of(' ') + 1);
            s.operators.push_back(op);
        }
        s.hm = ModelData.spaceGroupHM;
        s.symOption = ModelData.symOption;
        return s;
    }
};

} // namespace

TEST_F(ImportRoundTrip, ImportSavedAndReadBackIsTheSame)
{
    // Structures in the second monoclinic setting are offered the turn that brings the unique
    // axis to z; declined, the structure stays as read. mmCIF and PDB files are asked whether
    // to go back to the crystal.
    const struct {
        int code;
        const char* file;
        bool monoclinicB;
        bool toCrystal;
    } cases[] = {{0, "freeform/keywords.inp", true, false},
                 {0, "freeform/hall.inp", true, false},
                 {0, "freeform/fields_default_tfu.inp", false, false},
                 {3, "cif/quartz.cif", false, false},
                 {3, "cif/syntax.cif", true, false},
                 {3, "cif/mmcif_mono.cif", true, true},
                 {15, "pdb/elements.pdb", false, false},
                 {15, "pdb/scale_mono.pdb", true, true},
                 {20, "holm/pmmm.inp", false, false},
                 {21, "wien2k/cu_f.struct", false, false},
                 {22, "iza/abw.iza", false, false}};
    for (const auto& c : cases) {
        const char* file = c.file;
        SCOPED_TRACE(file);
        freetestdataset();
        rec.log.clear();
        if (c.monoclinicB)
            rec.AnswerTo("Monoclinic crystals in the second setting", MsgAnswer::Cancel);
        if (c.toCrystal)
            rec.AnswerTo("Convert back to crystal", MsgAnswer::Yes);
        rec.answers.assign(4, MsgAnswer::No); // any other question of the completion
        ASSERT_TRUE(importpath(c.code, fixture(file))) << rec.Texts();
        rec.answers.clear();
        const Snapshot imported = Snapshot::take();
        ASSERT_FALSE(imported.atoms.empty());
        const std::string path = dir.file("roundtrip.knr");
        ASSERT_EQ(writedatafile(path.c_str()), 1) << rec.Texts();
        freetestdataset();
        ASSERT_EQ(readdatafile(path.c_str()), 1) << rec.Texts();
        const Snapshot back = Snapshot::take();
        EXPECT_EQ(back.atoms, imported.atoms);
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(back.cell[i], imported.cell[i], 1e-6) << i;
        EXPECT_EQ(back.operators, imported.operators);
        EXPECT_EQ(back.hm, imported.hm);
        EXPECT_EQ(back.symOption, imported.symOption);
        rec.CheckAllAnswersTaken();
    }
}
