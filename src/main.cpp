// Program entry: hands over to the toolkit with the application object.
#include "app/ui/myapp.h"

class RealApp : public MyApp {};

wxIMPLEMENT_APP(RealApp);
