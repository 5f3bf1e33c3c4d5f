// Turning the view of the atoms window: the step buttons, drags, Revert and Remove Rotations,
// the Rotate menu's dialogs and the continuous rotation run frame by frame on a timer.
#include "plots/atframe.h"

#include "base/appstate.h"
#include "base/matrix.h"
#include "base/modeldata.h"
#include "dialogs/validators.h"
#include "dialogs/windowservices.h"
#include "model/applyrotation.h"
#include "platform/msgservice.h"
#include "plots/calign.h"
#include "plots/ccurorient.h"
#include "plots/crotdialogs.h"
#include "plots/dblpanel.h"
#include "plots/myevthandler.h"

#include <wx/app.h>
#include <wx/textctrl.h>

#include <cstdlib>

namespace {

// Degrees of a step when the bar's step field holds no positive number.
constexpr double kDefaultStepAngle = 90.0;
// Degrees of view turn per pixel of a drag.
constexpr double kDragDegreesPerPixel = 0.1;
// Milliseconds between looks at the clock while a frame stays shown.
constexpr int kFramePollMs = 50;

// Makes the rotation axis the unit vector along axis 0, 1 or 2.
void setaxis(int axis)
{
    for (int k = 0; k < 3; ++k)
        AppState.rotationAxis[k] = k == axis ? 1.0 : 0.0;
}

void turnabout(int axis, double degrees)
{
    setaxis(axis);
    // The angle is passed by address. Callers reset viewRotation to the identity first and apply
    // it afterwards.
    rotateorient(&degrees);
}

// Applies the pending rotation to the model, which leaves it the identity for the next turn.
void applypending()
{
    // The order matters: a reset before applyrotation would apply nothing.
    applyrotation();
    identity3(AppState.viewRotation);
}

} // namespace

void AtFrame::RefreshIndicator(bool erase)
{
    // Repaints the indicator square at the top of the bar, atomsBarWidth wide and 4 pixels taller.
    dialogBar->RefreshRect(wxRect(0, 0, atomsBarWidth, atomsBarWidth + 4), erase);
}

void AtFrame::ReplotAfterRotation()
{
    Replot();
    RefreshIndicator(true);
    indicatorAxesCurrent = 0;
}

// Odd codes turn negatively about axis code/2; for example, code 3 turns the negative step about
// axis 1. A field the scan rejects, or a step of zero or less, uses 90 degrees.
void AtFrame::RotateStep(int code)
{
    double angle = 0.0;
    if (!scanleadingdouble(dialogBar->stepField->GetValue().ToStdString(), angle) ||
        !(angle > 0.0))
        angle = kDefaultStepAngle;
    if (code % 2 == 1)
        angle = -angle;
    identity3(AppState.viewRotation);
    turnabout(code / 2, angle);
    // The indicator turns while viewRotation still holds just this step, before applypending
    // resets it.
    TurnAxesIndicator();
    stepRotationMade = true;
    applypending();
}

void AtFrame::OnRotate1Plus(wxCommandEvent& event)
{
    RotateStep(0);
    ReplotAfterRotation();
}

void AtFrame::OnRotate1Minus(wxCommandEvent& event)
{
    RotateStep(1);
    ReplotAfterRotation();
}

void AtFrame::OnRotate2Plus(wxCommandEvent& event)
{
    RotateStep(2);
    ReplotAfterRotation();
}

void AtFrame::OnRotate2Minus(wxCommandEvent& event)
{
    RotateStep(3);
    ReplotAfterRotation();
}

void AtFrame::OnRotate3Plus(wxCommandEvent& event)
{
    RotateStep(4);
    ReplotAfterRotation();
}

void AtFrame::OnRotate3Minus(wxCommandEvent& event)
{
    RotateStep(5);
    ReplotAfterRotation();
}

void AtFrame::DragRotate(int x, int y)
{
    // dragStart moves after each applied turn, so dx and dy are increments. For example, 20 pixels
    // right in the middle area turns 2 degrees about axis 2.
    const int dx = x - dragStart.x, dy = y - dragStart.y;
    identity3(AppState.viewRotation);
    bool turned = false;
    if (x < atomsPlotLeft + dragBand) {
        // A move of one pixel or less is ignored and dragStart stays put, so small moves add up
        // until they exceed one pixel.
        if (std::abs(dy) > 1)
            turnabout(0, kDragDegreesPerPixel * dy), turned = true;
    } else if (y < dragBand) {
        if (std::abs(dx) > 1)
            turnabout(0, -kDragDegreesPerPixel * dx), turned = true;
    } else {
        if (std::abs(dx) > 1)
            turnabout(2, kDragDegreesPerPixel * dx), turned = true;
        if (std::abs(dy) > 1)
            turnabout(1, kDragDegreesPerPixel * dy), turned = true;
    }
    if (!turned)
        return;
    applypending();
    dragStart = wxPoint(x, y);
    Replot();
    RefreshIndicator(false);
}

void AtFrame::OnRevert(wxCommandEvent& event)
{
    // The transpose of a rotation matrix is its inverse, so applying it undoes modelRotation.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            AppState.viewRotation[i][j] = AppState.modelRotation[j][i];
    applypending();
    ReplotAfterRotation();
}

void AtFrame::OnRemoveRotations(wxCommandEvent& event)
{
    // Cancel leaves the orientation unchanged.
    if (showmessage("Return to standard orientation (after PreCalculation Rotations)?", "",
                    MsgButtons::OkCancel) == MsgAnswer::Ok)
        OnRevert(event);
}

void AtFrame::OnCartesianAxes(wxCommandEvent& event)
{
    Ccartrot dialog;
    // The view is replotted only when Run returns true.
    if (dialog.Run(this))
        Replot();
}

void AtFrame::OnStructureVector(wxCommandEvent& event)
{
    Cvecrot dialog;
    if (dialog.Run(this))
        Replot();
}

void AtFrame::OnAlignFace(wxCommandEvent& event)
{
    Calign dialog;
    if (dialog.Run(this))
        Replot();
}

void AtFrame::OnCurrentOrientation(wxCommandEvent& event)
{
    Ccurorient dialog;
    if (dialog.Run(this))
        Replot();
}

// ---- CONTINUOUS ROTATION ----

void AtFrame::OnContinuousRotation(wxCommandEvent& event)
{
    Cautorot dialog;
    if (dialog.Run(this))
        RunContinuousRotation();
}

void AtFrame::RunContinuousRotation()
{
    // A second start while the animation runs is ignored.
    if (atomsAnimating)
        return;
    atomsAnimating = true;
    identity3(AppState.viewRotation);
    // An axis outside 0 to 2 uses axis 2.
    const int axis = ModelData.autoRotateAxis >= 0 && ModelData.autoRotateAxis <= 2
                         ? ModelData.autoRotateAxis
                         : 2;
    turnabout(axis, ModelData.autoRotateIncrement);
    // One frame's turn is stored in frameRotation; viewRotation is then cleared, so nothing is
    // applied yet.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            frameRotation[i][j] = AppState.viewRotation[i][j];
    identity3(AppState.viewRotation);
    atomsAnimationAbort = false;
    // The guard is pushed onto this window's handler chain for the whole run and removed in
    // StopContinuousRotation.
    guard = new MyEvtHandler(this, &frameTimer);
    PushEventHandler(guard);
    frameDue = true;
    // The one-millisecond shot with frameDue set shows the first frame at once.
    frameTimer.StartOnce(1);
}

void AtFrame::AnimationTick()
{
    if (!atomsAnimating || guard == nullptr)
        return;
    if (atomsAnimationAbort) {
        StopContinuousRotation();
        return;
    }
    // A frame stays until timeVisible has passed on the animation clock; until then the timer
    // checks again every 50 milliseconds.
    if (!frameDue && windowServices.atomsAnimationClock() - frameShownAt < ModelData.timeVisible) {
        frameTimer.StartOnce(kFramePollMs);
        return;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            AppState.viewRotation[i][j] = frameRotation[i][j];
    applypending();
    Replot();
    RefreshIndicator(false);
    frameShownAt = windowServices.atomsAnimationClock();
    // With timeVisible zero or less, every tick draws a new frame, one millisecond apart.
    frameDue = ModelData.timeVisible <= 0;
    frameTimer.StartOnce(frameDue ? 1 : kFramePollMs);
}

void AtFrame::StopContinuousRotation()
{
    // The timer stops before the guard goes, so no tick arrives after the handler is removed.
    frameTimer.Stop();
    if (guard != nullptr) {
        RemoveEventHandler(guard);
        // The guard may be on the stack of the event that closes the window: deleted later.
        if (wxTheApp)
            wxTheApp->ScheduleForDestruction(guard);
        else
            delete guard;
        guard = nullptr;
    }
    if (atomsAnimating) {
        identity3(AppState.viewRotation);
        atomsAnimating = false;
    }
}
