#include "calc/core/vectorstate.h"

#if (defined(__GNUC__) || defined(__clang__)) && !defined(_MSC_VER) && (defined(__x86_64__) || defined(__i386__))

// Out of line, so that no caller keeps a value in a vector register across
// it: VZEROUPPER keeps only their lower halves, which the calling
// conventions leave to the caller anyway.
__attribute__((noinline)) void ClearVectorUpperState()
{
    // On first use, after the constructors, as __builtin_cpu_supports asks;
    // it also checks that the operating system saves the AVX state.
    static const bool hasAvx = (__builtin_cpu_init(), __builtin_cpu_supports("avx"));
    if (hasAvx)
        asm volatile("vzeroupper");
}

#else

void ClearVectorUpperState()
{
}

#endif
