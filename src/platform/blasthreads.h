// The threads of the system's BLAS and LAPACK: OpenBLAS runs on one thread unless
// OPENBLAS_NUM_THREADS asks for another count; the reference libraries have no threads.
#pragma once

#include <string>

// Gives OpenBLAS its default of one thread, once per process, unless OPENBLAS_NUM_THREADS is
// set (OpenBLAS has then taken the count from it). Nothing happens under another BLAS. Every
// solution step that calls BLAS or LAPACK calls this first.
//
// One thread by measurement (bench_feigen's thread sweep): on an 8-core machine shared with
// other builds, LAPACK dsygvd of order 2400 took 3.9 s on one thread, 4.4 s on 2, 12.9 s on 4
// and 32.5 s on 8, and dgemm gained nothing from more threads, because the threads of OpenBLAS
// wait for each other by spinning and lose their cores to the other work. One thread also
// keeps the order of every sum, and so the last digits of the results, the same from run to
// run. On a machine of its own, OPENBLAS_NUM_THREADS=4 (say) makes large calculations faster.
void useblasthreads();

// The BLAS in use, for benchmark reports: OpenBLAS's configuration text and its thread count or
// "reference BLAS (<file>)".
std::string blaslibrary();

// True when the BLAS in use is OpenBLAS.
bool blasisopenblas();

// Sets the thread count of OpenBLAS (for the benchmarks' thread sweep); false under another
// BLAS.
bool setblasthreads(int threads);
