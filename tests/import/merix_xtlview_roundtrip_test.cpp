// MERIX (both generations) and XTLVIEW imports written to a data file and read back: the same
// atoms to six decimals, the same cell and the same operators.
#include "import/importfixture.h"

#include "app/datafile.h"

#include <string>
#include <vector>

namespace {

class MerixXtlviewRoundTrip : public ImportTest {};

struct Snapshot {
    std::vector<std::string> atoms; // label, type, coordinates to six decimals
    double cell[6];
    std::vector<std::string> operators;
    std::string hm, hall;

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
        for (int i = 0; i < ModelData.symOpCount; ++i) {
            std::string op = ModelData.symOpText[i];
            op.erase(op.find_last_not_of(' ') + 1);
            s.operators.push_back(op);
        }
        s.hm = ModelData.spaceGroupHM;
        // The data file keeps a Hall symbol without its leading blank.
        s.hall = ModelData.spaceGroupHall;
        s.hall.erase(0, s.hall.find_first_not_of(' '));
        return s;
    }
};

} // namespace

TEST_F(MerixXtlviewRoundTrip, ImportSavedAndReadBackIsTheSame)
{
    const struct {
        int code;
        const char* file;
    } cases[] = {{16, "merix/v44.str"},          {16, "merix/v495.str"},
                 {16, "merix/keywords.str"},     {16, "merix/keywords_attfs.str"},
                 {10, "xtlview/symbol.xtl"},     {10, "xtlview/operators.xtl"},
                 {10, "xtlview/transposed.xtl"}, {10, "xtlview/shifted.xtl"}};
    for (const int source : {0, 1}) { // operators, then symbols
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.file) + (source ? " by symbol" : " by operators"));
            freetestdataset();
            rec.log.clear();
            AppState.importSymmetrySource = source;
            ASSERT_TRUE(importpath(c.code, fixture(c.file))) << rec.Texts();
            const Snapshot imported = Snapshot::take();
            ASSERT_FALSE(imported.atoms.empty());
            ASSERT_FALSE(imported.operators.empty());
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
            EXPECT_EQ(back.hall, imported.hall);
            for (const RecordedMessage& m : rec.log)
                EXPECT_NE(m.caption, "Error") << m.text;
        }
    }
}
