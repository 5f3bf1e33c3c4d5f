// Writing the Cartesian force matrix of the last calculation as a text file.
#include "model/cartesianfile.h"

#include "base/modeldata.h"
#include "platform/msgservice.h"
#include "platform/safesave.h"

#include <cstdio>

namespace {

// Number of values of the packed triangle, or -1 when there is no matrix to write.
long long cartesianvaluecount()
{
    const long long n = ModelData.cartCoordCount;
    if (n <= 0 || ModelData.cartFMatrix == nullptr)
        return -1;
    const long long m = n * (n + 1) / 2;
    return m <= ModelData.cartFMatrixSize ? m : -1;
}

} // namespace

bool cartesianmatrixready()
{
    if (cartesianvaluecount() >= 0)
        return true;
    showmessage("There is no Cartesian force matrix to write - must Calculate", kCaptionMessage);
    return false;
}

bool writecartesianfile(const std::string& path)
{
    if (!cartesianmatrixready())
        return false;
    const long long m = cartesianvaluecount();
    const double* values = ModelData.cartFMatrix;
    return savefile(
        path,
        [m, values](std::FILE* file) {
            for (long long i = 0; i < m; ++i) {
                if (std::fprintf(file, " %e", values[i]) < 0)
                    return false;
                if ((i + 1) % 10 == 0 && std::fputc('\n', file) == EOF)
                    return false;
            }
            return true;
        },
        "File open failed", "Writing the Cartesian force file failed");
}
