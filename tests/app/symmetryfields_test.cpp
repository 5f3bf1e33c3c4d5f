// A data file whose symmetry fields disagree among themselves (the symmetry option or the
// operators against the point group and its species) stops the calculation with a message that
// names what disagrees, not with the advice to change the pre-calculation rotations, which
// stays for operators that make the group on other axes; the water example, whose fields
// agree, still calculates.
#include "app/datafile.h"

#include "app/calcdriver.h"
#include "app/settingsfixture.h"
#include "base/teardown.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The shipped water example with some of its lines replaced: each edit names a tag and the
// whole lines that take the place of every line with that tag.
struct LineEdit {
    std::string tag;
    std::vector<std::string> lines;
};

struct FieldsCase {
    const char* name;
    std::vector<LineEdit> edits;
    const char* message; // the whole message that stops the run, or null when none may come
};

const FieldsCase kFieldsCases[] = {
    // The option "Use no symmetry" (a single operator X,Y,Z), while FLG2 keeps the species
    // count and point group of C2v, and no pre-calculation rotation.
    {"NoSymmetryOptionWithTheGroupOfC2v",
     {{"SYM1", {"SYM1 5 0 0 1 0 0 0 1 0 0 1 0"}},
      {"SSTR", {"SSTR C1 1 1"}},
      {"INTN", {"INTN P1"}},
      {"HALL", {"HALL  P 1"}},
      {"OPER", {"OPER X,Y,Z  "}},
      {"ROTA", {"ROTA 0.000000 0.000000 0.000000"}}},
     "The symmetry fields of the data set disagree: its point group C2v (4 species) has 4 "
     "operations, but its symmetry option \"Use no symmetry\" gives 1 - choose the symmetry "
     "again (Input > Symmetry)"},
    // The point-group option of C2v with the operators of only one of its mirrors.
    {"PointGroupWithTwoOfItsFourOperators",
     {{"OPER", {"OPER X,Y,Z  ", "OPER -X,Y,Z  "}}},
     "The symmetry fields of the data set disagree: its point group C2v (4 species) has 4 "
     "operations, but its symmetry operators give 2 - choose the symmetry again "
     "(Input > Symmetry)"},
    // The four operators of C2v, but with the two-fold axis along x, where the species of
    // the group do not fit them: a matter of axes, which the rotations can mend.
    {"TwoFoldAxisAlongX",
     {{"OPER", {"OPER X,Y,Z  ", "OPER X,-Y,-Z  ", "OPER X,-Y,Z  ", "OPER X,Y,-Z  "}},
      {"ROTA", {"ROTA 0.000000 0.000000 0.000000"}}},
     "The symmetry elements do not lie on the axes the symmetry analysis needs - change the "
     "pre-calculation rotations"},
    // The example as it is.
    {"ShippedWater", {}, nullptr},
};

std::string edited(const std::string& text, const std::vector<LineEdit>& edits)
{
    std::istringstream in(text);
    std::string out, line;
    std::vector<bool> done(edits.size(), false);
    while (std::getline(in, line)) {
        bool replaced = false;
        for (size_t e = 0; e < edits.size(); ++e) {
            if (line.compare(0, edits[e].tag.size() + 1, edits[e].tag + " ") != 0)
                continue;
            replaced = true;
            if (!done[e])
                for (const std::string& l : edits[e].lines)
                    out += l + "\n";
            done[e] = true;
        }
        if (!replaced)
            out += line + "\n";
    }
    for (size_t e = 0; e < edits.size(); ++e)
        EXPECT_TRUE(done[e]) << "no " << edits[e].tag << " line in the example";
    return out;
}

class SymmetryFields : public StartedProgramTest,
                       public ::testing::WithParamInterface<FieldsCase> {};

TEST_P(SymmetryFields, NameWhatDisagrees)
{
    const FieldsCase& c = GetParam();
    std::ifstream in(std::string(KELNARO_DATA_DIR) + "/examples/water.knr");
    std::stringstream example;
    example << in.rdbuf();
    const std::string path = folder.write("water.knr", edited(example.str(), c.edits));
    ASSERT_EQ(opendatafileat(path), 1) << rec.Texts();
    ASSERT_TRUE(rec.log.empty()) << rec.Texts();
    EXPECT_EQ(runcalculation(listing), c.message == nullptr) << rec.Texts();
    if (c.message == nullptr) {
        EXPECT_TRUE(rec.log.empty()) << rec.Texts();
        EXPECT_EQ(ModelData.modeCount, 3);
        return;
    }
    ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
    EXPECT_EQ(rec.log[0].text, c.message);
}

INSTANTIATE_TEST_SUITE_P(Files, SymmetryFields, ::testing::ValuesIn(kFieldsCases),
                         [](const ::testing::TestParamInfo<FieldsCase>& row) {
                             return std::string(row.param.name);
                         });

} // namespace
