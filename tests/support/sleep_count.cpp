// The C library's sleeps, counted per thread and then made as the library
// makes them (tests/support/sleep_count.h). The binary's definitions come
// before the library's for every caller, the suite's code and the standard
// library's alike.
#include "tests/support/sleep_count.h"

#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

namespace tav::test {
namespace {
thread_local int sleeps = 0;

template <typename F>
F Real(const char* name) {
  static_assert(sizeof(F) == sizeof(void*));
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}
}  // namespace

int SleepsOfThisThread() { return sleeps; }

}  // namespace tav::test

extern "C" {

int nanosleep(const timespec* request, timespec* left) {
  static const auto real = tav::test::Real<int (*)(const timespec*, timespec*)>("nanosleep");
  ++tav::test::sleeps;
  return real(request, left);
}

int clock_nanosleep(clockid_t clock, int flags, const timespec* request, timespec* left) {
  static const auto real = tav::test::Real<int (*)(clockid_t, int, const timespec*, timespec*)>("clock_nanosleep");
  ++tav::test::sleeps;
  return real(clock, flags, request, left);
}

int usleep(useconds_t microseconds) {
  static const auto real = tav::test::Real<int (*)(useconds_t)>("usleep");
  ++tav::test::sleeps;
  return real(microseconds);
}

unsigned int sleep(unsigned int seconds) {
  static const auto real = tav::test::Real<unsigned int (*)(unsigned int)>("sleep");
  ++tav::test::sleeps;
  return real(seconds);
}

}  // extern "C"
