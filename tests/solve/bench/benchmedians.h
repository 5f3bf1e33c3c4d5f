// What the benchmark programs share: the time of one iteration of every repetition, kept by a
// console reporter, and the medians of those times whatever the repetition options, so that a
// closing ratio table never reads an aggregate row (mean, median, deviation or CV).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Seconds of one iteration: wall (real) time and the process's CPU time.
struct BenchTime {
    double real = 0.0;
    double cpu = 0.0;
};

// Median of the times of one benchmark (by the real time; the CPU time is the median of its own).
struct BenchMedian {
    BenchTime time;
    int samples = 0;
};

inline double medianof(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t h = v.size() / 2;
    return v.size() % 2 == 1 ? v[h] : 0.5 * (v[h - 1] + v[h]);
}

inline BenchMedian medianoftimes(const std::vector<BenchTime>& times)
{
    std::vector<double> real, cpu;
    for (const BenchTime& t : times) {
        real.push_back(t.real);
        cpu.push_back(t.cpu);
    }
    return {{medianof(real), medianof(cpu)}, static_cast<int>(times.size())};
}

// The benchmark's name without the suffixes Google Benchmark adds for its options: the function
// name and the arguments ("BM_WholeCalculation/2").
inline std::string benchkey(const benchmark::BenchmarkReporter::Run& r)
{
    return r.run_name.args.empty() ? r.run_name.function_name
                                   : r.run_name.function_name + "/" + r.run_name.args;
}

// The console report, and every repetition's time per iteration by benchmark key. The closing
// tables are printed by Finalize overrides of the programs (after the console report).
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration)
                continue;
            if (r.error_occurred) {
                failed_[benchkey(r)] = r.error_message;
                continue;
            }
            if (r.iterations > 0)
                times_[benchkey(r)].push_back(
                    {r.real_accumulated_time / static_cast<double>(r.iterations),
                     r.cpu_accumulated_time / static_cast<double>(r.iterations)});
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Median of a benchmark's repetitions; samples 0 when it did not run or failed.
    BenchMedian median(const std::string& key) const
    {
        auto it = times_.find(key);
        return it == times_.end() ? BenchMedian{} : medianoftimes(it->second);
    }
    const std::map<std::string, std::vector<BenchTime>>& times() const { return times_; }
    const std::map<std::string, std::string>& failures() const { return failed_; }

private:
    std::map<std::string, std::vector<BenchTime>> times_;
    std::map<std::string, std::string> failed_;
};

// The load of the machine (one-minute average of runnable processes), for the reports.
inline double loadaverage()
{
    double load = -1.0;
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = -1.0;
        std::fclose(f);
    }
    return load;
}

// "x" followed by the quotient, or "-" when a side is missing.
inline std::string ratiotext(double a, double b)
{
    if (!(a > 0.0) || !(b > 0.0))
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", a / b);
    return text;
}
