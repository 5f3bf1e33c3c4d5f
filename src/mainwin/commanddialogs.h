// The dialogs of the main window's Input, Forces and Settings commands that are not part of
// the New sequence (those are windowServices.dataSets), and the command table that runs them.
#pragma once

#include "dialogs/windowservices.h"
#include "mainwin/lifecycle.h"

// The program's dialogs of those commands (windowServices.commands).
CommandDialogs programcommanddialogs();

// The command ids of the main window's command table (menu items and control-window
// buttons), count stored in *count.
const int* maincommandids(int* count);
