// The control window on a frame under the test display: the layout for each NRVS flag and
// least-squares mode, loading and storing the model, the refusal of an unreadable field and
// the quiet transfers of activation.
#include "base/appstate.h"
#include "base/modeldata.h"
#include "mainwin/mainframe.h"
#include "mainwin/mainpanel.h"
#include "support/dataset.h"
#include "support/recorder.h"
#include "support/ui/dialogdriver.h"
#include "support/ui/screenshot.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>

namespace {

// Every number field of the parameter groups.
constexpr int kAnalyticalFields[] = {kPanelEndCriterion, kPanelReduction};
// Besides text fields this group holds the order radio box and the two check boxes; the layout
// test expects every id here in modes 2 and 3, inside the same static box.
constexpr int kStepFields[] = {kPanelFconIncrement, kPanelMaxChange, kPanelOrder,
                               kPanelDoErrors,      kPanelFraction,  kPanelDoCorrelations,
                               kPanelStepFactor};
// Present only in mode 3; includes the refine-target choice and the use-frequencies check box.
constexpr int kNrvsFields[] = {kPanelLowLimit,       kPanelHighLimit, kPanelNrvsFactor,
                               kPanelRefineTarget,   kPanelUseFrequencies, kPanelFreqFactor};

// Builds a MainPanel on a plain host frame instead of the main window, so each test drives the
// control window alone through build(), find() and control().
class ControlWindow : public testing::Test {
protected:
    ScopedAppState keepState;
    ScopedDataSet keepData;
    ScopedRecorder messages;
    wxFrame* host = nullptr;
    MainPanel* panel = nullptr;

    ControlWindow()
    {
        // Set in the constructor so they are in place before any build().
        AppState.buttonSize = {60, 20};
        AppState.wideButtonSize = {-1, 20};
        AppState.controlHeight = 20;
        host = new wxFrame(nullptr, wxID_ANY, "control window test", wxPoint(20, 20),
                           wxSize(820, 640));
    }
    // Destroying the host takes the panel, its child, with it; ClosePlotWindows then disposes of
    // any plot frame a test left in atFrame or specFrame.
    ~ControlWindow() override
    {
        host->Destroy();
        ClosePlotWindows();
    }

    // Destroys the previous panel first so repeated builds in one test do not stack panels on the
    // host; tests set ModelData before calling and read the controls after, so the panel shows the
    // model as it was at construction.
    MainPanel* build()
    {
        if (panel)
            panel->Destroy();
        panel = new MainPanel(host, wxID_ANY, wxPoint(0, 0), wxSize(800, 600), 0,
                              "Kelnaro Main");
        return panel;
    }
    // Searches only the current panel's subtree, so null means the layout has no such control.
    wxWindow* find(int id) const { return panel->FindWindow(id); }
    template <class C>
    C* control(int id) const
    {
        // A missing control or one of the wrong type gives null; it is recorded as a failure
        // naming the id, and null is returned.
        C* c = wxDynamicCast(find(id), C);
        EXPECT_NE(c, nullptr) << "control " << id;
        return c;
    }
    wxString text(int id) const { return control<wxTextCtrl>(id)->GetValue(); }
    // ChangeValue sends no text event, so the text reaches the model only through StoreToModel or
    // TransferQuietly.
    void settext(int id, const char* value) const { control<wxTextCtrl>(id)->ChangeValue(value); }
    // The label of the static box that holds the control.
    wxString boxlabel(int id) const
    {
        // The caller must pass an id that exists; a control whose parent is not a static box
        // yields an empty label.
        auto* box = wxDynamicCast(find(id)->GetParent(), wxStaticBox);
        return box ? box->GetLabel() : wxString();
    }
};

// One row per instantiated test; name becomes the test's suffix.
struct LayoutCase {
    const char* name;
    int nrvs;
    int mode;            // stored mode
    int shownMode;       // mode after loading
    const char* groupLabel; // label of the parameter group, "" for none
};

// Row NoNrvsStoredNrvsMode shows that a stored NRVS Intensity mode without the NRVS flag loads as
// None; step-by-step and NRVS intensity share the step fields but differ in group label.
const LayoutCase kLayouts[] = {
    {"NoNrvsNone", 0, 0, 0, ""},
    {"NoNrvsAnalytical", 0, 1, 1, "Parameters for analytical least-squares on frequencies"},
    {"NoNrvsStepwise", 0, 2, 2, "Parameters for step-by-step least-squares on frequencies"},
    {"NoNrvsStoredNrvsMode", 0, 3, 0, ""},
    {"NrvsNone", 1, 0, 0, ""},
    {"NrvsStepwise", 1, 2, 2, "Parameters for step-by-step least-squares on frequencies"},
    {"NrvsIntensity", 1, 3, 3, "Parameters for step-by-step least-squares on NRVS intensities"},
};

// Combines the fixture with one LayoutCase per instantiation, read through GetParam().
class ControlWindowLayout : public ControlWindow,
                            public testing::WithParamInterface<LayoutCase> {};

} // namespace

TEST_P(ControlWindowLayout, FollowsTheNrvsFlagAndTheLeastSquaresMode)
{
    const LayoutCase& c = GetParam();
    ModelData.nrvsEnabled = c.nrvs;
    ModelData.refineMode = c.mode;
    build();

    auto* modes = control<wxRadioBox>(kPanelLeastSquares);
    ASSERT_NE(modes, nullptr);
    // Four modes with NRVS, three without.
    ASSERT_EQ(modes->GetCount(), c.nrvs ? 4u : 3u);
    EXPECT_EQ(modes->GetString(0), "None");
    EXPECT_EQ(modes->GetString(1), "Analytical");
    EXPECT_EQ(modes->GetString(2), "Step-by-step");
    if (c.nrvs) {
        EXPECT_EQ(modes->GetString(3), "NRVS Intensity");
    }
    EXPECT_EQ(modes->GetSelection(), c.shownMode);
    // Loading writes a corrected mode back into the model and the panel's lsqMode, not just into
    // the radio box.
    EXPECT_EQ(ModelData.refineMode, c.shownMode);
    EXPECT_EQ(panel->lsqMode, c.shownMode);
    EXPECT_EQ(find(kPanelNrvsParams) != nullptr, c.nrvs != 0);
    EXPECT_EQ(control<wxCheckBox>(kPanelNrvs)->GetValue(), c.nrvs != 0);

    for (int id : kAnalyticalFields)
        EXPECT_EQ(find(id) != nullptr, c.shownMode == 1) << id;
    for (int id : kStepFields) {
        // The step fields appear in both step modes; their box label then tells modes 2 and 3
        // apart.
        EXPECT_EQ(find(id) != nullptr, c.shownMode == 2 || c.shownMode == 3) << id;
        if (find(id)) {
            EXPECT_EQ(boxlabel(id), c.groupLabel);
        }
    }
    for (int id : kNrvsFields)
        EXPECT_EQ(find(id) != nullptr, c.shownMode == 3) << id;
    if (c.shownMode == 1) {
        EXPECT_EQ(boxlabel(kPanelEndCriterion), c.groupLabel);
    }

    // The rows every mode has.
    for (int id : {kPanelFileName, kPanelCalculate, kPanelOpen, kPanelClose, kPanelSave,
                   kPanelSaveAs, kPanelHelp, kPanelListings, kPanelDestination,
                   kPanelMotionFile, kPanelSpectrumFile, kPanelFrequenciesOnly,
                   kPanelSymmetryOnly, kPanelSpectraPlot, kPanelSpectraParams, kPanelAtomsPlot,
                   kPanelAtomsParams, kPanelCartLabel, kPanelSetFile, kPanelMeanSquares,
                   kPanelIsotopes, kPanelForceList})
        EXPECT_NE(find(id), nullptr) << id;
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

// The generator uses each row's name, which must be a valid identifier, so the names hold no
// spaces.
INSTANTIATE_TEST_SUITE_P(Modes, ControlWindowLayout, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<LayoutCase>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(ControlWindow, ShowsTheModelValues)
{
    ModelData.nrvsEnabled = 1;
    ModelData.refineMode = 3;
    ModelData.fconIncrement = 0.05;
    ModelData.fconChangeLimit = 0.25;
    ModelData.lsqOrder = 1;
    ModelData.errRelChange = 1.0 / 3.0;
    ModelData.corrStepFactor = 2e-7;
    ModelData.lsqDoErrors = 1;
    ModelData.lsqDoCorrelations = 0;
    ModelData.nrvsRefineOrientations = 1;
    ModelData.listingDestination = 1;
    ModelData.motionFileOn = 1;
    ModelData.spectrumFileOn = 0;
    ModelData.atomsPlotOn = 1;
    ModelData.spectraPlotOn = 0;
    ModelData.symmetryOnly = 0;
    ModelData.frequenciesOnly = 1;
    ModelData.cartForceMode = 2;
    nrvsParams.lowFreqLimit = 100;
    nrvsParams.highFreqLimit = 650.5;
    nrvsParams.nrvsDeviationFactor = 12345678;
    nrvsParams.freqDeviationFactor = -0.5;
    nrvsParams.useFrequencies = 1;
    build();

    EXPECT_EQ(text(kPanelFconIncrement), "0.05");
    EXPECT_EQ(text(kPanelMaxChange), "0.25");
    EXPECT_EQ(control<wxRadioBox>(kPanelOrder)->GetSelection(), 1);
    // The display keeps six significant digits in the %g style: 1/3 shows as 0.333333, 2e-7 as
    // 2e-07 and 12345678 as 1.23457e+07.
    EXPECT_EQ(text(kPanelFraction), "0.333333");
    EXPECT_EQ(text(kPanelStepFactor), "2e-07");
    EXPECT_TRUE(control<wxCheckBox>(kPanelDoErrors)->GetValue());
    EXPECT_FALSE(control<wxCheckBox>(kPanelDoCorrelations)->GetValue());
    // nrvsRefineOrientations 1 shows as "Orientations", and listingDestination 1 as "Window" on
    // the next line.
    EXPECT_EQ(control<wxChoice>(kPanelRefineTarget)->GetStringSelection(), "Orientations");
    EXPECT_EQ(control<wxRadioBox>(kPanelDestination)->GetStringSelection(), "Window");
    EXPECT_TRUE(control<wxCheckBox>(kPanelMotionFile)->GetValue());
    EXPECT_FALSE(control<wxCheckBox>(kPanelSpectrumFile)->GetValue());
    EXPECT_TRUE(control<wxCheckBox>(kPanelAtomsPlot)->GetValue());
    EXPECT_FALSE(control<wxCheckBox>(kPanelSpectraPlot)->GetValue());
    EXPECT_FALSE(control<wxCheckBox>(kPanelSymmetryOnly)->GetValue());
    EXPECT_TRUE(control<wxCheckBox>(kPanelFrequenciesOnly)->GetValue());
    EXPECT_EQ(text(kPanelLowLimit), "100");
    EXPECT_EQ(text(kPanelHighLimit), "650.5");
    EXPECT_EQ(text(kPanelNrvsFactor), "1.23457e+07");
    EXPECT_EQ(text(kPanelFreqFactor), "-0.5");
    EXPECT_TRUE(control<wxCheckBox>(kPanelUseFrequencies)->GetValue());
    // cartForceMode 2 picks the no-bonds label.
    EXPECT_EQ(control<wxStaticText>(kPanelCartLabel)->GetLabel(), "Cartesian forces, no bonds");
}

TEST_F(ControlWindow, CartesianLabelFollowsTheMode)
{
    const struct {
        int mode;
        const char* label;
    } cases[] = {{0, "Not using Cartesian forces"},
                 {1, "Cartesian forces with bonds"},
                 {2, "Cartesian forces, no bonds"},
                 {7, "Cartesian forces, no bonds"}};
    // Modes 0 and 1 have their own labels; the case for 7 shows a value beyond 2 also gets the
    // no-bonds label.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ModelData.cartForceMode = c.mode;
        // Each build replaces the previous panel, so the label comes from this row's mode.
        build();
        EXPECT_EQ(control<wxStaticText>(kPanelCartLabel)->GetLabel(), c.label);
    }
}

TEST_F(ControlWindow, StoresEveryControlIntoItsModelField)
{
    ModelData.nrvsEnabled = 1;
    ModelData.refineMode = 3;
    build();

    // What the user does, then what the model must hold.
    const struct {
        int id;
        const char* value;
        // Read after the store, so each lambda sees the model field StoreToModel wrote.
        std::function<double()> field;
        double expected;
    } fields[] = {
        {kPanelFconIncrement, "0.02", [] { return ModelData.fconIncrement; }, 0.02},
        {kPanelMaxChange, "1.5", [] { return ModelData.fconChangeLimit; }, 1.5},
        {kPanelLowLimit, "120", [] { return nrvsParams.lowFreqLimit; }, 120},
        {kPanelHighLimit, "800.25", [] { return nrvsParams.highFreqLimit; }, 800.25},
        {kPanelNrvsFactor, "3e2", [] { return nrvsParams.nrvsDeviationFactor; }, 300},
        {kPanelFreqFactor, "-4", [] { return nrvsParams.freqDeviationFactor; }, -4},
        {kPanelFraction, "0.125", [] { return ModelData.errRelChange; }, 0.125},
        {kPanelStepFactor, "7", [] { return ModelData.corrStepFactor; }, 7},
    };
    for (const auto& f : fields)
        settext(f.id, f.value);
    control<wxRadioBox>(kPanelOrder)->SetSelection(1);
    control<wxRadioBox>(kPanelDestination)->SetSelection(1);
    // Selection 1 of the refine-target choice stores as nrvsRefineOrientations 1.
    control<wxChoice>(kPanelRefineTarget)->SetSelection(1);
    for (int id : {kPanelUseFrequencies, kPanelDoErrors, kPanelDoCorrelations, kPanelMotionFile,
                   kPanelSpectrumFile, kPanelSpectraPlot, kPanelAtomsPlot, kPanelSymmetryOnly,
                   kPanelFrequenciesOnly})
        control<wxCheckBox>(id)->SetValue(true);

    // True means every field was read and stored.
    ASSERT_TRUE(panel->StoreToModel());
    for (const auto& f : fields) {
        SCOPED_TRACE(f.id);
        EXPECT_DOUBLE_EQ(f.field(), f.expected);
    }
    EXPECT_EQ(ModelData.lsqOrder, 1);
    EXPECT_EQ(ModelData.listingDestination, 1);
    EXPECT_EQ(ModelData.nrvsRefineOrientations, 1);
    EXPECT_EQ(nrvsParams.useFrequencies, 1);
    EXPECT_EQ(ModelData.lsqDoErrors, 1);
    EXPECT_EQ(ModelData.lsqDoCorrelations, 1);
    EXPECT_EQ(ModelData.motionFileOn, 1);
    EXPECT_EQ(ModelData.spectrumFileOn, 1);
    EXPECT_EQ(ModelData.spectraPlotOn, 1);
    EXPECT_EQ(ModelData.atomsPlotOn, 1);
    EXPECT_EQ(ModelData.symmetryOnly, 1);
    EXPECT_EQ(ModelData.frequenciesOnly, 1);
    // Storing keeps the mode and the NRVS flag the panel was built with.
    EXPECT_EQ(ModelData.refineMode, 3);
    EXPECT_EQ(ModelData.nrvsEnabled, 1);
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}

TEST_F(ControlWindow, AnalyticalFieldsStoreAndModeZeroLeavesHiddenFieldsAlone)
{
    ModelData.refineMode = 1;
    ModelData.fconIncrement = 0.3;
    build();
    settext(kPanelEndCriterion, "0.001");
    settext(kPanelReduction, "0.5");
    // In mode 1 the end-criterion field stores into lsqEndCriterion and the reduction field into
    // lsqStepFactor.
    ASSERT_TRUE(panel->StoreToModel());
    EXPECT_DOUBLE_EQ(ModelData.lsqEndCriterion, 0.001);
    EXPECT_DOUBLE_EQ(ModelData.lsqStepFactor, 0.5);
    // Mode 1 has no increment field: the stored value stays.
    EXPECT_DOUBLE_EQ(ModelData.fconIncrement, 0.3);
}

TEST_F(ControlWindow, UnreadableFieldIsReportedAndNothingIsStored)
{
    ModelData.refineMode = 2;
    ModelData.fconIncrement = 0.05;
    ModelData.errRelChange = 0.1;
    ModelData.atomsPlotOn = 0;
    build();
    settext(kPanelFconIncrement, "abc");
    settext(kPanelFraction, "0.9"); // a good later field
    control<wxCheckBox>(kPanelAtomsPlot)->SetValue(true);

    // The store stops at the bad field and writes nothing, not even the good fraction or the
    // ticked atoms-plot box.
    EXPECT_FALSE(panel->StoreToModel());
    ASSERT_EQ(messages.log.size(), 1u) << messages.Texts();
    // The message begins with the field's name, and the caption names the failure.
    EXPECT_EQ(messages.log[0].text, "Fcon increment: 'abc' is invalid"); // names the field
    EXPECT_EQ(messages.log[0].caption, "Error retrieving number from input box");
    EXPECT_DOUBLE_EQ(ModelData.fconIncrement, 0.05);
    EXPECT_DOUBLE_EQ(ModelData.errRelChange, 0.1);
    EXPECT_EQ(ModelData.atomsPlotOn, 0);

    settext(kPanelFconIncrement, "");
    // Empty text is refused the same way and logs a second message.
    EXPECT_FALSE(panel->StoreToModel());
    EXPECT_EQ(messages.log.size(), 2u);
    settext(kPanelFconIncrement, "0.07");
    // Once the field reads, every pending value lands, including the later fraction and the check
    // box.
    EXPECT_TRUE(panel->StoreToModel());
    EXPECT_DOUBLE_EQ(ModelData.fconIncrement, 0.07);
    EXPECT_DOUBLE_EQ(ModelData.errRelChange, 0.9);
    EXPECT_EQ(ModelData.atomsPlotOn, 1);
}

TEST_F(ControlWindow, StoringWithNrvsUntickedDropsTheNrvsModeAndClosesTheSpectraWindow)
{
    ModelData.nrvsEnabled = 1;
    ModelData.refineMode = 3;
    build();
    specFrame = new wxFrame(nullptr, wxID_ANY, "spectra");
    // Only the box changes, with no event, so the store alone has to act on the change of flag.
    control<wxCheckBox>(kPanelNrvs)->SetValue(false);
    ASSERT_TRUE(panel->StoreToModel());
    EXPECT_EQ(ModelData.nrvsEnabled, 0);
    // Dropping NRVS turns a stored mode 3 into 0 and closes the spectra window.
    EXPECT_EQ(ModelData.refineMode, 0);
    EXPECT_EQ(specFrame, nullptr);

    // Storing again without a change of the flag leaves a spectra window open.
    specFrame = new wxFrame(nullptr, wxID_ANY, "spectra");
    // The flag is already 0 in the model, so this store does not close the spectra window.
    ASSERT_TRUE(panel->StoreToModel());
    EXPECT_NE(specFrame, nullptr);
}

TEST_F(ControlWindow, ActivationTransfersKeepAnUnreadableFieldAndMoveTheOthers)
{
    ModelData.refineMode = 2;
    ModelData.fconIncrement = 0.05;
    ModelData.errRelChange = 0.1;
    build();
    settext(kPanelFconIncrement, "0.0x"); // reads as 0.0: a number
    settext(kPanelMaxChange, "--");
    settext(kPanelFraction, "0.4");
    // Copies readable controls into the panel's own variables, with no message; "--" cannot be
    // read, so maxChange is not copied.
    panel->TransferQuietly(false); // deactivation
    EXPECT_DOUBLE_EQ(panel->fconIncrement, 0.0);
    EXPECT_DOUBLE_EQ(panel->fraction, 0.4);
    panel->fraction = 0.6; // a command changes a bound variable
    // Copies the variables back to the controls; the unreadable field keeps its text, and 0.0
    // comes back as "0".
    panel->TransferQuietly(true); // activation
    EXPECT_EQ(text(kPanelMaxChange), "--");
    EXPECT_EQ(text(kPanelFraction), "0.6");
    EXPECT_EQ(text(kPanelFconIncrement), "0");
    // The model is untouched by either transfer.
    EXPECT_DOUBLE_EQ(ModelData.fconIncrement, 0.05);
    EXPECT_DOUBLE_EQ(ModelData.errRelChange, 0.1);
    // Neither transfer logs a message, even for the unreadable field.
    EXPECT_TRUE(messages.log.empty()) << messages.Texts();
}
