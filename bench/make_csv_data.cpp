// Writes the CSV file of the import benchmark (bench/csv_import_vs_gretl.sh)
// in the shape of a spreadsheet's or a statistics program's export: a
// header of quoted names "y", "x1", "x2", ..., then ROWS records of COLS
// numbers rounded to six decimals, written without trailing zeros (as
// "-0.5", "3", "12.034567"). The columns mix standard normals, uniforms on
// (-1, 1), and sums of earlier columns, with y a noisy linear combination
// of the others, as the peers' cross-section test data are made. The draws
// come from a fixed seed through the generator's own bits, so every build
// writes the same file. With "full" after the file, every number is written
// in full, with the 17 significant digits that read back to the very double
// (as a program that writes computed values exports them).
//   make_csv_data ROWS COLS CSV_FILE [full]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_data_set.h"

namespace {

// Six decimals, trailing zeros and a bare point dropped, "-0" written "0".
std::string SixDecimals(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", v);
  // Trimmed in the buffer: the string's own trimming trips a false overlap
  // warning of the sanitizer build's compiler.
  std::size_t n = std::strlen(text);
  while (text[n - 1] == '0') --n;
  if (text[n - 1] == '.') --n;
  const bool negativeZero = n == 2 && text[0] == '-' && text[1] == '0';
  return negativeZero ? std::string("0") : std::string(text, n);
}

// Seventeen significant digits: every double reads back from them.
std::string FullDigits(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const bool full = argc == 5 && std::strcmp(argv[4], "full") == 0;
  if (argc != 4 && !full) {
    std::fprintf(stderr, "usage: %s ROWS COLS CSV_FILE [full]\n", argv[0]);
    return 2;
  }
  const long rows = std::strtol(argv[1], nullptr, 10), cols = std::strtol(argv[2], nullptr, 10);
  if (rows < 1 || cols < 2) {
    std::fprintf(stderr, "ROWS must be at least 1 and COLS at least 2\n");
    return 2;
  }
  std::FILE* csv = std::fopen(argv[3], "w");
  if (!csv) {
    std::fprintf(stderr, "cannot write %s\n", argv[3]);
    return 1;
  }
  std::fprintf(csv, "\"y\"");
  for (long j = 1; j < cols; ++j) std::fprintf(csv, ",\"x%ld\"", j);
  std::fputc('\n', csv);
  tav::bench::NormalDraws normal(101);
  std::mt19937_64 uniformBits(102);
  const long third = (cols - 1) / 3;
  std::vector<double> x(static_cast<size_t>(cols));
  std::string line;
  for (long t = 0; t < rows; ++t) {
    double y = 1.0;
    for (long j = 1; j < cols; ++j) {
      double v;
      if (j <= third) {
        v = normal.Next();
      } else if (j <= 2 * third) {
        v = 2.0 * (static_cast<double>(uniformBits() >> 11) + 0.5) * 0x1.0p-53 - 1.0;
      } else {
        v = 0.3 * x[static_cast<size_t>(j - 2 * third)] + normal.Next();
      }
      x[static_cast<size_t>(j)] = v;
      y += (2.0 * static_cast<double>(j) / static_cast<double>(cols) - 1.0) * v;
    }
    x[0] = y + (1.0 + 0.5 * std::abs(x[1])) * normal.Next();
    line.clear();
    for (long j = 0; j < cols; ++j) {
      if (j) line += ',';
      line += full ? FullDigits(x[static_cast<size_t>(j)]) : SixDecimals(x[static_cast<size_t>(j)]);
    }
    line += '\n';
    std::fputs(line.c_str(), csv);
  }
  return std::fclose(csv) == 0 ? 0 : 1;
}
