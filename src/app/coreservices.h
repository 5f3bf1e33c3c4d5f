// The core's own entries of the service tables (base/coreservices.h): the solution steps of
// this build. Run once at start-up, by the program (installservices) and by the core test
// programs' start-up.
#pragma once

void installcoreservices();
