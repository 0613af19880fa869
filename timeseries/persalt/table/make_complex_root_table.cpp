// Writes TAVOLIN.DB4 from its text (complex_root_table.txt) at build time:
//   make_complex_root_table TEXT TABLE
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "files/complex_root_table.h"

// Reads the whole text in binary, has it parsed, and opens the table for writing only after that
// has succeeded, so a rejected text leaves an existing table as it was; the exit status is 2 for
// wrong arguments and 1 for a rejected text or a failed write.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_complex_root_table TEXT TABLE\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto table = tav::ParseComplexRootTableText(text);
  if (!table) {
    std::cerr << argv[1] << " is no table of 20 columns of 10000 records\n";
    return 1;
  }
  const std::vector<char> bytes = tav::ComplexRootTableBytes(table->columns);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return out ? 0 : 1;
}
