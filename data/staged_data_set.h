#pragma once
// Writing a new data set into the work folder, where the installation forms
// take it from (INPUT1.RAN and INPUT2.RAN, and for some imports a CSV copy,
// INPUT.CSV). The new files are written beside the staged ones as scratch
// files and then put in their place through the pair commit
// (common/dataset_commit.h): either every staged file is replaced or none,
// so that a write that fails, or is stopped, leaves the data set staged
// before whole, never one new file beside an old one.
//
//   const NewStagedDataSet staged(S().WorkFolder);
//   std::string why;
//   const ReplaceOutcome out = staged.Write(header, values, names, comment, progress, why)
//                                  ? staged.Stage(why) : ReplaceOutcome::Unchanged;
#include <Eigen/Core>

#include <filesystem>
#include <string>
#include <vector>

#include "common/dataset_commit.h"
#include "common/dataset_files.h"

namespace tav {

class NewStagedDataSet {
 public:
  explicit NewStagedDataSet(const std::string& workFolder);
  NewStagedDataSet(const NewStagedDataSet&) = delete;
  NewStagedDataSet& operator=(const NewStagedDataSet&) = delete;
  // The scratch files are gone afterwards, whatever happened.
  ~NewStagedDataSet();

  // Writes the new pair as scratch files; false, with error saying why, when
  // either cannot be written. progress may throw to stop the writing.
  bool Write(const DataSetHeader& header, const Eigen::Ref<const Eigen::MatrixXd>& values,
             const std::vector<std::string>& names, const std::string& comment, const ProgressCallback& progress,
             std::string& error);
  // Writes the CSV copy of the written pair, staged with it; false, with
  // error, when it cannot be made.
  bool WriteCsvCopy(std::string& error);

  // Puts what was written in place of the staged files, together; error as
  // ReplaceFilesTogether gives it.
  ReplaceOutcome Stage(std::string& error) const;

 private:
  std::string workFolder_;
  std::filesystem::path values_, names_, csv_;
  bool withCsv_ = false;
};

}  // namespace tav
