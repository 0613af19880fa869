#include "files/output_text_file.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <system_error>
#include <utility>

#include "files/append_file.h"
#include "files/regular_file.h"

namespace tav {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kKeptStem = "OUTPUTKEPT";
constexpr std::string_view kKeptExtension = ".TXT";

// The place of a kept file in the series: 1 for OUTPUTKEPT.TXT, n for
// OUTPUTKEPTn.TXT; nullopt for any other name.
std::optional<unsigned long long> KeptNumber(std::string_view name) {
  if (name.size() < kKeptStem.size() + kKeptExtension.size() || name.substr(0, kKeptStem.size()) != kKeptStem ||
      name.substr(name.size() - kKeptExtension.size()) != kKeptExtension)
    return std::nullopt;
  const std::string_view digits = name.substr(kKeptStem.size(), name.size() - kKeptStem.size() - kKeptExtension.size());
  if (digits.empty()) return 1;
  if (digits.size() > 18 || digits.front() == '0' ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  const unsigned long long n = std::stoull(std::string(digits));
  if (n < 2) return std::nullopt;
  return n;
}

std::vector<std::pair<unsigned long long, fs::path>> NumberedKeptPaths(const fs::path& outputText) {
  std::vector<std::pair<unsigned long long, fs::path>> kept;
  std::error_code ec;
  const fs::path folder = outputText.parent_path().empty() ? fs::path(".") : outputText.parent_path();
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (const auto n = KeptNumber(it->path().filename().string())) kept.emplace_back(*n, it->path());
  std::sort(kept.begin(), kept.end());
  return kept;
}

}  // namespace

fs::path KeptOutputPath(const fs::path& outputText) { return outputText.parent_path() / kKeptOutputFile; }

std::vector<fs::path> KeptOutputPaths(const fs::path& outputText) {
  std::vector<fs::path> paths;
  for (auto& [n, path] : NumberedKeptPaths(outputText)) paths.push_back(std::move(path));
  return paths;
}

bool HasKeptOutput(const fs::path& outputText) { return !NumberedKeptPaths(outputText).empty(); }

namespace {

fs::path KeepTargetPath(const fs::path& outputText) {
  const std::vector<fs::path> keptPaths = KeptOutputPaths(outputText);
  return keptPaths.empty() ? KeptOutputPath(outputText) : keptPaths.back();
}

// The append may make the file before the disk refuses its bytes: an empty
// kept file would take the name that a rename could still give, and tell of
// a text that is not there.
bool AppendLeavingNoEmptyFile(const fs::path& target, std::string_view bytes, std::string* cause) {
  if (AppendToRegularFile(target, bytes, cause)) return true;
  if (RegularFileSize(target) == 0u) {
    std::error_code ec;
    fs::remove(target, ec);
  }
  return false;
}

std::optional<fs::path> KeepForOutputFile(const fs::path& outputText, std::string_view bytes, std::string* cause) {
  const fs::path target = KeepTargetPath(outputText);
  if (AppendLeavingNoEmptyFile(target, bytes, cause)) return target;
  return std::nullopt;
}

std::optional<fs::path> KeepFileForOutputFile(const fs::path& outputText, const fs::path& path) {
  const auto kept = NumberedKeptPaths(outputText);
  const unsigned long long next = kept.empty() ? 1 : kept.back().first + 1;
  const fs::path target = next == 1 ? KeptOutputPath(outputText)
                                    : outputText.parent_path() /
                                          (std::string(kKeptStem) + std::to_string(next) + std::string(kKeptExtension));
  std::error_code ec;
  // Never over a file of that name: it would be a kept text lost.
  if (fs::exists(fs::symlink_status(target, ec))) return std::nullopt;
  fs::rename(path, target, ec);
  if (ec) return std::nullopt;
  return target;
}

// The append itself, which keeps nothing.
bool AppendAfterKeptText(const fs::path& outputText, std::string_view bytes, std::string* cause) {
  const std::vector<fs::path> keptPaths = KeptOutputPaths(outputText);
  std::string kept;
  for (const fs::path& keptPath : keptPaths) {
    std::string part;
    if (!ReadRegularFile(keptPath, part, std::size_t{1} << 30, cause)) {
      // What is kept cannot be read: appending after it would put this text
      // in front of an older one that may come back.
      if (cause) *cause = "the text kept in " + keptPath.filename().string() + " cannot be read: " + *cause;
      return false;
    }
    kept += part;
  }
  if (kept.empty() && !bytes.empty()) {
    if (!AppendToRegularFile(outputText, bytes, cause)) return false;
  } else if (!kept.empty() && !AppendToRegularFile(outputText, kept + std::string(bytes), cause)) {
    return false;
  }
  // Empty kept files, which hold nothing to append, go as well.
  std::error_code ec;
  for (const fs::path& keptPath : keptPaths) fs::remove(keptPath, ec);
  return true;
}

}  // namespace

OutputTextAppend AppendToOutputFile(const fs::path& outputText, std::string_view bytes, const fs::path& sessionText,
                                    const fs::path& elsewhere) {
  OutputTextAppend r;
  if (AppendAfterKeptText(outputText, bytes, &r.cause)) return r;
  r.appended = false;
  r.sessionText = sessionText;
  if (bytes.empty()) return r;  // only kept text was to go in, and it stays kept
  r.keepTarget = KeepTargetPath(outputText);
  if (const auto kept = KeepForOutputFile(outputText, bytes, &r.keepCause)) {
    r.keptIn = *kept;
    return r;
  }
  // A full disk takes no new bytes, but a rename needs no room: the session
  // text itself becomes kept text, out of reach of the deletions of the
  // session's files.
  if (!sessionText.empty()) {
    if (const auto renamed = KeepFileForOutputFile(outputText, sessionText)) {
      r.keptIn = *renamed;
      r.renamed = true;
      return r;
    }
  }
  // The data folder takes nothing: another disk may still.
  if (elsewhere.empty()) return r;
  r.elsewhereTarget = elsewhere / kKeptOutputFile;
  std::error_code ec;
  fs::create_directories(elsewhere, ec);
  if (ec) {
    // The open in a folder that is not there would only say so.
    r.elsewhereCause = "its folder could not be made: " + ec.message();
    return r;
  }
  if (AppendLeavingNoEmptyFile(r.elsewhereTarget, bytes, &r.elsewhereCause)) r.keptIn = r.elsewhereTarget;
  return r;
}

}  // namespace tav
