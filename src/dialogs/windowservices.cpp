// The windows' service table, empty until installservices fills it at start-up.
#include "dialogs/windowservices.h"

WindowServices windowServices;
