// Runs a benchmark program once under each LAPACK and BLAS of the system, side by side: the
// reference libraries (netlib, Debian liblapack3 and libblas3) and OpenBLAS (Debian
// libopenblas0-pthread). The program links liblapack.so.3 and libblas.so.3 by their generic
// names, so one binary serves both: the driver starts the program itself again for each
// library with LD_LIBRARY_PATH at that library's folder, on one processor, with one OpenBLAS
// thread, and collects the medians of the repetitions from a results file. A run whose loaded
// library is not the one asked for fails.
//
// In a program: main() calls libraryside(); when it is empty the process is the driver and
// calls runlibraries(), else it runs its benchmarks with a MedianReporter and ends with
// writeresults().
#pragma once

#include "platform/blasthreads.h"
#include "solve/bench/benchmedians.h"

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#ifndef KELNARO_LIBDIR
#define KELNARO_LIBDIR "/usr/lib/x86_64-linux-gnu"
#endif

// One library of the comparison: its name in reports and its folders.
struct LibrarySide {
    std::string name;       // "netlib" or "OpenBLAS"
    std::string searchPath; // LD_LIBRARY_PATH
    bool openblas = false;
};

inline std::vector<LibrarySide> librarysides()
{
    const std::string dir = KELNARO_LIBDIR;
    return {{"netlib", dir + "/lapack:" + dir + "/blas", false},
            {"OpenBLAS", dir + "/openblas-pthread", true}};
}

// The side this process runs (set by the driver), or empty in the driver itself.
inline std::string libraryside()
{
    const char* side = std::getenv("KELNARO_BENCH_LIBRARY");
    return side != nullptr ? side : "";
}

// In a side's process: false, after a message, when the library that was loaded is not the one
// the driver asked for.
inline bool rightlibrary()
{
    const std::string side = libraryside();
    for (const LibrarySide& s : librarysides())
        if (s.name == side && s.openblas != blasisopenblas()) {
            std::fprintf(stderr, "asked for %s, but the loaded BLAS is %s\n", side.c_str(),
                         blaslibrary().c_str());
            return false;
        }
    return true;
}

// In a side's process: the medians of every benchmark into the driver's results file, one line
// "key<TAB>real seconds<TAB>CPU seconds<TAB>samples", and the library's description first.
inline void writeresults(const MedianReporter& reporter)
{
    const char* path = std::getenv("KELNARO_BENCH_RESULTS");
    if (path == nullptr)
        return;
    std::ofstream out(path);
    out << "#library\t" << blaslibrary() << "\n";
    for (const auto& [key, times] : reporter.times()) {
        const BenchMedian m = medianoftimes(times);
        out << key << "\t" << m.time.real << "\t" << m.time.cpu << "\t" << m.samples << "\n";
    }
    for (const auto& [key, why] : reporter.failures())
        out << "#failed\t" << key << "\t" << why << "\n";
}

// What one side's run gave: the library's own description and the medians by key.
struct SideResults {
    std::string library;
    std::map<std::string, BenchMedian> medians;
    bool ran = false;
};

namespace libraryruns_detail {

inline bool hasoption(int argc, char** argv, const char* prefix)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0)
            return true;
    return false;
}

// The last processor this process may run on, or -1.
inline int lastprocessor()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return -1;
    for (int c = CPU_SETSIZE - 1; c >= 0; --c)
        if (CPU_ISSET(c, &set))
            return c;
    return -1;
}

inline SideResults readresults(const std::string& path)
{
    SideResults r;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        std::getline(fields, key, '\t');
        if (key == "#library") {
            std::getline(fields, r.library);
            r.ran = true;
            continue;
        }
        if (key.empty() || key[0] == '#')
            continue;
        BenchMedian m;
        fields >> m.time.real >> m.time.cpu >> m.samples;
        r.medians[key] = m;
    }
    return r;
}

} // namespace libraryruns_detail

// In the driver: runs the program under every library (or the one named by only), with extra
// environment settings (e.g. to choose benchmarks), pinned to one processor with one OpenBLAS
// thread unless pin is false, with the user's options and three repetitions, interleaved at
// random, unless the options say otherwise. Results by side name.
inline std::map<std::string, SideResults> runlibraries(int argc, char** argv,
                                                       const std::vector<std::string>& extra = {},
                                                       bool pin = true,
                                                       const std::string& only = "")
{
    using namespace libraryruns_detail;
    std::map<std::string, SideResults> results;
    const int cpu = pin ? lastprocessor() : -1;
    for (const LibrarySide& side : librarysides()) {
        if (!only.empty() && side.name != only)
            continue;
        char path[] = "/tmp/kelnaro-bench-results-XXXXXX";
        const int fd = mkstemp(path);
        if (fd < 0)
            continue;
        close(fd);
        std::vector<std::string> args(argv, argv + argc);
        if (!hasoption(argc, argv, "--benchmark_repetitions"))
            args.push_back("--benchmark_repetitions=3");
        // The repetitions of all benchmarks in a random order, so that a slow spell of the
        // machine falls on a calculation and on its reference alike rather than on one of them.
        if (!hasoption(argc, argv, "--benchmark_enable_random_interleaving"))
            args.push_back("--benchmark_enable_random_interleaving=true");
        std::printf("\n==== %s (LD_LIBRARY_PATH=%s%s)\n", side.name.c_str(),
                    side.searchPath.c_str(),
                    cpu >= 0 ? (", processor " + std::to_string(cpu)).c_str() : "");
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            if (cpu >= 0) {
                cpu_set_t one;
                CPU_ZERO(&one);
                CPU_SET(cpu, &one);
                sched_setaffinity(0, sizeof one, &one);
            }
            setenv("LD_LIBRARY_PATH", side.searchPath.c_str(), 1);
            setenv("KELNARO_BENCH_LIBRARY", side.name.c_str(), 1);
            setenv("KELNARO_BENCH_RESULTS", path, 1);
            if (pin)
                setenv("OPENBLAS_NUM_THREADS", "1", 1);
            for (const std::string& e : extra)
                putenv(strdup(e.c_str()));
            std::vector<char*> cargs;
            for (std::string& a : args)
                cargs.push_back(a.data());
            cargs.push_back(nullptr);
            execv("/proc/self/exe", cargs.data());
            std::perror("execv");
            _exit(127);
        }
        int status = 0;
        if (child > 0)
            waitpid(child, &status, 0);
        SideResults r = readresults(path);
        unlink(path);
        if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::printf("%s: the run failed\n", side.name.c_str());
            r.ran = false;
        }
        results[side.name] = r;
    }
    return results;
}

// Seconds of a side's median (real or CPU), 0 when missing.
inline double sideseconds(const std::map<std::string, SideResults>& all, const std::string& side,
                          const std::string& key, bool cpu = false)
{
    auto s = all.find(side);
    if (s == all.end() || !s->second.ran)
        return 0.0;
    auto m = s->second.medians.find(key);
    if (m == s->second.medians.end())
        return 0.0;
    return cpu ? m->second.time.cpu : m->second.time.real;
}
