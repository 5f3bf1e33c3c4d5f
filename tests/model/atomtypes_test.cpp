// The atom-type reset: built-in element types, completed and overridden by ELEMENTS.DAT.
#include "base/modeldata.h"
#include "cryst/elements.h"
#include "model/atomtypes.h"
#include "support/recorder.h"
#include "support/dataset.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Keeps the data set for one test, which starts without atom types; the start directory is
// a scratch folder.
class AtomTypeResetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts with no atom types and a count and capacity of zero.
        freerecords(atomTypes);
        ModelData.atomTypeCount = ModelData.atomTypeCapacity = 0;
        // resetatomtypes looks for ELEMENTS.DAT in the start directory, so each test writes its
        // own file into the scratch folder.
        AppState.startDirectory = dir_.path();
    }
    void writeelements(const std::string& contents) { dir_.write("ELEMENTS.DAT", contents); }

    // Expects record z to hold the built-in values of element z.
    static void expectbuiltin(int z)
    {
        SCOPED_TRACE("type " + std::to_string(z));
        const AtomType& t = atomTypes[z - 1];
        EXPECT_EQ(t.type, z);
        EXPECT_EQ(t.mass, standardMasses[z - 1]);
        EXPECT_EQ(t.charge, standardCharges[z - 1]);
        EXPECT_EQ(t.useCharge, 1);
        EXPECT_EQ(t.inUse, 0);
        EXPECT_EQ(t.radius, 0.0);
        EXPECT_EQ(t.shade, 0);
        EXPECT_EQ(t.red, 255);
        EXPECT_EQ(t.green, 255);
        EXPECT_EQ(t.blue, 255);
    }

    ScopedAppState keepApp_;
    ScopedDataSet keepData_;
    ScopedRecorder messages_;
    TempDir dir_;
};

// Element line z with distinct values: radius z/100, colour z, z+1, z+2, shade z % 16,
// mass 2z + 0.5, charge -z.
std::string line(int z)
{
    char text[128];
    // Nine fields: number, name, radius, red, green, blue, shade, mass, charge; for z = 26 this
    // gives "26 X6 0.26 26 27 28 10 52.5 -26.0".
    std::snprintf(text, sizeof text, "%d X%d %.2f %d %d %d %d %.1f %.1f\n", z, z % 10, z / 100.0,
                  z % 250, z % 250 + 1, z % 250 + 2, z % 16, 2 * z + 0.5, -1.0 * z);
    return text;
}

void expectfromfile(int z)
{
    SCOPED_TRACE("type " + std::to_string(z));
    const AtomType& t = atomTypes[z - 1];
    EXPECT_EQ(t.type, z);
    EXPECT_DOUBLE_EQ(t.radius, z / 100.0);
    EXPECT_EQ(t.red, z % 250);
    EXPECT_EQ(t.green, z % 250 + 1);
    EXPECT_EQ(t.blue, z % 250 + 2);
    EXPECT_EQ(t.shade, z % 16);
    EXPECT_DOUBLE_EQ(t.mass, 2 * z + 0.5);
    EXPECT_DOUBLE_EQ(t.charge, -1.0 * z);
    EXPECT_EQ(t.useCharge, 1);
    EXPECT_EQ(t.inUse, 0);
}

} // namespace

TEST_F(AtomTypeResetTest, WithoutTheFileTheBuiltInTypesStand)
{
    resetatomtypes();
    // Without the file all 102 built-in types are still set up, and one error names the path and
    // the errno text.
    ASSERT_EQ(ModelData.atomTypeCount, 102);
    ASSERT_GE(ModelData.atomTypeCapacity, 102);
    for (int z = 1; z <= 102; ++z)
        expectbuiltin(z);
    ASSERT_EQ(messages_.log.size(), 1u);
    EXPECT_EQ(messages_.log[0].text, "Failed to open ELEMENTS file: Cannot open " +
                                         dir_.file("ELEMENTS.DAT") + ": " + std::strerror(ENOENT));
    EXPECT_EQ(messages_.log[0].caption, "Error");
}

TEST_F(AtomTypeResetTest, ALineChangesOnlyItsOwnType)
{
    writeelements(line(26));
    resetatomtypes();
    EXPECT_TRUE(messages_.log.empty()) << messages_.Texts();
    for (int z = 1; z <= 102; ++z) {
        if (z == 26)
            expectfromfile(z);
        else
            expectbuiltin(z);
    }
}

// A line for element 5 after the 102nd line would override type 5 if it were read; the check that
// type 5 still holds its line-5 values shows it is not.
TEST_F(AtomTypeResetTest, LinesAfterTheHundredAndSecondAreNotRead)
{
    std::string text;
    for (int z = 1; z <= 102; ++z)
        text += line(z);
    text += "this line is never read\n" + line(5);
    writeelements(text);
    resetatomtypes();
    EXPECT_TRUE(messages_.log.empty()) << messages_.Texts();
    for (int z = 1; z <= 102; ++z)
        expectfromfile(z);
}

TEST_F(AtomTypeResetTest, ABadLineStopsTheReadNamingFileLineAndField)
{
    struct Case {
        const char* name;
        std::string bad;
        std::string why; // after "Error reading ELEMENTS, line 5 (<file>): "
    };
    const Case cases[] = {
        {"eight fields", "5 B 0.84 255 181 181 3 10.81\n", "too few fields (9 expected)"},
        {"not a number", "five B 0.84 255 181 181 3 10.81 3\n",
         "field 1 (number): \"five\" is not a whole number"},
        {"atomic number 0", "0 B 0.84 255 181 181 3 10.81 3\n",
         "field 1 (number): 0 out of range (1 to 102)"},
        {"atomic number 103", "103 Lr 1.61 199 0 102 11 262 3\n",
         "field 1 (number): 103 out of range (1 to 102)"},
        {"negative atomic number", "-5 B 0.84 255 181 181 3 10.81 3\n",
         "field 1 (number): -5 out of range"},
        {"shade 16", "5 B 0.84 255 181 181 16 10.81 3\n", "field 7 (shade): 16 out of range"},
        {"colour 256", "5 B 0.84 256 181 181 3 10.81 3\n", "field 4 (red): 256 out of range"},
        {"colour -1", "5 B 0.84 255 -1 181 3 10.81 3\n", "field 5 (green): -1 out of range"},
        {"radius with a tail", "5 B 0.84x 255 181 181 3 10.81 3\n",
         "field 3 (radius): \"0.84x\" is not a number"},
        {"integer colour given as a real", "5 B 0.84 255 181.5 181 3 10.81 3\n",
         "field 5 (green): \"181.5\" is not a whole number"},
        {"charge not a number", "5 B 0.84 255 181 181 3 10.81 3zz\n",
         "field 9 (charge): \"3zz\" is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.log.clear();
        writeelements(line(1) + line(2) + line(3) + line(4) + c.bad + line(6) + line(7));
        resetatomtypes();
        ASSERT_EQ(messages_.log.size(), 1u) << messages_.Texts();
        const std::string expected = "Error reading ELEMENTS, line 5 (" +
                                     dir_.file("ELEMENTS.DAT") + "): " + c.why;
        // rfind with position 0 checks that the message starts with the expected prefix.
        EXPECT_EQ(messages_.log[0].text.rfind(expected, 0), 0u) << messages_.log[0].text;
        // The line itself follows the reason.
        EXPECT_NE(messages_.log[0].text.find("\n" + c.bad.substr(0, c.bad.size() - 1)),
                  std::string::npos)
            << messages_.log[0].text;
        EXPECT_EQ(messages_.log[0].caption, "Error");
        for (int z = 1; z <= 4; ++z)
            expectfromfile(z);
        for (int z = 5; z <= 102; ++z)
            expectbuiltin(z);
    }
}

TEST_F(AtomTypeResetTest, ReplacesAWholeEditedList)
{
    ASSERT_TRUE(growrecords(atomTypes, ModelData.atomTypeCapacity, 108));
    // 108 edited records, each far from the built-in values.
    for (int i = 0; i < 108; ++i) {
        atomTypes[i].type = 1000 + i;
        atomTypes[i].inUse = 1;
        atomTypes[i].mass = 99.0;
    }
    ModelData.atomTypeCount = 108;
    // An empty file gives no error and changes no type.
    writeelements("");
    resetatomtypes();
    EXPECT_TRUE(messages_.log.empty()) << messages_.Texts();
    EXPECT_EQ(ModelData.atomTypeCount, 102);
    // The count falls back to 102 while the capacity stays 108, and records 102 to 107 are zeroed.
    EXPECT_EQ(ModelData.atomTypeCapacity, 108);
    for (int z = 1; z <= 102; ++z)
        expectbuiltin(z);
    const AtomType zero{};
    for (int i = 102; i < 108; ++i)
        EXPECT_EQ(std::memcmp(&atomTypes[i], &zero, sizeof zero), 0) << "record " << i;
}

TEST_F(AtomTypeResetTest, BlankLinesArePassedOver)
{
    // Empty and blank lines are skipped without an error, and type 3, which no line names, stays
    // built in.
    writeelements("\n" + line(1) + "   \n" + line(2) + "\n\n");
    resetatomtypes();
    EXPECT_TRUE(messages_.log.empty()) << messages_.Texts();
    expectfromfile(1);
    expectfromfile(2);
    expectbuiltin(3);
}
