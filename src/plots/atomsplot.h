// The structure renderer: the atoms plot (atoms, bonds, labels, the displacement vectors of
// the selected mode, the unit cell and the title lines) drawn back to front on one device.
#pragma once

#include "platform/drawport.h"

// Draws the atoms plot on device 0 (the device context in AppState.drawPort), 1 (the current
// drawing port) or 2 (PostScript). The caller sets AppState.drawOriginX/Y (half the frame in
// device units), outputDpi (devices 0, 1) or psDpi (2), ModelData.plotHeight and
// AppState.outputMonochrome; for device 2 also outputPortrait and the PostScript offsets.
// drawBackground: paint the frame in the background colour first (devices 0 and 1).
void drawatomsplot(int drawBackground, int device);

// The scale (device units per Angstrom) at which the atoms plot fills its frame: the atoms'
// fit (fitplotscale), made smaller where a drawn displacement vector would reach further
// than the same fraction of the frame. halfAcross and halfUp: half the frame along the
// plot's horizontal (the model's y) and vertical (z) axis.
double fitatomsview(double halfAcross, double halfUp);

// Draws plot `which` into the current drawing port: 0 the atoms plot (its scale and
// plotHeight from AppState.drawOriginX/Y), 1 the spectra plot (the area erased to white, then
// the plot in twice the drawing origin at AppState.outputDpi); any other value draws nothing.
// The first rectangle is not used.
void drawqdplot(int which, PortRect first, PortRect second, int drawBackground);
