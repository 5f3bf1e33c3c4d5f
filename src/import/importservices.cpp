// The import layer's service table; empty until start-up fills it.
#include "import/importservices.h"

ImportServices importServices;
