// The crystal classes in the program's point-group numbering with their Schoenflies and
// Hermann-Mauguin symbols and representative space groups (International Tables for
// Crystallography Vol. A, table of the crystal classes), and the set-ups built on them.
#include "cryst/pointgroups.h"

#include "base/modeldata.h"
#include "base/services.h"
#include "cryst/sgsetup.h"
#include "platform/msgservice.h"

#include <cstdio>
#include <cstring>

namespace {

// Rows in the order of the crystal systems. The representative space group is the lowest
// number of the class, except 3m, which takes 157 (P31m) rather than 156 (P3m1), in line
// with 149 (P312) for 32 and 162 (P-31m) for B3m.
const CrystalClass kCrystalClasses[kCrystalClassCount] = {
    {1, "C1   ", "1    ", 1},     //  1
    {2, "Ci   ", "B1   ", 2},     //  2
    {4, "C2   ", "2    ", 3},     //  3
    {3, "Cs   ", "m    ", 6},     //  4
    {16, "C2h  ", "2/m  ", 10},   //  5
    {12, "C2v  ", "mm2  ", 25},   //  6
    {8, "D2   ", "222  ", 16},    //  7
    {20, "D2h  ", "mmm  ", 47},   //  8
    {5, "C3   ", "3    ", 143},   //  9
    {27, "C3I  ", "B3   ", 147},  // 10
    {9, "D3   ", "32   ", 149},   // 11
    {13, "C3v  ", "3m   ", 157},  // 12
    {25, "D3d  ", "B3m  ", 162},  // 13
    {6, "C4   ", "4    ", 75},    // 14
    {26, "S4   ", "B4   ", 81},   // 15
    {18, "C4h  ", "4/m  ", 83},   // 16
    {10, "D4   ", "422  ", 89},   // 17
    {14, "C4v  ", "4mm  ", 99},   // 18
    {24, "D2d  ", "B42m ", 111},  // 19
    {22, "D4h  ", "4/mmm", 123},  // 20
    {7, "C6   ", "6    ", 168},   // 21
    {17, "C3h  ", "B6   ", 174},  // 22
    {19, "C6h  ", "6/m  ", 175},  // 23
    {11, "D6   ", "622  ", 177},  // 24
    {15, "C6v  ", "6mm  ", 183},  // 25
    {21, "D3h  ", "B6m2 ", 187},  // 26
    {23, "D6h  ", "6/mmm", 191},  // 27
    {28, "T    ", "23   ", 195},  // 28
    {29, "Th   ", "mB3  ", 200},  // 29
    {31, "O    ", "432  ", 207},  // 30
    {30, "Td   ", "B43m ", 215},  // 31
    {32, "Oh   ", "m3m  ", 221},  // 32
};

// Space-group numbers of the monoclinic system, whose number alone leaves the unique axis
// open; the set-up asks for the unique-axis-c setting.
constexpr int kFirstMonoclinic = 3;
constexpr int kLastMonoclinic = 5;
// Vol. I convention: monoclinic groups with unique axis c.
constexpr int kVolumeOne = 1;

// The fields pointgroupspacegroup writes before its look-up, put back when it fails.
struct ClassFields {
    char schoenflies[sizeof ModelData.pointGroupSchoenflies];
    char hermannMauguin[sizeof ModelData.pointGroupHM];
    char number[sizeof ModelData.spaceGroupNumber];
    char hall[sizeof ModelData.spaceGroupHall];
    int32_t spaceGroupNo;

    ClassFields()
    {
        std::memcpy(schoenflies, ModelData.pointGroupSchoenflies, sizeof schoenflies);
        std::memcpy(hermannMauguin, ModelData.pointGroupHM, sizeof hermannMauguin);
        std::memcpy(number, ModelData.spaceGroupNumber, sizeof number);
        std::memcpy(hall, ModelData.spaceGroupHall, sizeof hall);
        spaceGroupNo = ModelData.spaceGroupNo;
    }
    void restore() const
    {
        std::memcpy(ModelData.pointGroupSchoenflies, schoenflies, sizeof schoenflies);
        std::memcpy(ModelData.pointGroupHM, hermannMauguin, sizeof hermannMauguin);
        std::memcpy(ModelData.spaceGroupNumber, number, sizeof number);
        std::memcpy(ModelData.spaceGroupHall, hall, sizeof hall);
        ModelData.spaceGroupNo = spaceGroupNo;
    }
};

template <size_t N>
void settext(char (&field)[N], const char* text)
{
    std::snprintf(field, N, "%s", text);
}

} // namespace

const CrystalClass* crystalclass(int32_t row)
{
    if (row < 1 || row > kCrystalClassCount)
        return nullptr;
    return &kCrystalClasses[row - 1];
}

int32_t pointGroupClassIndex(int32_t pointGroupNumber)
{
    for (int32_t row = 1; row <= kCrystalClassCount; ++row)
        if (kCrystalClasses[row - 1].pointGroupNumber == pointGroupNumber)
            return row;
    return 0;
}

int32_t pointgrouplistindex(int32_t pointGroupNumber)
{
    // The dialog's list positions (from 1) of the point groups 1..32.
    static const int32_t kListPosition[kCrystalClassCount] = {
        1, 2, 3, 4, 10, 16, 29, 7, 13, 19, 32, 5, 11, 17, 30, 6,
        12, 18, 31, 8, 14, 20, 33, 9, 15, 22, 35, 49, 50, 51, 52, 53};
    if (pointGroupNumber < 1 || pointGroupNumber > kCrystalClassCount)
        return 0;
    return kListPosition[pointGroupNumber - 1] - 1;
}

int pointgroupspacegroup()
{
    const ClassFields before;
    const CrystalClass* c = crystalclass(ModelData.cryPointGroupIndex);
    int failed = 1;
    if (c != nullptr) {
        settext(ModelData.pointGroupSchoenflies, c->schoenflies);
        settext(ModelData.pointGroupHM, c->hermannMauguin);
        ModelData.spaceGroupNo = c->spaceGroup;
        std::snprintf(ModelData.spaceGroupNumber, sizeof ModelData.spaceGroupNumber, "%d%s",
                      c->spaceGroup,
                      c->spaceGroup >= kFirstMonoclinic && c->spaceGroup <= kLastMonoclinic
                          ? ":c"
                          : "");
        settext(ModelData.spaceGroupHall, ModelData.spaceGroupNumber);
        showbusy(1);
        failed = spacegroupfromsymbol(ModelData.spaceGroupHall, kSymbolNumber, kVolumeOne);
        showbusy(0);
    }
    ModelData.symMatricesSet = 0;
    if (failed) {
        before.restore();
        errormessage("Point-group assignment failed");
        return 0;
    }
    return 1;
}

void setnosymmetry()
{
    settext(ModelData.spaceGroupHM, "P1");
    settext(ModelData.pointGroupHM, "1");
    settext(ModelData.pointGroupSchoenflies, "C1");
    ModelData.latticeIndex = 1;
    settext(ModelData.centringLetter, "P");
    ModelData.acentric = 1;
    ModelData.symOpCount = 1;
    settext(ModelData.symOpText[0], "X,Y,Z;");
    ModelData.symMatricesSet = 0;
    ModelData.pointGroupNumber = 1;
    ModelData.symOption = 5;
}
