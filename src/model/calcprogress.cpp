// Progress points of the calculation: the lines into ModelData, the poll of the installed
// progress window and the yield after it.
#include "model/calcprogress.h"

#include "base/modeldata.h"

#include <cstdio>

CalcProgress* calcProgress = nullptr;

namespace {

template <size_t N>
void setline(char (&line)[N], const char* text)
{
    if (text != nullptr)
        std::snprintf(line, N, "%s", text);
}

} // namespace

bool progresspoint(const char* line1, const char* line2, const char* line3)
{
    setline(ModelData.progressLine1, line1);
    setline(ModelData.progressLine2, line2);
    setline(ModelData.progressLine3, line3);
    if (calcProgress == nullptr)
        return true;
    const bool result = calcProgress->UpdateProgress();
    calcProgress->Yield();
    return result;
}
