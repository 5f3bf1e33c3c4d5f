// Runs the interpolation prompt.
#include "platform/interpolationhook.h"

#include "platform/platformservices.h"

int askinterpolation(const std::string& message)
{
    const InterpolationHook prompt = platformServices.askInterpolation;
    if (prompt == nullptr)
        return kInterpolationAbort;
    const int answer = prompt(message);
    // Any other reply, such as 3 or -1, becomes 0, the abort answer, so callers only ever see the
    // three listed values.
    if (answer == kInterpolationUseNew || answer == kInterpolationUseOld)
        return answer;
    return kInterpolationAbort;
}
