// Type and creator codes: no such file marks exist here; the call succeeds without effect.
#include "platform/filetype.h"

int setfiletype(const char* type, const char* creator, const char* path)
{
    return 1;
}
