// General real eigenproblem (all eigenvalues and eigenvectors of a non-symmetric matrix), used
// on the F G product of every symmetry species; and the small allocation list that holds its work.
#pragma once

#include <cstdint>

// Results of feigen. The step bases are added to a step's own result; only the QR step can fail.
enum FeigenResult : int32_t {
    kFeigenOk = 0,
    kFeigenBadArguments = 1,  // n below 1 or a missing array or row
    kFeigenNoMemory = 2,      // the work storage could not be allocated
    kFeigenBalanceBase = 100,
    kFeigenReduceBase = 200,
    kFeigenAccumulateBase = 300,
    kFeigenQrBase = 400,      // 400 + k: more than 50 iterations for the eigenvalue at index k
    kFeigenZeroNorm = 499,    // the Schur form is zero on and above the diagonal
    kFeigenBackTransformBase = 500,
};

// Eigenvalues and (when wantVectors) eigenvectors of the n x n matrix given as n row pointers.
// The matrix is destroyed. vectors[j][k] is component j of eigenvector k; a complex pair sits at
// k, k+1 (imaginary part positive at k) with the real parts of the vector of the eigenvalue at k
// in column k and its imaginary parts in column k+1. counts[k] is the number of QR iterations
// spent on eigenvalue k (0 when isolated by balancing, negative at the upper index of a pair found
// together, 51 where the iteration gave up). orthogonal selects Householder instead of
// elementary reduction; normalise scales every vector to unit Euclidean length.
int32_t feigen(int32_t wantVectors, int32_t orthogonal, int32_t normalise, int32_t n,
               double** matrix, double** vectors, double* realParts, double* imagParts,
               int32_t* counts);

// ---------------------------------------------------------------------------
// ALLOCATION LIST: blocks released together when the solver returns
// ---------------------------------------------------------------------------

constexpr int32_t kBlockListMarker = 410; // a head is valid only while it carries this
constexpr int32_t kBlockDoubles = 0;      // kind of block: a vector of doubles

// The head and the element nodes share one layout; the head's element is unused.
struct BlockList {
    void* element;
    int32_t kind;   // head: kBlockListMarker; node: kind of its block
    int32_t failed; // head only: 1 after any allocation failed
    BlockList* next;
};

// A new empty list, or null when even the head cannot be had.
BlockList* blocklistnew();
// A zero-filled block of count elements of the given kind, linked behind the head (the node is
// linked even when the block was refused). Null, with failed set, when the memory cannot be had;
// null and nothing changed when the list is missing or not valid.
void* blocklistalloc(BlockList* list, int32_t kind, int64_t count);
// True while every allocation on the list has succeeded.
bool blocklistok(const BlockList* list);
// Releases every block, every node and the head; does nothing for a list that is not valid.
void blocklistfree(BlockList* list);
