// The calculation core's service table; empty until start-up fills it.
#include "base/coreservices.h"

CoreServices coreServices;
