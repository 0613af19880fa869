#pragma once
// The dispatch table: which command each menu item carries. A chosen caption
// runs the command of the first row whose item carries exactly that caption
// now; rows are compared in this fixed order.
#include <string>
#include <vector>

#include "main/TAVOLIN/menu_tree.h"

namespace tav {

enum class MenuCommand {
  Launch,               // program in the main folder (argument)
  LaunchMiscellaneous,  // the program of Miscellaneous entry k (number)
  LaunchDatabase,       // DATABASE.INP with the number, then DATABASE
  ShowMiscellaneousInfo,
  ShowStandAloneInfo,
  WebPage,       // home address + argument
  FixedWebPage,  // argument is a whole address
  StartSuiteUpgrade,
  StartToursUpgrade,
  JustExit,
  RemoveDataFolderAndExit,
  EraseOutputText,
  ViewOutputText,
  SetIntermediateLevel,
  SetAdvancedLevel,
  SetResearchLevel,
  ChooseNoviceItem,  // novice sub-level (number)
  NothingToDo,       // "Novice student level" itself
  ShowCurrentInputFile,
  ShowStartFolder,
  TestExcel,
  ShowHelp,
  ShowHowToGetData,
  ExplainNumberSetting,
};

struct DispatchRow {
  const char* item;
  MenuCommand command;
  const char* argument = "";  // program name, page, or address
  int number = 0;             // sub-level, Miscellaneous entry, database mode
  const char* disables = "";  // item disabled when the program is missing; empty: the row's own item
};

const std::vector<DispatchRow>& DispatchTable();

// Index of the first row whose item's current caption equals chosen exactly
// (case and inner blanks included); -1 when none does.
int FindDispatchRow(const MenuTree& tree, const std::string& chosen);

// The mirror sites and the department page.
inline constexpr const char* kMirrorColombia = "https://co.mirror.tavolin.example.org/";
inline constexpr const char* kMirrorBrazil = "https://br.mirror.tavolin.example.org/";
inline constexpr const char* kDepartmentPage = "https://economics.dnu.example.edu/";

}  // namespace tav
