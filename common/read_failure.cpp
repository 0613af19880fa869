/*
 * Turns a ReadFailure into the words the user sees. MessageFor chooses text and title by the kind
 * of failure, with the small helpers above it supplying the repeated phrases. EndOnReadFailure
 * shows that message and ends the module, while HandOverFileRefusal only returns a sentence and
 * leaves showing it and stopping to its caller.
 */
#include "common/read_failure.h"

#include "common/dialogs.h"
#include "common/session.h"
#include "files/regular_file.h"
#include "text/core/numtext.h"
#include "text/core/text_lines.h"

namespace tav {

namespace {

std::string AbortLine() { return "Tavolin module " + ProgramFileName() + " will be aborted!"; }

// The path appears in capitals here, while MessageFor prints it unchanged, so a data matrix
// message holds both forms.
std::string CorruptFileLines(const std::filesystem::path& path) {
  return UpperCase(path.string()) + kCrLf + "is corrupt or cannot be found. " + AbortLine();
}

std::string FatalTitle() { return "Fatal error in Tavolin module " + ProgramFileName(); }

}  // namespace

ReadFailureMessage MessageFor(const ReadFailure& f) {
  const std::string file = f.path.string();
  switch (f.kind) {
    case ReadFailure::Kind::File:
      return {"Error encountered while reading file " + file + CauseSuffix(f.cause), "Tavolin module " + ProgramName()};
    case ReadFailure::Kind::FilePair:
      return {"Error encountered while reading files " + file + " and " + f.namesPath.string() + CauseSuffix(f.cause),
              "Tavolin module " + ProgramName()};
    case ReadFailure::Kind::DataMatrixEntry:
      return {std::string("Error in Function GetDataMatrixEntry#(InputFile1$, obsnr, varnr)") + kCrLf +
                  "InputFile1$ = " + file + kCrLf + "obsnr =" + NumToText(f.obsnr) + kCrLf +
                  "varnr =" + NumToText(f.varnr) + kCrLf + AbortLine() + kCrLf + "Random access input file:" + kCrLf +
                  CorruptFileLines(f.path),
              FatalTitle()};
    case ReadFailure::Kind::VariableNameEntry:
      return {std::string("Error in Function GetVariableNameEntry$(InputFile2$, varnr)") + kCrLf +
                  "InputFile2$ = " + file + kCrLf + "varnr =" + NumToText(f.varnr) + kCrLf + AbortLine(),
              FatalTitle()};
    case ReadFailure::Kind::Comment:
      return {
          std::string("Failure to read file comment on random access input file:") + kCrLf + CorruptFileLines(f.path),
          FatalTitle()};
  }
  // Every case above returns, so this serves only a kind that none of them names.
  return {"Error encountered while reading file " + file, "Tavolin module " + ProgramName()};
}

std::string HandOverFileRefusal(const ReadFailure& failure) {
  const std::string file = "File TAVOLIN.DAT/" + failure.path.filename().string();
  // Missing is tested first because that sentence carries no cause.
  if (failure.missing()) return file + " is missing. Tavolin cannot continue.";
  return file + " cannot be used" + CauseSuffix(failure.cause) + ". Tavolin cannot continue.";
}

void EndOnReadFailure(const ReadFailure& failure) {
  const ReadFailureMessage m = MessageFor(failure);
  // The message has to come before EndModule, which does not return.
  ShowMessage(m.text, 0, m.title);
  EndModule();
}

}  // namespace tav
