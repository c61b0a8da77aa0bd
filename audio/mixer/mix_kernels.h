#pragma once

#include <cstdint>

namespace sonvra {

// Mixes n frames of one voice at a constant step into acc[0 .. 2n): frame k is read at
// position + k * inc (32.32, interleaved samples; every such position lies inside the sample)
// and added with the pan gains left and right. Mixing thread only.
using mix_span_fn = void (*)(const uint8_t* data, int64_t position, int64_t inc, int32_t left,
                             int32_t right, int32_t* acc, int n);
// Clips count accumulator entries to 16-bit samples in dst and clears them. Mixing thread only.
using mix_clip_fn = void (*)(int32_t* acc, int16_t* dst, int count);

// One set of the mixer's loops for one instruction set. Every set gives the same results, int16
// for int16; they differ only in speed.
struct mix_kernels {
  const char* name;        // "plain", "sse2" or "avx2"
  mix_span_fn span[2][2];  // [16 bits][stereo]
  mix_clip_fn clip;
};

// The portable loops, which every processor runs.
const mix_kernels& plain_mix_kernels();
// The vector sets, each in a file of its own: none where the build or the processor lacks it.
const mix_kernels* sse2_mix_kernels();
const mix_kernels* avx2_mix_kernels();
// The set with this name ("plain", "sse2", "avx2"), or none when the processor or the build
// lacks it.
const mix_kernels* find_mix_kernels(const char* name);
// The set mixers use: the fastest the processor runs, unless the environment variable
// QUORVEX_MIXER_ISA names another that it runs. Chosen once per process.
const mix_kernels& default_mix_kernels();

}  // namespace sonvra
