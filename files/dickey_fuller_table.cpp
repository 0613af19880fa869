#include "files/dickey_fuller_table.h"

#include <bit>
#include <cstdint>
#include <fstream>

#include "num/distributions/dickey_fuller.h"

namespace tav {
namespace {

float FloatAt(const char* bytes) {
  uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(bytes[i]);
  return std::bit_cast<float>(u);
}

void PutFloat(std::vector<char>& out, float v) {
  uint32_t u = std::bit_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i, u >>= 8) out.push_back(static_cast<char>(u & 0xFF));
}

ReadResult<std::vector<char>> ReadRecords(const std::filesystem::path& table, int first, int count) {
  std::ifstream in(table, std::ios::binary);
  if (!in) return ReadFailure::OfFile(table, "the file is absent or cannot be opened");
  std::vector<char> bytes(static_cast<size_t>(count) * kDickeyFullerRecordBytes);
  in.seekg(static_cast<std::streamoff>(first - 1) * kDickeyFullerRecordBytes);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!in || in.gcount() != static_cast<std::streamsize>(bytes.size()))
    return ReadFailure::OfFile(table, "the file is too short");
  return bytes;
}

}  // namespace

ReadResult<std::array<float, 6>> ReadDickeyFullerRecord(const std::filesystem::path& table, int record) {
  if (record < 1 || record > kDickeyFullerRecords) return ReadFailure::OfFile(table, "no such record");
  const ReadResult<std::vector<char>> bytes = ReadRecords(table, record, 1);
  if (!bytes) return bytes.failure();
  std::array<float, 6> values{};
  for (size_t c = 0; c < values.size(); ++c) values[c] = FloatAt(bytes->data() + 4 * c);
  return values;
}

ReadResult<std::vector<float>> ReadDickeyFullerColumn(const std::filesystem::path& table, int column) {
  if (column < 1 || column > kDickeyFullerColumns) return ReadFailure::OfFile(table, "no such column");
  const ReadResult<std::vector<char>> bytes = ReadRecords(table, 1, kDickeyFullerRecords);
  if (!bytes) return bytes.failure();
  std::vector<float> values(kDickeyFullerRecords);
  for (size_t r = 0; r < values.size(); ++r)
    values[r] = FloatAt(bytes->data() + r * kDickeyFullerRecordBytes + 4 * static_cast<size_t>(column - 1));
  return values;
}

std::vector<char> DickeyFullerTableBytes(const std::vector<std::array<float, 6>>& records) {
  std::vector<char> out;
  out.reserve(records.size() * kDickeyFullerRecordBytes);
  for (const auto& r : records)
    for (float v : r) PutFloat(out, v);
  return out;
}

}  // namespace tav
