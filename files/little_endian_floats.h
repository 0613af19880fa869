#pragma once
// The 32-bit floats of the shipped tables, four bytes each, least
// significant byte first, whatever the machine's order.
#include <bit>
#include <cstdint>
#include <vector>

namespace tav {

inline float LittleEndianFloatAt(const char* bytes) {
  uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(bytes[i]);
  return std::bit_cast<float>(u);
}

inline void AppendLittleEndianFloat(std::vector<char>& out, float v) {
  uint32_t u = std::bit_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i, u >>= 8) out.push_back(static_cast<char>(u & 0xFF));
}

}  // namespace tav
