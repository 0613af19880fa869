#pragma once
// State of one import, shared by the forms it passes through: the file
// chosen, the data type and first date asked for, the comment, the
// missing-value code and the separator in force.
#include <cstdint>
#include <string>

#include "common/dataset_files.h"
#include "common/session.h"

namespace tav {

struct ImportState {
  std::string CsvFilePath;
  std::string DataSetComment;
  double MissingValueCode = kDefaultMissingValueCode;
  // Data type, first year, first period and periods per year as chosen.
  DataSetHeader Header;
  // "," or ";" when the file is read with the separator the system setting
  // does not imply; empty otherwise.
  std::string SeparatorOverride;
  // 1 once the user chose to read the file with the other separator.
  int16_t SeparatorMismatch = 0;
  // The field that stopped the last conversion, for the error dialog: its
  // record (line number), field number and text; record 0 when none did.
  int32_t FaultRecord = 0;
  int FaultField = 0;
  std::string FaultText;
  // 1 when the last conversion found one name and numbers that the comma
  // as separator seems to have cut at their decimal comma.
  int16_t DecimalCommaSuspect = 0;
};
ImportState& Import();

// Why the dating of header cannot label all of its n observations (the year
// of the last one beyond the 16-bit years a data set holds); empty when it
// can. Asked once n is known, before anything is written.
std::string DatingBeyondLabels(const DataSetHeader& header);

}  // namespace tav
