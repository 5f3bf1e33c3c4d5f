// The platform layer's service table; empty until start-up fills it.
#include "platform/platformservices.h"

PlatformServices platformServices;
