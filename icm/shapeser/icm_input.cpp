/*
 * Loads the hand-over files one after another and stops at the first that fails, leaving the
 * reason in the failure text and the sample unfilled. The flags of OBS.TMP set the number of rows
 * the other data files must have, and only when all agree is the sample selected and its size
 * checked. The start text is built from the same record, so a failed load still gives the form
 * something to show.
 */
#include "icm/shapeser/icm_input.h"

#include "files/fit_series_files.h"
#include "files/model_files.h"
#include "files/observation_flags_file.h"
#include "files/variable_file.h"
#include "num/icm/icm_statistic.h"
#include "text/core/numtext.h"

namespace tav {
namespace {

const char* const kIcmPrefix = "TAVOLIN.DAT/";

std::string SampleFaultText(IcmSampleFault fault, int largest) {
  switch (fault) {
    case IcmSampleFault::CountMismatch:
      return "File DG.TMP does not match files U.TMP and Z.TMP!";
    case IcmSampleFault::NotFinite:
      return "The estimation sample holds a residual, conditioning variable or derivative that is not a finite "
             "number.";
    case IcmSampleFault::TooLarge:
      // NumToText brings its own leading blank, so the words before it end without one.
      return "The estimation sample is too large for this test: it takes at most" + NumToText(largest) +
             " observations, variables or parameters.";
    case IcmSampleFault::None:
      break;
  }
  return {};
}

}  // namespace

IcmInput ReadIcmInput(IcmProgram program, const std::filesystem::path& dataFolder) {
  IcmInput in;
  const auto model = ReadModelDescriptionFile(dataFolder / kModelDescriptionFile);
  // An empty description is let through with no model lines; any other read failure ends the load
  // with modelRead still false.
  if (model) {
    in.modelLines = *model;
  } else if (model.failure().problem != ReadFailure::Problem::Empty) {
    in.failure = "File MODEL.TMP is missing or corrupt.";
    return in;
  }
  in.modelRead = true;
  const auto obs = ReadObservationFlagsFile(dataFolder / kObservationFlagsFile);
  if (!obs) {
    in.failure = std::string("File ") + kIcmPrefix + "OBS.TMP is absent or corrupt!";
    return in;
  }
  // Every later file is held against this count before selection: with 120 flags, U, Z and DG need
  // 120 rows each, even if fewer enter the sample.
  const auto n0 = static_cast<Eigen::Index>(obs->flags.size());
  const auto u = ReadVariableFile(dataFolder / kResidualFile);
  if (!u || u->values.cols() != 1) {
    in.failure = std::string("File ") + kIcmPrefix + "U.TMP is corrupt!";
    return in;
  }
  if (u->values.rows() != n0) {
    in.failure = "File U.TMP is corrupt!";
    return in;
  }
  const auto z = ReadVariableFile(dataFolder / kZFile);
  if (!z || z->values.cols() < 1) {
    in.failure = "File Z.TMP is absent or corrupt!";
    return in;
  }
  if (z->values.rows() != n0) {
    in.failure = "File Z.TMP is corrupt!";
    return in;
  }
  const auto dg = ReadVariableFile(dataFolder / kDerivativeFile);
  if (!dg || dg->values.cols() < 1) {
    in.failure = "File DG.TMP is absent or corrupt!";
    return in;
  }
  if (dg->values.rows() != n0) {
    in.failure =
        program == IcmProgram::Series ? "File DG.TMP does not match files U.TMP and Z.TMP!" : "File DG.TMP is corrupt!";
    return in;
  }
  IcmSampleResult selected =
      SelectIcmSample(obs->flags, u->values, z->values, dg->values, IcmSampleRule::AllFlags,
                      program == IcmProgram::Series ? IcmStandardisation::Recursive : IcmStandardisation::WholeSample);
  // The size limit is applied only when the selection found no fault, so a fault it did find keeps
  // its own message.
  if (selected.fault == IcmSampleFault::None && selected.sample.n() > kIcmLargestKernel)
    selected.fault = IcmSampleFault::TooLarge;
  if (selected.fault != IcmSampleFault::None) {
    in.failure = SampleFaultText(selected.fault, kIcmLargestKernel);
    return in;
  }
  if (selected.sample.n() < 2) {
    in.failure = "The estimation sample has fewer than two observations.";
    return in;
  }
  in.sample = std::move(selected.sample);
  return in;
}

std::string IcmStartText(IcmProgram program, const IcmInput& input) {
  // With no description read, the failure stands alone; a later failure is handed on together with
  // the model lines.
  if (!input.modelRead) return input.failure;
  return IcmModelText(program, input.modelLines, input.sample.n(), input.failure);
}

}  // namespace tav
