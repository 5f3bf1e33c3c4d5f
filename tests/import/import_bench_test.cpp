// Timing of large CIF imports through the dispatcher, for tools/bench_import.py. Disabled: it
// runs only when asked for (--gtest_also_run_disabled_tests) with KELNARO_BENCH_DIR naming the
// folder of the generated files, and prints "BENCH <file> <seconds>".
#include "import/importfixture.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

TEST_F(ImportTest, DISABLED_BenchLargeCif)
{
    const char* folder = std::getenv("KELNARO_BENCH_DIR");
    if (folder == nullptr)
        GTEST_SKIP() << "KELNARO_BENCH_DIR is not set";
    const struct {
        const char* file;
        int atoms;
    } cases[] = {{"large.cif", 20000}, {"small.cif", 2000}};
    for (const auto& c : cases) {
        freetestdataset();
        rec.log.clear();
        rec.answers.assign(8, MsgAnswer::No);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(importpath(3, std::string(folder) + "/" + c.file)) << rec.Texts();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        rec.answers.clear();
        EXPECT_EQ(ModelData.inputAtomCount, c.atoms) << rec.Texts();
        std::printf("BENCH %s %.4f\n", c.file, took.count());
    }
}
