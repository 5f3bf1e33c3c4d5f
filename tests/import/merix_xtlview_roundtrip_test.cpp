// MERIX (both generations) and XTLVIEW imports written to a data file and read back: the same
// atoms to six decimals, the same cell and the same operators.
#include "import/roundtrip.h"

#include <string>
#include <vector>

namespace {

class MerixXtlviewRoundTrip : public ImportTest {};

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
            StructureImage imported;
            expectsamereadback(dir.file("roundtrip.knr"), rec, imported);
            EXPECT_FALSE(imported.operators.empty());
            for (const RecordedMessage& m : rec.log)
                EXPECT_NE(m.caption, "Error") << m.text;
        }
    }
}
