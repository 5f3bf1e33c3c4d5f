// Stand-ins for the Urey-Bradley bonds and the step-by-step solution routines of a
// calculation, kept until those routines exist.
#include "model/calcstages.h"

#include "base/modeldata.h"
#include "platform/msgservice.h"

namespace {

bool notyet(const char* name)
{
    infomessage("%s: this function is not available yet.", name);
    return false;
}

} // namespace

bool buildubbonds()
{
    return true;
}
