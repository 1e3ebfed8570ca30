// The bank's AVX2 kernels. This file alone is compiled for AVX2 (processor/EngineFlags.cmake),
// and its code runs only after the engine has found AVX2 on the processor. Everything it
// compiles has internal linkage but the two entry points at the end, so no AVX2 copy of a
// shared inline function can stand in for the baseline one elsewhere: such a copy would fail,
// only on processors without AVX2. A test reads this object's symbols to keep it so.
#include "OctaveEngine.h"
#include "SimdLanes.h"

#if ZORBEL_SSE2_LANES && ! ZORBEL_AVX2_LANES
 #error "OctaveEngineAvx2.cpp must be compiled with AVX2 enabled (-mavx2, /arch:AVX2)"
#endif

#if ZORBEL_AVX2_LANES
namespace
{
namespace wide
{
#include "OctaveEngineKernels.inl"
} // namespace wide
} // namespace

void OctaveEngine::runBinsWide (ChannelState& ch, const double* inputs, int length, double* upSums, double* downSums) const
{
    wide::runBins<Avx2Lanes> ({ resonatorCos, resonatorSin, resonatorGain }, ch, inputs, length, downVoiceActive,
                              binCount, upSums, downSums);
}

void OctaveEngine::flushBankArraysWide (ChannelState& ch, double threshold)
{
    wide::flushBankArrays<Avx2Lanes> (ch, threshold);
}
#else
// Without AVX2 the wide level is never chosen.
void OctaveEngine::runBinsWide (ChannelState&, const double*, int, double*, double*) const {}
void OctaveEngine::flushBankArraysWide (ChannelState&, double) {}
#endif
