// The atoms window's mouse: picking the atoms under the pointer with their markers, the edge
// bands and cursors, and the start and end of a drag rotation.
#include "plots/atframe.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/roundtoint.h"
#include "dialogs/windowservices.h"
#include "platform/msgservice.h"
#include "plots/dblpanel.h"
#include "plots/myevthandler.h"

#include <wx/dcmemory.h>

#include <algorithm>

namespace {

// Angstrom: a pick radius of this or less picks within kSmallestPickRadius instead.
constexpr double kTinyAtomRadius = 0.04;
constexpr double kSmallestPickRadius = 0.1;
// Pixels of the marker rectangle beyond the hit circles on each side.
constexpr int kMarkerMargin = 6;
constexpr int kMarkerPenWidth = 2;

// Angstrom; every atom is picked within the same radius.
double pickradius()
{
    // Every atom gets the same pick radius: an atomRadius of 0.04 or less, such as 0.03, picks
    // within 0.1, while 0.5 picks within 0.5.
    return ModelData.atomRadius <= kTinyAtomRadius ? kSmallestPickRadius : ModelData.atomRadius;
}

// True in the left band (up to dragBand pixels right of atomsPlotLeft) or within dragBand pixels
// of the top; DragRotate turns about axis 0 in these same bands.
bool inbands(int x, int y)
{
    return x < atomsPlotLeft + dragBand || y < dragBand;
}

wxColour packedcolour(int32_t packed)
{
    // The low byte is red, the next green and the third blue, so 0x0000FF gives pure red.
    return wxColour(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF);
}

} // namespace

// While the animation runs, a press only asks whether to stop it. Alt with the left button acts as
// the right button.
void AtFrame::OnLeftDown(wxMouseEvent& event)
{
    if (atomsAnimating) {
        askanimationabort(kAnimationMouseQuestion, &frameTimer);
        return;
    }
    if (event.AltDown()) {
        OnRightDown(event);
        return;
    }
    rightDrag = 0;
    HandleMouseDown(event.GetX(), event.GetY());
}

void AtFrame::OnRightDown(wxMouseEvent& event)
{
    if (atomsAnimating) {
        askanimationabort(kAnimationMouseQuestion, &frameTimer);
        return;
    }
    rightDrag = 1;
    HandleMouseDown(event.GetX(), event.GetY());
}

// Rotate mode (atomsMouseMode 1) or the right button starts a drag; otherwise the press picks the
// atoms under the pointer.
void AtFrame::HandleMouseDown(int x, int y)
{
    if (atomsMouseMode == 1 || rightDrag) {
        dragStart = wxPoint(x, y);
        dragging = true;
        const bool band = inbands(x, y);
        // In rotate mode the cursor changes only when the band state differs from atomsEdgeCursor;
        // a right drag in another mode always sets it.
        if (atomsMouseMode != 1 || (atomsEdgeCursor != 0) != band) {
            wxCursor* c = band ? AppState.customCursor1 : AppState.customCursor2;
            if (c)
                SetCursor(*c);
            atomsEdgeCursor = band ? 1 : 0;
        }
        // Capture is taken once, so the single ReleaseMouse in EndDrag balances it, and release
        // and motion events still arrive outside the window.
        if (!HasCapture())
            CaptureMouse();
        return;
    }
    const double r = pickradius();
    const std::vector<int32_t> hits = AtomsAt(x, y);
    // MarkAtoms runs even with no hits, which erases any earlier marker.
    MarkAtoms(hits, r);
    if (hits.empty())
        showmessage("No atoms at cursor", "Warning", MsgButtons::Ok);
    else if (hits.size() == 1) {
        // One hit goes to the generatedAtom slot; several go front-most first to atomsAtCursor; a
        // missing slot gets a notice instead.
        if (windowServices.atomsSlots.generatedAtom)
            windowServices.atomsSlots.generatedAtom(hits[0], this);
        else
            atomswindownotyet("Generated Atom Data");
    } else if (windowServices.atomsSlots.atomsAtCursor) {
        windowServices.atomsSlots.atomsAtCursor(static_cast<int32_t>(hits.size()), hits.data(),
                                                this);
    } else {
        atomswindownotyet("Atoms at Cursor");
    }
}

// Window pixels become model-plane coordinates: the bar width and origin are removed, the result
// is divided by the scale and y is flipped. For example, with scale 50, ox 200 and a bar width of
// 30, x 280 gives u = (250 − 200) / 50 = 1.0.
std::vector<int32_t> AtFrame::AtomsAt(int x, int y) const
{
    std::vector<int32_t> hits;
    // A zero scale would divide by zero, and no atom array means nothing can be hit, so both
    // return an empty list.
    if (mapping.scale == 0.0 || genat == nullptr)
        return hits;
    const double s = mapping.scale;
    const double u = ((x - atomsBarWidth) - mapping.ox) / s;
    const double v = -(y - mapping.oy) / s;
    const double r = pickradius();
    const ModelDataBlock& m = ModelData;
    // Never read past genatCapacity, even when the atom counts claim more.
    const int32_t count = std::min(m.primaryAtomCount + m.secondaryAtomCount, m.genatCapacity);
    for (int32_t i = 0; i < count; ++i) {
        const double* p = genat[i].pos;
        // The test uses pos[1] and pos[2]; pos[0] is the depth. An atom exactly r away is not
        // picked.
        if (r * r > (u - p[1]) * (u - p[1]) + (v - p[2]) * (v - p[2]))
            hits.push_back(i);
    }
    // Front-most first; equal depths keep the order of their indices.
    std::stable_sort(hits.begin(), hits.end(),
                     [](int32_t a, int32_t b) { return genat[a].pos[0] > genat[b].pos[0]; });
    return hits;
}

// First restores the saved pixels under the old marker, then saves the area under the new one and
// draws a circle with a cross on each hit.
void AtFrame::MarkAtoms(const std::vector<int32_t>& hits, double r)
{
    if (pickMarkerShown) {
        if (pickMarkerBackground.bitmap == nullptr || atomsBitmap == nullptr) {
            showmessage("bitblt - no atom marker bitmap exists", "Error", MsgButtons::Ok);
        } else {
            wxMemoryDC dc(*atomsBitmap);
            dc.DrawBitmap(*pickMarkerBackground.bitmap, pickMarkerBackground.left,
                          pickMarkerBackground.top, false);
        }
        pickMarkerShown = 0;
    }
    if (!hits.empty() && atomsBitmap != nullptr && atomsBitmap->IsOk()) {
        const double s = mapping.scale, ox = mapping.ox, oy = mapping.oy;
        // The bounds start inverted so that the first hit sets all four.
        double ymin = 9.9e21, ymax = -9.9e21, zmin = 9.9e21, zmax = -9.9e21;
        for (int32_t i : hits) {
            ymin = std::min(ymin, genat[i].pos[1] - r);
            ymax = std::max(ymax, genat[i].pos[1] + r);
            zmin = std::min(zmin, genat[i].pos[2] - r);
            zmax = std::max(zmax, genat[i].pos[2] + r);
        }
        // The marker rectangle, kept inside the bitmap.
        const int left = roundtoint(s * ymin + ox) - kMarkerMargin;
        // z grows upwards, so the top edge comes from zmax through −s. For example, with s = 50
        // and ox = 200, a ymin of 0.5 and a ymax of 1.5 give a left of 225 − 6 = 219 and a width
        // of 275 − 219 + 6 = 62.
        const int top = roundtoint(-s * zmax + oy) - kMarkerMargin;
        const int width = roundtoint(s * ymax + ox) - left + kMarkerMargin;
        const int height = roundtoint(-s * zmin + oy) - top + kMarkerMargin;
        const wxRect saved =
            wxRect(left, top, width, height).Intersect(wxRect(atomsBitmap->GetSize()));
        // The old saved pixels are freed first; a rectangle wholly outside the bitmap saves
        // nothing.
        delete pickMarkerBackground.bitmap;
        pickMarkerBackground = PickMarkerBackground{};
        if (!saved.IsEmpty()) {
            pickMarkerBackground.bitmap = new wxBitmap(atomsBitmap->GetSubBitmap(saved));
            pickMarkerBackground.left = saved.x;
            pickMarkerBackground.top = saved.y;
            pickMarkerBackground.width = saved.width;
            pickMarkerBackground.height = saved.height;
        }
        wxMemoryDC dc(*atomsBitmap);
        dc.SetPen(wxPen(packedcolour(ModelData.pickMarkerColour), kMarkerPenWidth));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        const double radius = s * r;
        for (int32_t i : hits) {
            const double cx = ox + s * genat[i].pos[1], cy = oy - s * genat[i].pos[2];
            dc.DrawEllipse(roundtoint(cx - radius), roundtoint(cy - radius),
                           roundtoint(2 * radius), roundtoint(2 * radius));
            dc.DrawLine(roundtoint(cx - radius), roundtoint(cy), roundtoint(cx + radius),
                        roundtoint(cy));
            dc.DrawLine(roundtoint(cx), roundtoint(cy + radius), roundtoint(cx),
                        roundtoint(cy - radius));
        }
        // The pen and brush are deselected before the memory DC is destroyed.
        dc.SetPen(wxNullPen);
        dc.SetBrush(wxNullBrush);
        pickMarkerShown = 1;
    }
    // Only the plot area is invalidated, and Update paints it at once, before the message box or
    // slot call that follows.
    Refresh(false, &atomsPlotRect);
    Update();
}

void AtFrame::EndDrag()
{
    // Drawing can also be left to the atomsRedraw flag set below.
    if (HasCapture())
        ReleaseMouse();
    dragging = false;
    atomsRedraw = 1;
}

void AtFrame::OnLeftUp(wxMouseEvent& event)
{
    // This mirrors OnLeftDown: an Alt release ends a right drag.
    if (event.AltDown()) {
        OnRightUp(event);
        return;
    }
    // In pick mode the left button starts no drag, so there is nothing to end.
    if (atomsMouseMode == 1)
        EndDrag();
}

void AtFrame::OnRightUp(wxMouseEvent& event)
{
    EndDrag();
    // Restores the cursor: the band-dependent one in rotate mode, or the cross in other modes.
    if (atomsMouseMode == 1)
        SetRotateCursor(event.GetX(), event.GetY());
    else if (AppState.crossCursor)
        SetCursor(*AppState.crossCursor);
}

// The capture is already gone, so only the drag state is cleared; calling ReleaseMouse here would
// be wrong.
void AtFrame::OnCaptureLost(wxMouseCaptureLostEvent& event)
{
    dragging = false;
    atomsRedraw = 1;
}

void AtFrame::SetRotateCursor(int x, int y)
{
    const bool band = inbands(x, y);
    // Returns unless the pointer crossed a band edge, so ordinary motion does not set the cursor
    // again. A null cursor still updates the flag.
    if ((atomsEdgeCursor != 0) == band)
        return;
    wxCursor* c = band ? AppState.customCursor1 : AppState.customCursor2;
    if (c)
        SetCursor(*c);
    atomsEdgeCursor = band ? 1 : 0;
}

void AtFrame::OnMotion(wxMouseEvent& event)
{
    // In other modes the cross cursor is set, except after a right press, because rightDrag stays
    // set until the next left press.
    if (atomsMouseMode == 1)
        SetRotateCursor(event.GetX(), event.GetY());
    else if (!rightDrag && AppState.crossCursor)
        SetCursor(*AppState.crossCursor);
    // Each motion event turns the view by the distance moved since the last applied turn.
    if (dragging)
        DragRotate(event.GetX(), event.GetY());
}

// Double clicks are ignored.
void AtFrame::OnLeftDClick(wxMouseEvent& event)
{
}
