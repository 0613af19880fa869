#pragma once
// CSVDataType: the data type of the chosen file, the date of its first
// observation and a comment on the data. The text import asks the same
// questions on a form of its own name (the file in Import().CsvFilePath,
// the answers in Import().Header and Import().DataSetComment).
#include <functional>
#include <memory>
#include <string>

#include "platform/ui.h"

namespace tav {

// What differs between the import programs that ask for the data type.
struct DataTypeFormSetup {
  std::string formName = "CSVDataType";
  std::string title = " Data type of the CSV file";
  std::string pathCaption = "CSV file path";
  std::string backCaption = "Cancel";
  std::function<void()> back;  // empty: the program ends
  std::string nextForm = "CSV1";
};

std::unique_ptr<ui::Form> MakeDataTypeForm(DataTypeFormSetup setup);
std::unique_ptr<ui::Form> MakeCsvDataType();

}  // namespace tav
