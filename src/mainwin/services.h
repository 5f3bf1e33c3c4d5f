// Start-up of the service tables: the one place where the program fills the entries through
// which lower folders reach the windows (platform/platformservices.h, base/coreservices.h,
// import/importservices.h, output/outputservices.h, dialogs/windowservices.h).
#pragma once

// The core's defaults (installcoreservices, app/coreservices.h), then the windows' entries.
// Run once, by the application's OnInit and by the window test programs' start-up.
void installservices();
