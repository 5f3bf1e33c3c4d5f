// The rotation dialogs of the atoms window: "Continuous Rotation" (Cautorot, its settings
// only), and the step dialogs "Rotate on Structure Vector" (Cvecrot) and "Rotate on Cartesian
// Axis" (Ccartrot), where each Rotate press adds a turn to the pending view rotation, Done
// applies them all to the model and Cancel drops them.
#pragma once

#include "dialogs/validialog.h"

#include <cstdint>

constexpr int kRotReplotId = 8184;
constexpr int kRotRotateId = 8244;
constexpr int kRotCountId = 9008;
constexpr int kVecrotUId = 8245;
constexpr int kVecrotVId = 8246;
constexpr int kVecrotWId = 8247;
constexpr int kVecrotAngleId = 8228;
constexpr int kRotAxisId = 8206; // the axis radio box of Ccartrot and Cautorot
constexpr int kCartrotAngleId = 8136;
constexpr int kAutorotTimeId = 8801;
constexpr int kAutorotIncrementId = 8802;

class Cautorot : public Validialog {
public:
    ~Cautorot() override;
    // Edits the continuous rotation's settings; true after OK, which stores them.
    bool Run(wxWindow* parent);
    void BuildLayout();

    int32_t timeVisible = 0; // seconds
    double increment = 0;    // degrees
    int32_t axis = 0;        // 0 x, 1 y, 2 z

private:
    wxDECLARE_EVENT_TABLE();
};

// What both dialogs share: the Replot box, the angle, the count line and the run around the
// modal loop.
class StepRotationDialog : public Validialog {
public:
    bool replot = true;
    double angle = 0;          // degrees
    int32_t rotationCount = 0; // Rotate presses of this opening

protected:
    // After Create: builds and binds, runs modally from the identity; Done applies the pending
    // turn to the model and returns the Replot box, Cancel drops it and returns false. The
    // pending rotation is the identity afterwards either way.
    bool RunSteps();
    virtual void BuildLayout() = 0;
    virtual void BindFields() = 0;
    // One more turn was added: the count line says so.
    void CountTurn();
};

class Cvecrot : public StepRotationDialog {
public:
    ~Cvecrot() override;
    // True after Done with Replot ticked.
    bool Run(wxWindow* parent);
    void OnRotate(wxCommandEvent& event);
    void BuildLayout() override;
    void BindFields() override;

    int32_t u = 0, v = 0, w = 0;
    double openingCell[3][3] = {}; // the cell axes when the dialog opened: every axis's source

private:
    wxDECLARE_EVENT_TABLE();
};

class Ccartrot : public StepRotationDialog {
public:
    ~Ccartrot() override;
    // True after Done with Replot ticked.
    bool Run(wxWindow* parent);
    void OnRotate(wxCommandEvent& event);
    void BuildLayout() override;
    void BindFields() override;

    int32_t axis = 0; // 0 x, 1 y, 2 z

private:
    wxDECLARE_EVENT_TABLE();
};
