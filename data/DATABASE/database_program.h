#pragma once
// What the forms of DATABASE share: the mode the main program asked for,
// the data type chosen on the menu, and the pairs of database files.
#include <cstdint>
#include <string>

#include "data/database_files.h"
#include "files/database_mode_file.h"

namespace tav {

struct DatabaseProgramState {
  DatabaseMode mode = DatabaseMode::ViewOrEdit;
  int16_t chosenType = 0;  // data type 0-4 of the search and remove forms
  std::string returnForm = "MDBase";
};
DatabaseProgramState& DatabaseProgram();

// DATABASE.INP of the work folder (ReadDatabaseModeFile).
ReadResult<DatabaseMode> ReadDatabaseMode();

// The folder of the database the user views and edits: the main folder
// where it can be written; else (a system-wide installation) the user's own
// copy in the data home, made from the installed pairs on first use.
std::string DatabaseFolder();
DatabasePair ProgramWorkingPair();
DatabasePair ProgramBackupPair();

// The captions of a data type: "cross-section data", "annual time series", ...
std::string DataTypeWords(int dataType);

// "Cancel" on the menu: the staged data set and DATABASE.INP are removed,
// STARTDIR names the start-up folder the program began with, and the main
// program is started.
[[noreturn]] void LeaveDatabaseProgram();

// Builds the forms of DATABASE for the registry.
void RegisterDatabaseForms();

}  // namespace tav
