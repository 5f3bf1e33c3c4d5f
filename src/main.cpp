// Program entry: hands over to the toolkit with the application object.
#include "mainwin/myapp.h"

// The class the toolkit instantiates; it adds nothing to MyApp.
class RealApp : public MyApp {
public:
    ~RealApp() override = default;
};

wxIMPLEMENT_APP(RealApp);
