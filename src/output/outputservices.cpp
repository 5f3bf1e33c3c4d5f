// The output layer's service table; empty until start-up fills it.
#include "output/outputservices.h"

OutputServices outputServices;
