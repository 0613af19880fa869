#pragma once
// The older two-file data set of a data folder: INPUT, in the layout of the
// space-delimited text format but with exactly two numbers (k and m) on its
// first line, and DATINFO, whose first line holds five numbers: data type,
// first year, first period, periods per year and the (unused) number of
// observations. Both names are matched without regard to case.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/dataset_files.h"

namespace tav {

struct OldDataInfo {
  int16_t dataType = 0;
  int16_t firstYear = 0;
  int16_t firstPeriod = 0;
  int16_t periodsPerYear = 0;
  int16_t fifth = 0;
};

struct OldInputHeader {
  int16_t k = 0;
  double missingCode = 0.0;
  std::vector<std::string> names;  // trimmed
};

// The five values of DATINFO's first line, each rounded to 16 bits; none
// when the line holds another count of numbers or the file cannot be read.
std::optional<OldDataInfo> ReadDatInfo(const std::filesystem::path& path);

// INPUT's first line (exactly two numbers, k at least 1) and its k names;
// none when the file cannot be read, the line is otherwise, or the file
// ends among the names.
std::optional<OldInputHeader> ReadOldInputHeader(const std::filesystem::path& path);

struct OldFormatFiles {
  bool folderFound = false;  // the folder holds TAVOLIN.DAT
  std::filesystem::path dataFolder;
  std::filesystem::path input, datinfo;  // as spelled on the disk; empty when absent
  std::optional<OldDataInfo> info;
  std::optional<OldInputHeader> header;

  bool usable() const { return folderFound && info && header; }
};

// Looks for the older data set in startFolder's TAVOLIN.DAT.
OldFormatFiles LocateOldInputFiles(const std::filesystem::path& startFolder);

// "Annual time series, starting from year 1990" and the like; empty for a
// data type above 4.
std::string OldDataTypeText(const OldDataInfo& info);

// The header a converted data set gets (n and k from the conversion).
DataSetHeader OldDataSetHeader(const OldDataInfo& info, int16_t n, int16_t k, double missingCode);

}  // namespace tav
