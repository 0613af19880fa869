#pragma once
// Writing series of the last estimation into the current data set as new
// variables: the residuals of U.TMP (split into an in-sample and an
// out-of-sample variable when valid observations lie outside the estimation
// sample), the probabilities of CATFITPROB.TMP and the GARCH variances of
// VARGARCH.TMP. The data set's two files are replaced together (both new or
// both old); a hand-over file that is missing, cut short, or that disagrees
// with the data set in its number of observations stops the write with a
// message, and the data set stays as it was.
#include <Eigen/Core>
#include <filesystem>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "common/dataset_rewrite.h"
#include "files/observation_flags_file.h"
#include "files/variable_file.h"

namespace tav {

// The columns to add and their names; set.header's missing-value code may
// change (a code of 0 becomes -99999.99 where missing values appear).
struct AddedSeries {
  std::vector<std::string> names;
  bool ok = false;
  std::string problem;  // why nothing can be added, for the message
};

// Residuals: each series of u as one variable when every observation with
// valid data lies in the estimation sample (the sums of the all-valid and
// the in-sample flags agree), else as "In sample " + name and
// "Out-of-sample " + name. obs and u must cover exactly the data set's n.
AddedSeries AddResiduals(DataSetContents& set, const ObservationFlagsFile& obs, const SeriesSet& u);
// Probabilities: every series of p as a variable, for every observation.
AddedSeries AddProbabilities(DataSetContents& set, const SeriesSet& p);
// GARCH variances: the single series of v, kept at the observations of the
// estimation sample and missing elsewhere.
AddedSeries AddGarchVariances(DataSetContents& set, const ObservationFlagsFile& obs, const SeriesSet& v);

enum class WriteBackStatus {
  Written,
  DataSetUnreadable,  // INPUT1.RAN or INPUT2.RAN: the program's fatal message and end
  HandOverUnusable,   // a hand-over file missing, cut short or disagreeing: nothing written
  NotWritten,         // the new files could not be put in place: the data set is unchanged
  Pending,            // replaced in part; the journal completes it (message says so)
};

struct WriteBackResult {
  WriteBackStatus status = WriteBackStatus::NotWritten;
  std::vector<std::string> names;  // the variables added
  std::string failedFile;          // for DataSetUnreadable: "TAVOLIN.DAT\INPUT1.RAN" or "...\INPUT2.RAN"
  std::string message;             // for the other failures
  std::string notice;              // what the user must know of a write that went through (the CSV copy)
};

enum class SeriesKind { Residuals, Probabilities, GarchVariances };

// Reads the data set of dataFolder and the hand-over files the kind needs
// there, adds the series and replaces INPUT1.RAN and INPUT2.RAN (and the
// CSV copy) together; CATFITPROB.TMP is removed once its probabilities are
// in the data set. stagingFolder holds the new files until they are
// committed (the work folder).
WriteBackResult WriteSeriesToDataSet(SeriesKind kind, const std::filesystem::path& dataFolder,
                                     const std::filesystem::path& stagingFolder);

// The note for the session text: an empty line, the heading, one line a
// name, an empty line ("Variable written ..." for the GARCH variance).
std::string WriteBackNote(SeriesKind kind, const std::vector<std::string>& names);

}  // namespace tav
