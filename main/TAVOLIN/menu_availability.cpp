/*
 * Decides which entries of a MenuTree are shown and enabled, working only from values handed in as
 * plain structs. ApplyAvailabilityRules needs a reset tree, because it mostly takes entries away
 * and does not restore what an earlier run disabled. BuildMiscellaneousMenu has to come after it:
 * ApplyAvailabilityRules hides MyStuff whatever its inputs are and would undo the other's work.
 * ReadMiscellaneousRecords supplies the records for that second step, and the program names it
 * returns are later looked up by entry number.
 */
#include "main/TAVOLIN/menu_availability.h"

#include <initializer_list>

#include "common/session.h"
#include "files/list_file.h"
#include "main/TAVOLIN/main_routines.h"
#include "text/core/numtext.h"

namespace tav {
namespace {

void Disable(MenuTree& tree, std::initializer_list<const char*> names) {
  for (const char* n : names) tree.enable(n, false);
}
void Hide(MenuTree& tree, std::initializer_list<const char*> names) {
  for (const char* n : names) tree.show(n, false);
}

}  // namespace

// The rules add up: an item disabled by one of them stays disabled through the later ones, so it
// is offered only if no rule objects. The two items that can be set to enabled here are FreqShift
// and VARFOREC.
bool ApplyAvailabilityRules(MenuTree& tree, const AvailabilityInputs& in) {
  const auto& sw = in.switches;
  tree.show("MyStuff", false);

  // Feature switches.
  if (sw[OutOfSampleForecasting] != 1) Disable(tree, {"MenuInputFor"});
  if (sw[CensoredModels] == 0) Disable(tree, {"SingleTobit", "SingleHeckman"});
  // One switch of the three is enough to keep the item: values 0, 0, 1 leave it alone, and only 0,
  // 0, 0 disables it.
  if (sw[DiscreteModels1] == 0 && sw[DiscreteModels2] == 0 && sw[DiscreteModels3] == 0)
    Disable(tree, {"SingleDiscrete"});
  if (sw[TwoStageLeastSquares] == 0) Disable(tree, {"SingleTSLS"});
  if (sw[RootOneTests] == 0) Disable(tree, {"DataAnaUnitR", "DataAnaUnitRC"});

  // The data folder.
  if (!in.folder.folderFound) Disable(tree, {"Quit2", "CurInputFileComments"});
  if (!in.folder.outputPresent) Disable(tree, {"OutputNotepad", "OutputErase"});
  if (!in.folder.picturePresent) Disable(tree, {"OutputPlot"});

  // The current data set.
  const bool data = in.folder.dataSetPresent && in.headerRead;
  // Off for every data set and also without one; only data type 3 turns it on again below. No
  // later rule names it, so the user level has no effect on it.
  Disable(tree, {"FreqShift"});
  if (data) {
    if (in.dataType > 0) {
      Disable(tree, {"MenuInputReo", "SingleHeckman", "HazFitB", "HazFitA"});
      if (in.dataType == 3) tree.enable("FreqShift", true);
    } else {
      Disable(tree, {"DataAnaAuto", "DataAnaUnitR", "DataAnaUnitRC", "DataAnaPlot", "DataAnaPer", "MultipleVAR",
                     "MultipleVecRank", "CointBreitung", "MultipleNpLink", "MultipleDriftPair", "MenuInputFor",
                     "SingleARIMA", "SingleGARCH", "SingleBoxPick"});
    }
    // With a single variable, the listed items go for either kind of data, in addition to what the
    // data type has already removed.
    if (in.variableCount <= 1)
      Disable(tree, {"MultipleVecRank", "CointBreitung", "MultipleNpLink", "MultipleDriftPair", "MultipleGMM",
                     "SingleFlexMean", "SingleNonpar", "MultipleVAR", "DataAnaScat", "DataAnaCor", "MenuInputArrange",
                     "HazFitB", "HazFitA"});
  } else {
    Disable(tree,
            {"MenuInputDel",     "MenuInputFor",      "MenuInputRen",  "MenuInputReo",    "MenuInputRecode",
             "MenuInputArrange", "DataAnaTab",        "DataAnaSum",    "DataAnaDensity1", "DataAnaDensity2",
             "DataAnaScat",      "DataAnaCor",        "DataAnaAuto",   "DataAnaPlot",     "DataAnaPer",
             "DataAnaUnitR",     "DataAnaUnitRC",     "SingleOLS",     "SingleDiscrete",  "SingleTobit",
             "SingleHeckman",    "HazFitA",           "HazFitB",       "SingleTSLS",      "SingleQuantile",
             "SingleNonpar",     "SingleFlexMean",    "SingleBoxPick", "SingleARIMA",     "SingleGARCH",
             "MultipleGMM",      "MultipleNLGMM",     "MultipleVAR",   "MultipleVecRank", "CointBreitung",
             "MultipleNpLink",   "MultipleDriftPair", "SingleNLLSRun", "SingleMLRun",     "CurInputFileComments"});
  }

  // The user level.
  const int level = sw[UserLevel];
  // Level 0 passes through this list and the next one. The items named only here, such as
  // SingleTSLS, SingleTobit and DataAnaCor, are those that level 1 still keeps.
  if (level == 0)
    Disable(tree, {"SingleQuantile",    "SingleNLLSRun",  "SingleMLRun",     "SingleNonpar",  "DataAnaDensity1",
                   "DataAnaDensity2",   "SingleFlexMean", "SingleHeckman",   "SingleTobit",   "SingleDiscrete",
                   "SingleTSLS",        "SingleARIMA",    "SingleGARCH",     "SingleBoxPick", "MultipleGMM",
                   "MultipleNLGMM",     "MultipleVAR",    "MultipleVecRank", "CointBreitung", "MultipleNpLink",
                   "MultipleDriftPair", "DataAnaCor",     "DataAnaAuto",     "DataAnaUnitR",  "DataAnaUnitRC",
                   "DataAnaPer",        "HazFitB",        "HazFitA"});
  if (level <= 1)
    Disable(tree, {"SingleQuantile",  "SingleNLLSRun",  "SingleMLRun",    "SingleNonpar",      "DataAnaDensity1",
                   "DataAnaDensity2", "SingleFlexMean", "SingleARIMA",    "SingleGARCH",       "SingleBoxPick",
                   "DataAnaUnitRC",   "DataAnaPer",     "MultipleGMM",    "MultipleNLGMM",     "MultipleVAR",
                   "MultipleVecRank", "CointBreitung",  "MultipleNpLink", "MultipleDriftPair", "Wiener",
                   "Spurious",        "HazFitB",        "HazFitA"});
  if (sw[ResearchTools] == 0) {
    Disable(tree, {"MultipleDriftPair", "MultipleNpLink", "DataAnaUnitRC", "DataAnaDensity2", "SingleFlexMean"});
    tree.show("MyStuff", false);
  }

  // The installation.
  for (const char* n : {"LibSetupAbout", "LibSetup", "RunFromCD", "SuitePatch", "SuitePatchTours", "SuitePatchBar"})
    tree.show(n, true);
  // Copies the final state of MultipleVAR, so it must follow every rule that can disable that
  // item. With level 1, for instance, MultipleVAR has just been disabled and VARFOREC goes with
  // it.
  tree.enable("VARFOREC", tree["MultipleVAR"].enabled);
  // The hiding has to come after the loop that shows these entries, or the loop would bring them
  // back.
  if (in.ownWorkFolder) Hide(tree, {"SuitePatch", "SuitePatchTours", "SuitePatchBar", "RunFromCD"});
  if (!in.portableCopyPresent) Disable(tree, {"LibSetup"});
  if (!in.upgradeFolderWritable) Hide(tree, {"SuitePatch", "SuitePatchTours", "SuitePatchBar"});
  // True only if both data-set files were seen and the header was read; files with an unreadable
  // header count as no data set.
  return data;
}

// Refuses path separators and the colon anywhere in the name: "SUB/PROG" and "C:PROG" fail, "PROG"
// passes.
bool IsPlainProgramName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of("/\\:") == std::string::npos;
}

std::vector<std::string> BuildMiscellaneousMenu(MenuTree& tree, const MiscellaneousInputs& in) {
  // Nine strings from the start, so each early return also gives the caller a full list, with
  // empty names.
  std::vector<std::string> programs(9);
  Hide(tree, {"MyStuff", "MiscellaneousBar"});
  for (int k = 1; k <= 9; ++k) {
    // Placeholders again, so that no caption of an entry no longer offered
    // can reach its command.
    MenuItem& entry = tree["Miscellaneous" + std::to_string(k)];
    entry.caption = "Prog" + std::to_string(k);
    entry.visible = false;
  }
  if (!in.researchOn || !in.aboutFilePresent) return programs;
  tree.show("MyStuff", true);
  tree.show("AboutMiscellaneous", true);
  if (!in.listPresent) return programs;

  // Captions of every other item: a listed program must not take their place.
  auto takenCaption = [&tree](const std::string& caption) {
    for (const auto& item : tree.items())
      if (item.name.rfind("Miscellaneous", 0) != 0 && TrimBlanks(item.caption) == caption) return true;
    return false;
  };
  // A refused record leaves a gap and the others keep their place: if record 2 is refused,
  // Miscellaneous2 stays hidden, programs[1] stays empty, and record 3 still goes to
  // Miscellaneous3 and programs[2].
  for (int k = 1; k <= 9 && k <= static_cast<int>(in.records.size()); ++k) {
    const MiscellaneousRecord& r = in.records[k - 1];
    MenuItem& entry = tree["Miscellaneous" + std::to_string(k)];
    if (!IsPlainProgramName(r.program) || r.caption.empty() || takenCaption(r.caption)) continue;
    entry.caption = r.caption;
    entry.visible = true;
    // The kind must match the data: kind 0 needs data type 0, kind 1 a type of 1 or more. An entry
    // that does not match is still visible, but greyed.
    entry.enabled = in.dataSetPresent && ((r.kind == 0 && in.dataType == 0) || (r.kind == 1 && in.dataType >= 1));
    programs[k - 1] = r.program;
    tree.show("MyStuff", true);
    tree.show("MiscellaneousBar", true);
  }
  return programs;
}

std::vector<MiscellaneousRecord> ReadMiscellaneousRecords(const std::string& path) {
  std::vector<MiscellaneousRecord> records;
  const auto items = ReadListItems(path);
  // Three list items make one record, and an incomplete group at the end is dropped: seven items
  // give two records.
  for (size_t i = 0; i + 2 < items.size() && records.size() < 9; i += 3) {
    MiscellaneousRecord r;
    r.program = StripOuterQuotes(items[i], 0);
    r.caption = StripOuterQuotes(items[i + 1], 0);
    const std::string kind(TrimBlanks(items[i + 2]));
    // At most five characters are converted, so std::stoi cannot overflow; "123456" or a text that
    // is no integer becomes -1, which no data type enables.
    r.kind = IsIntegerText(kind) == 1 && kind.size() < 6 ? std::stoi(kind) : -1;
    records.push_back(r);
  }
  return records;
}

}  // namespace tav
