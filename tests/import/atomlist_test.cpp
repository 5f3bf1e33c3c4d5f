// The atoms-list reader without its dialog: short and empty lines, a FIELDS line after atom
// lines, the failures it reports and the element-table question.
#include "import/importfixture.h"

#include "import/atomlist.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

class AtomListTest : public ImportTest {
protected:
    void read(const std::string& text, const char* fields)
    {
        std::snprintf(ModelData.atomsFileName, sizeof ModelData.atomsFileName, "%s",
                      dir.write("atoms.txt", text).c_str());
        std::snprintf(ModelData.atomsFieldString, sizeof ModelData.atomsFieldString, "%s", fields);
        readatomlist();
    }
    static std::string atom(int i)
    {
        const InputAtom& a = inputAtoms[i];
        char text[96];
        std::snprintf(text, sizeof text, "%s %d %.2f %.2f %.2f", a.label, a.type, a.x, a.y, a.z);
        return text;
    }
};

} // namespace

TEST_F(AtomListTest, ShortLinesAreSkippedAndReportedOnce)
{
    read("C1 0.1 0.2 0.3\n\n   \nO2 0.4\nN3 0.5 0.6 0.7\nH4\n", "lab coo");
    ASSERT_EQ(ModelData.inputAtomCount, 2);
    EXPECT_EQ(atom(0), "C1 6 0.10 0.20 0.30");
    EXPECT_EQ(atom(1), "N3 7 0.50 0.60 0.70") << "nothing carries over from the line before";
    ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
    EXPECT_EQ(rec.log[0].caption, "Warning");
    EXPECT_EQ(rec.log[0].text.find("2 line(s) of "), 0u) << rec.log[0].text;
    EXPECT_NE(rec.log[0].text.find("first: line 4"), std::string::npos) << rec.log[0].text;
}

TEST_F(AtomListTest, FieldsLineMidFileAndLaterFieldsLines)
{
    // The dialog's string reads until the file's FIELDS line; after it a "fields" word is an
    // atom label.
    read("C1 0.1 0.2 0.3\nfields typ lab coo\n26 Fe2 0.5 0.5 0.5\n8 fields 0.1 0.1 0.1\n",
         "lab coo");
    ASSERT_EQ(ModelData.inputAtomCount, 3);
    EXPECT_EQ(atom(0), "C1 0 0.10 0.20 0.30") << "a typ field was read: no look-up";
    EXPECT_EQ(atom(1), "Fe2 26 0.50 0.50 0.50");
    EXPECT_EQ(atom(2), "fields 8 0.10 0.10 0.10");
}

TEST_F(AtomListTest, FailuresLeaveWhatTheySay)
{
    ModelData.inputAtomCount = 0;
    ASSERT_TRUE(growrecords(inputAtoms, ModelData.inputAtomCapacity, 1));
    ModelData.inputAtomCount = 1;
    std::snprintf(ModelData.atomsFileName, sizeof ModelData.atomsFileName, "%s",
                  dir.file("missing.txt").c_str());
    readatomlist();
    ASSERT_EQ(rec.log.size(), 1u);
    EXPECT_EQ(rec.log[0].text, "File open failed");
    EXPECT_EQ(ModelData.inputAtomCount, 1) << "the input atoms stay";

    // Without the element table the types become 1 on OK and stay 0 on Cancel.
    AppState.startDirectory = dir.file("nowhere");
    for (const MsgAnswer answer : {MsgAnswer::Ok, MsgAnswer::Cancel}) {
        rec.log.clear();
        rec.AnswerTo("Error in file ELEMENTS", answer);
        read("C1 0.1 0.2 0.3\nO1 0.1 0.2 0.3\n", "lab coo");
        ASSERT_EQ(ModelData.inputAtomCount, 2);
        const int expected = answer == MsgAnswer::Ok ? 1 : 0;
        EXPECT_EQ(inputAtoms[0].type, expected);
        EXPECT_EQ(inputAtoms[1].type, expected);
        rec.CheckAllAnswersTaken();
    }
}

TEST_F(AtomListTest, HostileWordsAreBounded)
{
    const std::string longWord(500, 'A');
    read(longWord + " nan inf 1e999\nB1 " + longWord + " 0.2 0.3 99999999999\n",
         "lab coo typ dum dum dum dum dum dum dum dum dum dum dum dum dum dum dum dum dum dum");
    ASSERT_EQ(ModelData.inputAtomCount, 0) << "both lines lack words of the long list";
    read(longWord + " nan inf 1e999 7\nB1 " + std::string(100, 'A') + " 0.2 0.3 99999999999\n",
         "lab coo typ");
    // The first line of 255 characters ends inside the word; its rest is a line of its own.
    for (int i = 0; i < ModelData.inputAtomCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(std::strlen(inputAtoms[i].label), 6u);
        EXPECT_TRUE(std::isfinite(inputAtoms[i].x) && std::isfinite(inputAtoms[i].y) &&
                    std::isfinite(inputAtoms[i].z));
    }
    EXPECT_EQ(atom(ModelData.inputAtomCount - 1), "B1 0 0.00 0.20 0.30");
}
