// The platform layer's service table: what code in every folder above asks of the toolkit's
// dialogs through the platform layer. One table, filled once at start-up by installservices
// (src/mainwin/services.cpp) in the program and by the test programs' set-up; tests swap an
// entry for one test through ScopedService (tests/support/services.h). The message service
// (msgservice.h) is installed beside it and keeps its own interface.
#pragma once

#include "platform/filechooserhook.h"
#include "platform/interpolationhook.h"

struct ReadFailure;

struct PlatformServices {
    // The program's file chooser (choosefile runs it). Installed by the windows (the
    // toolkit's file dialogs); null: nothing is ever chosen.
    FileChooserHook chooseFile = nullptr;
    // The NRVS grid prompt (askinterpolation runs it). Installed by the windows (the
    // interpolation dialog of the observed-spectrum reader); null: the read is aborted.
    InterpolationHook askInterpolation = nullptr;
    // Sees every failure reportreadfailure (linereader.h) takes, a Cancel included. Only
    // tests install it; null: none.
    void (*readFailed)(const ReadFailure& failure) = nullptr;
};
extern PlatformServices platformServices;
