// The slot of the interpolation prompt.
#include "platform/interpolationhook.h"

InterpolationHook interpolationHook = nullptr;

int askinterpolation(const std::string& message)
{
    if (interpolationHook == nullptr)
        return kInterpolationAbort;
    const int answer = interpolationHook(message);
    if (answer == kInterpolationUseNew || answer == kInterpolationUseOld)
        return answer;
    return kInterpolationAbort;
}
