#pragma once
// The parsers under test read files: each input is written to a scratch file.
#include <cstddef>
#include <cstdint>
#include <string>

namespace tav::test {
// A file of the given name in a scratch folder of this process, holding the bytes.
std::string ScratchFile(const std::string& name, const uint8_t* data, size_t size);
}  // namespace tav::test
