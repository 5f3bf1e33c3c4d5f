// The threads of the system's BLAS, found at run time: the program links liblapack.so.3 and
// libblas.so.3, which the alternatives point at OpenBLAS or at the reference libraries, so the
// OpenBLAS entry points are looked up rather than linked.
#include "platform/blasthreads.h"

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>

extern "C" {
// Any BLAS routine, to find the file the BLAS came from.
void dgemm_(const char*, const char*, const int*, const int*, const int*, const double*,
            const double*, const int*, const double*, const int*, const double*, double*,
            const int*, std::size_t, std::size_t);
}

namespace {

constexpr int kDefaultThreads = 1; // see blasthreads.h for the measurement

using SetThreads = void (*)(int);
using GetThreads = int (*)();
using GetText = char* (*)();

template <class F>
F openblasentry(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

} // namespace

void useblasthreads()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (std::getenv("OPENBLAS_NUM_THREADS") != nullptr)
            return;
        setblasthreads(kDefaultThreads);
    });
}

bool setblasthreads(int threads)
{
    const auto set = openblasentry<SetThreads>("openblas_set_num_threads");
    if (set == nullptr || threads < 1)
        return false;
    set(threads);
    return true;
}

bool blasisopenblas()
{
    return openblasentry<GetText>("openblas_get_config") != nullptr;
}

std::string blaslibrary()
{
    const auto config = openblasentry<GetText>("openblas_get_config");
    const auto count = openblasentry<GetThreads>("openblas_get_num_threads");
    if (config != nullptr) {
        const int n = count != nullptr ? count() : 0;
        return std::string(config()) + ", " + std::to_string(n) +
               (n == 1 ? " thread" : " threads");
    }
    Dl_info info{};
    const bool found = dladdr(reinterpret_cast<void*>(&dgemm_), &info) != 0 &&
                       info.dli_fname != nullptr;
    return "reference BLAS (" + std::string(found ? info.dli_fname : "unknown file") + ")";
}
