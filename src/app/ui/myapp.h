// The application object: start-up, the start-up window and shutdown.
#pragma once

#include <wx/app.h>

class MyApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;
};
