#pragma once

// Tells an x86 processor that the upper halves of its AVX registers hold
// nothing, before a stretch of maths.
//
// Some library code (Qt's raster paint engine among it) returns from AVX
// code without clearing those halves. Until something does, every SSE
// instruction, which is what this program's maths is compiled to for
// baseline x86-64, waits on a merge with them: on an AVX-512 Xeon the 2:1
// band took five times as long inside the window as alone (Intel 64 and
// IA-32 Architectures Optimization Reference Manual, "Mixing AVX code with
// SSE code"). Elsewhere, and on processors without AVX, it does nothing.
void ClearVectorUpperState();
