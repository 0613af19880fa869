#pragma once
// The end every estimation takes with its hand-over files: they join one set
// of the data folder (common/handover_set.h), written beside their targets,
// and the set is committed whole, so that POSTFIT and every later reader
// see the files of this estimation or those of the one before, never some
// of each. What could not be handed over is named as the estimation forms
// name a hand-over file that cannot be written (model_forms::ReportUnwritten).
#include <filesystem>
#include <string>
#include <vector>

#include "common/handover_set.h"

namespace tav {

// The folder of a set, as it is spelled on disk ("tavolin.dat" for
// TAVOLIN.DAT where the folder has that name).
std::filesystem::path EstimationSetFolder(const std::filesystem::path& dataFolder);

// Commits set. The files not handed over: none when the set is in place;
// otherwise the one that kept it from its place (a file that could not be
// written or moved, else the journal), the folder then holding the files of
// the estimation before.
std::vector<std::string> CommitEstimationSet(HandOverSet& set);

}  // namespace tav
