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
#endif

}  // namespace tav
