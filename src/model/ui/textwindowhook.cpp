// The hook through which the dialogs of the core subsystems open a text window.
#include "model/ui/textwindowhook.h"

TextWindowHook textWindowHook = nullptr;
