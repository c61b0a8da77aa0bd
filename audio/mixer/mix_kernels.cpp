#include "audio/mixer/mix_kernels.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "audio/mixer/mix_frame.h"

namespace sonvra {

namespace {

// Runs on the mixing thread: no allocation, no lock.
void clip_plain(int32_t* acc, int16_t* dst, int count) {
  for (int i = 0; i < count; ++i) {
    dst[i] = clip_sample(acc[i]);
    acc[i] = 0;
  }
}

const mix_kernels plain_set = {
    "plain",
    {{&mix_span_plain<8, 1>, &mix_span_plain<8, 2>},
     {&mix_span_plain<16, 1>, &mix_span_plain<16, 2>}},
    &clip_plain,
};

const mix_kernels& choose() {
  const char* wanted = std::getenv("QUORVEX_MIXER_ISA");
  if (wanted && *wanted) {
    if (const mix_kernels* set = find_mix_kernels(wanted)) return *set;
  }
  if (const mix_kernels* set = avx2_mix_kernels()) return *set;
  if (const mix_kernels* set = sse2_mix_kernels()) return *set;
  return plain_set;
}

}  // namespace

const mix_kernels& plain_mix_kernels() {
  return plain_set;
}

const mix_kernels* find_mix_kernels(const char* name) {
  for (const mix_kernels* set : {&plain_set, sse2_mix_kernels(), avx2_mix_kernels()})
    if (set && std::strcmp(set->name, name) == 0) return set;
  return nullptr;
}

const mix_kernels& default_mix_kernels() {
  static const mix_kernels& chosen = choose();
  return chosen;
}

}  // namespace sonvra
