// Speed of the general eigen solver on F G products beside LAPACK dgeev on the same matrices
// and dsyevd on the equivalent symmetric problem; prints the time ratios at the end.
// Built on request only: cmake --build build --target bench_feigen && build/tests/bench_feigen
#include "solve/feigen.h"

#include "lapackref.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

const int kOrders[] = {100, 300, 600, 900};

// The matrices of one order, made once: F G (row-major) and, with F = L L', the symmetric
// L' G L of the same eigenvalues.
struct Problem {
    std::vector<double> fg;
    std::vector<double> symmetric;
};

// Lower Cholesky factor of a symmetric positive-definite row-major matrix.
std::vector<double> cholesky(int n, const std::vector<double>& a)
{
    std::vector<double> l(static_cast<std::size_t>(n) * n, 0.0);
    for (int j = 0; j < n; ++j) {
        double d = a[j * n + j];
        for (int k = 0; k < j; ++k)
            d -= l[j * n + k] * l[j * n + k];
        l[j * n + j] = std::sqrt(d);
        for (int i = j + 1; i < n; ++i) {
            double s = a[i * n + j];
            for (int k = 0; k < j; ++k)
                s -= l[i * n + k] * l[j * n + k];
            l[i * n + j] = s / l[j * n + j];
        }
    }
    return l;
}

std::vector<double> transpose(int n, const std::vector<double>& a)
{
    std::vector<double> t(a.size());
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            t[j * n + i] = a[i * n + j];
    return t;
}

const Problem& problem(int n)
{
    static std::map<int, Problem> made;
    auto it = made.find(n);
    if (it != made.end())
        return it->second;
    std::mt19937_64 rng(n);
    const std::vector<double> f = randomspd(n, rng, 0.5);
    const std::vector<double> g = randomspd(n, rng, 0.1);
    const std::vector<double> l = cholesky(n, f);
    Problem p;
    p.fg = matmul(n, f, g);
    p.symmetric = matmul(n, transpose(n, l), matmul(n, g, l));
    return made.emplace(n, std::move(p)).first->second;
}

void BM_feigen(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const Problem& p = problem(n);
    std::vector<std::vector<double>> a(n, std::vector<double>(n)), v(n, std::vector<double>(n));
    std::vector<double*> ap(n), vp(n);
    std::vector<double> wr(n), wi(n);
    std::vector<int32_t> counts(n);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < n; ++i) {
            std::copy(p.fg.begin() + i * n, p.fg.begin() + (i + 1) * n, a[i].begin());
            ap[i] = a[i].data();
            vp[i] = v[i].data();
        }
        state.ResumeTiming();
        if (feigen(1, 0, 0, n, ap.data(), vp.data(), wr.data(), wi.data(), counts.data()) != 0)
            state.SkipWithError("feigen failed");
    }
}

void BM_dgeev(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    const Problem& p = problem(n);
    const std::vector<double> colMajor = transpose(n, p.fg);
    std::vector<double> a(colMajor.size()), vr(colMajor.size()), wr(n), wi(n);
    int info = 0, one = 1, lwork = -1;
    double query = 0.0, dummy = 0.0;
    dgeev_("N", "V", &n, a.data(), &n, wr.data(), wi.data(), &dummy, &one, vr.data(), &n, &query,
           &lwork, &info, 1, 1);
    lwork = static_cast<int>(query);
    std::vector<double> work(lwork);
    for (auto _ : state) {
        state.PauseTiming();
        a = colMajor;
        state.ResumeTiming();
        dgeev_("N", "V", &n, a.data(), &n, wr.data(), wi.data(), &dummy, &one, vr.data(), &n,
               work.data(), &lwork, &info, 1, 1);
        if (info != 0)
            state.SkipWithError("dgeev failed");
    }
}

void BM_dsyevd(benchmark::State& state)
{
    int n = static_cast<int>(state.range(0));
    const Problem& p = problem(n);
    std::vector<double> a(p.symmetric.size()), w(n);
    int info = 0, lwork = -1, liwork = -1, iquery = 0;
    double query = 0.0;
    dsyevd_("V", "U", &n, a.data(), &n, w.data(), &query, &lwork, &iquery, &liwork, &info, 1, 1);
    lwork = static_cast<int>(query);
    liwork = iquery;
    std::vector<double> work(lwork);
    std::vector<int> iwork(liwork);
    for (auto _ : state) {
        state.PauseTiming();
        a = p.symmetric;
        state.ResumeTiming();
        dsyevd_("V", "U", &n, a.data(), &n, w.data(), work.data(), &lwork, iwork.data(), &liwork,
                &info, 1, 1);
        if (info != 0)
            state.SkipWithError("dsyevd failed");
    }
}

// The console report, then one line per order with feigen's time over each LAPACK driver's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (!r.error_occurred)
                seconds_[r.run_name.function_name][static_cast<int>(r.run_name.args.empty() ? 0 : std::stoi(r.run_name.args))] =
                    r.GetAdjustedRealTime() / 1e3;
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%6s %12s %12s %12s %14s %14s\n", "n", "feigen s", "dgeev s", "dsyevd s",
                    "feigen/dgeev", "feigen/dsyevd");
        for (int n : kOrders) {
            const double f = seconds_["BM_feigen"][n], g = seconds_["BM_dgeev"][n],
                         s = seconds_["BM_dsyevd"][n];
            if (f > 0 && g > 0 && s > 0)
                std::printf("%6d %12.4f %12.4f %12.4f %14.2f %14.2f\n", n, f, g, s, f / g, f / s);
        }
    }

private:
    std::map<std::string, std::map<int, double>> seconds_;
};

void orders(benchmark::internal::Benchmark* b)
{
    for (int n : kOrders)
        b->Arg(n);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_feigen)->Apply(orders);
BENCHMARK(BM_dgeev)->Apply(orders);
BENCHMARK(BM_dsyevd)->Apply(orders);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
