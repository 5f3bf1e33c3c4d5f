// The plot of a printed page on drawing device 1.
#include "plots/drawqdpage.h"

#include "base/appstate.h"
#include "base/modeldata.h"
#include "base/roundtoint.h"
#include "model/plotorder.h"
#include "platform/drawport.h"
#include "plots/atomsplot.h"
#include "plots/plotprimitives.h"
#include "plots/spectraplot.h"

void drawqdpage(double, double, double w, double h, int, int, int W, int H)
{
    // The centre of an odd number of dots lies between two of them.
    AppState.drawOriginX = W / 2.0;
    AppState.drawOriginY = H / 2.0;
    if (AppState.printSource == 0) {
        AppState.outputScale = fitatomsview(w / 2, h / 2);
        ModelData.plotHeight = H;
        ModelData.plotTitleEnabled = 1;
        // The print dialog's "Background" box: the page in the window's background colour.
        drawatomsplot(AppState.bitmapBackground, kDevicePort);
    } else if (AppState.printSource == 3) {
        if (DrawPort* port = CurrentDrawPort()) {
            port->SetBackColour(portcolour(255, 255, 255));
            port->EraseRect({0, 0, H, W});
        }
        drawspectraplot(kDevicePort, W, H, 1, AppState.outputDpi, 0);
    }
}
