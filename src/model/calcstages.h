// Stand-ins for the stages of a calculation not built yet: the Urey-Bradley bonds of the
// coordinate location and the two step-by-step solution routines. They let a calculation run
// to its end: they find nothing, and a least-squares mode says that it is not available yet.
#pragma once

// Urey-Bradley bonds of the located angles; its result does not stop the location.
bool buildubbonds();
