#pragma once
// The values the user levels give the 23 level switches of Global.var.
// The main program sets them from its Level menu and writes the file before
// it starts a program; every program reads them at start-up.
#include <array>
#include <cstdint>

namespace tav {

using LevelSwitchValues = std::array<int16_t, 24>;  // items 1 to 23; index 0 unused

// Novice student level with its sub-level 0 to 9 (each sub-level switches
// on one more regression feature).
void SetNoviceSwitches(LevelSwitchValues& v, int subLevel);
void SetIntermediateSwitches(LevelSwitchValues& v);
void SetAdvancedSwitches(LevelSwitchValues& v);
// Research level, also the main program's start-up default.
void SetResearchSwitches(LevelSwitchValues& v);

}  // namespace tav
