// The round trip of an imported structure: written to a data file and read back, it must
// give the same atoms to six decimals, the same cell, operators and symbols.
#pragma once

#include "import/importfixture.h"

#include "app/datafile.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// What a round trip must keep of the data set.
struct StructureImage {
    std::vector<std::string> atoms; // label, type, coordinates to six decimals
    double cell[6];
    std::vector<std::string> operators;
    std::string hm, hall;
    int symOption;

    static StructureImage take()
    {
        StructureImage s{};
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
        // The data file keeps a Hall symbol without its leading blank.
        s.hall = ModelData.spaceGroupHall;
        s.hall.erase(0, s.hall.find_first_not_of(' '));
        s.symOption = ModelData.symOption;
        return s;
    }
};

// Saves the imported data set as path, reads it back and expects the same structure; the
// structure as imported is left in imported.
inline void expectsamereadback(const std::string& path, const RecordingService& rec,
                               StructureImage& imported)
{
    imported = StructureImage::take();
    EXPECT_FALSE(imported.atoms.empty());
    ASSERT_EQ(writedatafile(path.c_str()), 1) << rec.Texts();
    freetestdataset();
    ASSERT_EQ(readdatafile(path.c_str()), 1) << rec.Texts();
    const StructureImage back = StructureImage::take();
    EXPECT_EQ(back.atoms, imported.atoms);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(back.cell[i], imported.cell[i], 1e-6) << i;
    EXPECT_EQ(back.operators, imported.operators);
    EXPECT_EQ(back.hm, imported.hm);
    EXPECT_EQ(back.hall, imported.hall);
    EXPECT_EQ(back.symOption, imported.symOption);
}
