// The observed NRVS spectra in the NRVS dialog: the exact questions of the read and delete
// buttons, the overwrite question, which configuration and component each button addresses,
// the current configuration afterwards, the frequency array freed with the last component
// only, Cancel at any question, and typed fields that wait for OK.
#include "dialogs/windowservices.h"
#include "params/cnrvs.h"
#include "platform/platformservices.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "model/readobs.h"
#include "nrvs_fixture.h"
#include "platform/filechooserhook.h"

#include <string>

namespace {

// The second question every delete asks after the button's own question.
const char* const kSure = "Are you ABSOLUTELY SURE you want to DELETE?";
// Asked when the target slot already holds data; answering Cancel aborts the read.
const char* const kOverwrite =
    "Data for this configuration are already present - do you want to write over?";

} // namespace

// Each read button asks one question naming its target and column, then calls the reader once.
// Read 1 and Read Avg. both address configuration 0, component 0, so each one updates the other's
// row labels too, as sourceId and countId show.
TEST_F(NrvsDialogTest, ReadButtonsAskAndAddressTheirConfigurationAndComponent)
{
    const struct {
        const char* name;
        int button;
        const char* column;
        const char* question;
        int mode, config, component; // what the reader sees and fills
        // Configuration reads leave the current configuration at 2; oriented reads set it to 0.
        int32_t currentAfter;        // starting from configuration 3 current
        int sourceId, countId;
    } cases[] = {
        {"Read 2", kNrvsReadConfigId + 1, "3",
         "You have chosen to read average NRVS data for isotope configuration 2, from column 3 "
         "of the file - click OK to proceed",
         0, 1, 0, 2, kNrvsConfigSourceId + 1, kNrvsConfigCountId + 1},
        {"Read 1", kNrvsReadConfigId, "2",
         "You have chosen to read average NRVS data for the main configuration, from column 2 "
         "of the file - click OK to proceed",
         0, 0, 0, 2, kNrvsOrientSourceId, kNrvsOrientCountId},
        {"Read 3", kNrvsReadConfigId + 2, "6",
         "You have chosen to read average NRVS data for isotope configuration 3, from column 6 "
         "of the file - click OK to proceed",
         0, 2, 0, 2, kNrvsConfigSourceId + 2, kNrvsConfigCountId + 2},
        {"Read z", kNrvsReadOrientId + 3, "4",
         "You have chosen to read oriented NRVS data for the z - axis, from column 4 of the "
         "file - click OK to proceed",
         1, 0, 3, 0, kNrvsOrientSourceId + 3, kNrvsOrientCountId + 3},
        {"Read x", kNrvsReadOrientId + 1, "2",
         "You have chosen to read oriented NRVS data for the x - axis, from column 2 of the "
         "file - click OK to proceed",
         1, 0, 1, 0, kNrvsOrientSourceId + 1, kNrvsOrientCountId + 1},
        {"Read Avg.", kNrvsReadOrientId, "2",
         "You have chosen to read oriented NRVS data for the averaged orientation, from column "
         "2 of the file - click OK to proceed",
         1, 0, 0, 0, kNrvsConfigSourceId, kNrvsConfigCountId},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloading the fixture text before each case keeps every target slot empty, so no
        // overwrite question comes up.
        freedataset();
        ASSERT_EQ(readtext(fixturetext()), 1);
        readercalls().clear();
        ModelData.currentIsoConfig = 2;
        ModelData.obsUnits = 0;
        nrvsParams.inputUnits = 1;
        rec.log.clear();
        // The scripted answer is given only to this exact text. CheckAllAnswersTaken later
        // confirms that the question was asked.
        rec.AnswerTo(c.question, MsgAnswer::Ok);
        EXPECT_FALSE(run([&](DialogDriver& d) {
            d.SetText(kNrvsColumnId, c.column);
            d.Select(kNrvsUnitsId, 1);
            d.SetText(kNrvsWidthId, "7"); // typed, not confirmed
            d.Press(c.button);
            EXPECT_EQ(label(d, c.sourceId), "scripted.dos");
            EXPECT_EQ(label(d, c.countId), "   3");
            // Reading a file does not commit or reset the other typed fields.
            EXPECT_EQ(d.Text(kNrvsWidthId), "7");
            EXPECT_TRUE(d.Press(kCancelId));
        }));
        rec.CheckAllAnswersTaken();
        ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
        // The one logged message is the question, with an empty caption.
        EXPECT_EQ(rec.log[0].caption, "");
        ASSERT_EQ(readercalls().size(), 1u);
        const ReaderCall& r = readercalls()[0];
        EXPECT_EQ(r.kind, 2);
        EXPECT_EQ(r.mode, c.mode);
        EXPECT_EQ(r.config, c.config);
        // The orientation component is checked only for oriented reads.
        if (c.mode == 1) {
            EXPECT_EQ(r.orientation, c.component);
        }
        EXPECT_EQ(r.column, std::stoi(c.column));
        EXPECT_EQ(r.units, 1);
        // The scripted reader fills three points, matching the "   3" count label.
        EXPECT_EQ(ModelData.obsSpecYCount[c.config][2][c.component], 3);
        EXPECT_EQ(ModelData.currentIsoConfig, c.currentAfter);
        EXPECT_EQ(nrvsParams.inputUnits, 0);
        EXPECT_NE(nrvsParams.lineWidth, 7.0); // Cancel
        // The read marks the data as modified even though the dialog is cancelled; the reset lets
        // the next case check this again.
        EXPECT_EQ(AppState.dataModified, 1);
        AppState.dataModified = 0;
    }
}

// The configuration 3 read is cancelled at its own question. The y-axis read passes its question
// but is cancelled at the overwrite question, because givespectrum filled that slot. That gives
// three questions plus the column-limit message, four entries in all.
TEST_F(NrvsDialogTest, CancelAtAnyQuestionReadsNothing)
{
    givespectrum(0, 2, 2, 4, "old-y.dos");
    ModelData.currentIsoConfig = 1;
    rec.AnswerTo("read average NRVS data for isotope configuration 3", MsgAnswer::Cancel);
    rec.AnswerTo("read oriented NRVS data for the y - axis", MsgAnswer::Ok);
    rec.AnswerTo(kOverwrite, MsgAnswer::Cancel);
    EXPECT_FALSE(run([](DialogDriver& d) {
        d.SetText(kNrvsColumnId, "4");
        d.Press(kNrvsReadConfigId + 2);
        d.Press(kNrvsReadOrientId + 2);
        EXPECT_EQ(label(d, kNrvsOrientSourceId + 2), "old-y.dos");
        // A column outside 2 to 6 is refused before any question.
        d.SetText(kNrvsColumnId, "9");
        d.Press(kNrvsReadOrientId + 1);
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    rec.CheckAllAnswersTaken();
    EXPECT_TRUE(readercalls().empty());
    EXPECT_EQ(ModelData.currentIsoConfig, 1);
    EXPECT_EQ(ModelData.obsSpecYCount[0][2][2], 4);
    EXPECT_EQ(ModelData.obsSpecSource[0][2][2], "old-y.dos");
    EXPECT_EQ(ModelData.obsSpecYCount[2][2][0], 0);
    // The settings stored before the questions stay; the refused column is not stored.
    EXPECT_EQ(ModelData.obsColumn, 4);
    EXPECT_EQ(nrvsParams.readOrientation, 1);
    ASSERT_EQ(rec.log.size(), 4u) << rec.Texts();
    EXPECT_NE(rec.log[3].text.find("higher than limit of 6"), std::string::npos)
        << rec.log[3].text;
}

// Each delete is tried twice: Cancel at the second question must leave the data in place, then OK
// at both removes it. The frequency array of a configuration stays while any of its components
// still has points. After y and the average are gone, x still holds the 4 frequencies; deleting x
// frees them and sets the count to 0.
TEST_F(NrvsDialogTest, DeleteButtonsAskTwiceAndFreeTheFrequenciesWithTheLastComponent)
{
    givespectrum(0, 2, 0, 4, "avg.dos");
    givespectrum(0, 2, 1, 4, "x.dos");
    givespectrum(0, 2, 2, 4, "y.dos");
    givespectrum(2, 2, 0, 5, "three.dos");
    const struct {
        const char* name;
        int button;
        const char* question;
        int config, component;
        bool frequenciesLeft;
    } cases[] = {
        {"Delete y", kNrvsDeleteId + 5,
         "You have chosen to DELETE NRVS data for the main isotope configuration,  y "
         "orientation - click OK to proceed",
         0, 2, true},
        {"Delete 1", kNrvsDeleteId,
         "You have chosen to DELETE average NRVS data for the main configuration", 0, 0, true},
        {"Delete x", kNrvsDeleteId + 4,
         "You have chosen to DELETE NRVS data for the main isotope configuration,  x "
         "orientation - click OK to proceed",
         0, 1, false},
        {"Delete 3", kNrvsDeleteId + 2,
         "You have chosen to DELETE average NRVS data for isotope configuration 3 - click OK to "
         "proceed",
         2, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rec.log.clear();
        AppState.dataModified = 0;
        // Cancel at the second question, then OK at both.
        rec.AnswerTo(c.question, MsgAnswer::Ok);
        rec.AnswerTo(kSure, MsgAnswer::Cancel);
        rec.AnswerTo(c.question, MsgAnswer::Ok);
        rec.AnswerTo(kSure, MsgAnswer::Ok);
        EXPECT_FALSE(run([&](DialogDriver& d) {
            d.Press(c.button);
            EXPECT_GT(ModelData.obsSpecYCount[c.config][2][c.component], 0);
            d.Press(c.button);
            EXPECT_TRUE(d.Press(kCancelId));
        }));
        rec.CheckAllAnswersTaken();
        ASSERT_EQ(rec.log.size(), 4u) << rec.Texts();
        EXPECT_EQ(rec.log[0].text, c.question);
        for (const RecordedMessage& m : rec.log)
            EXPECT_EQ(m.caption, "Warning");
        const ModelDataBlock& m = ModelData;
        EXPECT_EQ(m.obsSpecYCount[c.config][2][c.component], 0);
        EXPECT_EQ(m.obsSpecY[c.config][2][c.component], nullptr);
        EXPECT_EQ(m.obsSpecX[c.config][2] != nullptr, c.frequenciesLeft);
        EXPECT_EQ(m.obsSpecXCount[c.config][2], c.frequenciesLeft ? 4 : 0);
        EXPECT_EQ(AppState.dataModified, 1);
    }
    // Nothing left: a warning and no question; "Delete Avg." and row "1-main" agree.
    rec.log.clear();
    EXPECT_FALSE(run([](DialogDriver& d) {
        d.Press(kNrvsDeleteId + 3);
        EXPECT_EQ(label(d, kNrvsConfigSourceId), "No data");
        EXPECT_EQ(label(d, kNrvsOrientSourceId), "No data");
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    ASSERT_EQ(rec.log.size(), 1u) << rec.Texts();
    EXPECT_EQ(rec.log[0].text, "There are no data for this configuration");
    EXPECT_EQ(rec.log[0].caption, "Warning");
}

TEST_F(NrvsDialogTest, ReadAvgReadsAnElectronVoltFileWithDExponents)
{
    // The file chooser hook is replaced for this test and put back afterwards. The real reader is
    // installed, so the points come from the data file instead of the scripted reader.
    const FileChooserHook savedChooser = platformServices.chooseFile;
    windowServices.readObserved = readobsspectrum;
    platformServices.chooseFile = [](ChooseMode mode, const char* title, const char* extension, const char*,
                         std::string& path) {
        EXPECT_EQ(mode, ChooseMode::Open);
        EXPECT_STREQ(title, "Read an NRVS Data File");
        EXPECT_STREQ(extension, "dos");
        path = std::string(KELNARO_TEST_DATA_DIR) + "/params/fe_ev.dos";
        return true;
    };
    ModelData.cmPerEv = 8064.544;
    ModelData.meVFactor = 8.064544;
    ModelData.obsBaseline = 0;
    rec.AnswerTo("read oriented NRVS data for the averaged orientation", MsgAnswer::Ok);
    EXPECT_FALSE(run([](DialogDriver& d) {
        // Unit choice 0 makes the reader convert the file's energies with meVFactor and its
        // intensities with cmPerEv.
        d.Select(kNrvsUnitsId, 0);
        d.Press(kNrvsReadOrientId);
        EXPECT_EQ(label(d, kNrvsOrientSourceId), "fe_ev.dos");
        EXPECT_EQ(label(d, kNrvsOrientCountId), "   4");
        EXPECT_EQ(label(d, kNrvsConfigSourceId), "fe_ev.dos");
        EXPECT_TRUE(d.Press(kCancelId));
    }));
    platformServices.chooseFile = savedChooser;
    const ModelDataBlock& m = ModelData;
    ASSERT_EQ(m.obsSpecXCount[0][2], 4);
    // meV times 8.064544 cm-1 per meV; per eV divided by 8064.544 cm-1 per eV.
    const double x[4] = {0.0, 8.064544, 16.129088, 24.193632};
    const double y[4] = {1.0e-3, 2.5e-3, 4.0e-3, 1.5e-3};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(m.obsSpecX[0][2][i], x[i], 1e-9);
        EXPECT_NEAR(m.obsSpecY[0][2][0][i], y[i] / 8064.544, 1e-15);
    }
}
