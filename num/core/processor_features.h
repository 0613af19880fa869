#pragma once
// What the processor offers beyond the instructions the build assumes.

namespace tav {

#if defined(__x86_64__) && !defined(__AVX__)
// Whether the processor has AVX and the system saves its registers: the
// routines that take four rows an instruction use it only then. Asked once.
inline bool ProcessorHasAvx() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
  }();
  return has;
}
inline const bool kHasAvx = ProcessorHasAvx();
#endif

#if defined(__x86_64__)
// Whether the processor has AVX2 and fused multiply-add (the system saving
// the AVX registers, which the check includes): the elementary functions
// that take four values an instruction use them only then. Asked once.
inline bool ProcessorHasAvx2Fma() {
#if defined(__AVX2__) && defined(__FMA__)
  return true;
#else
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("fma") != 0;
  }();
  return has;
#endif
}
#endif

}  // namespace tav
