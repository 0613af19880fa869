#pragma once
// A fuzz target is written once and serves twice: built alone with clang's
// libFuzzer (TAVOLIN_LIBFUZZER) it is a fuzzer; in the ordinary test build it
// registers itself so its corpus is replayed as a test.
#include <cstddef>
#include <cstdint>
#include <string>

namespace tav::test {
using FuzzFunction = int (*)(const uint8_t* data, size_t size);
bool RegisterFuzzTarget(const std::string& name, FuzzFunction f);
}  // namespace tav::test

#ifdef TAVOLIN_LIBFUZZER
#define TAVOLIN_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
#else
#define TAVOLIN_FUZZ_TARGET(name)                                                                                    \
  static int FuzzTarget_##name(const uint8_t* data, size_t size);                                                    \
  [[maybe_unused]] static const bool kRegistered_##name = ::tav::test::RegisterFuzzTarget(#name, FuzzTarget_##name); \
  static int FuzzTarget_##name(const uint8_t* data, size_t size)
#endif
