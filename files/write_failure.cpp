#include "files/write_failure.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

namespace tav {
namespace {

namespace fs = std::filesystem;

// A name as the suite matches names: the file systems it meets may give a
// file's name in another case than the one it was written as.
std::string Key(const fs::path& path) {
  std::error_code ec;
  const fs::path whole = fs::absolute(path, ec);
  std::string key = (ec ? path : whole).lexically_normal().string();
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return key;
}

struct Failure {
  std::string cause;
  uint64_t order = 0;  // which failure came last
};

struct Kept {
  std::mutex lock;
  std::map<std::string, Failure> failures;  // by Key()
  uint64_t count = 0;
};

Kept& Failures() {
  static Kept kept;
  return kept;
}

}  // namespace

void NoteWriteOutcome(const fs::path& file, bool written, const std::string& cause) {
  Kept& k = Failures();
  const std::string key = Key(file);
  const std::lock_guard<std::mutex> hold(k.lock);
  if (written || cause.empty()) {
    k.failures.erase(key);
    return;
  }
  // A program writes a few dozen files: the record stays small, but a long
  // session that fails to write ever new names must not grow it for ever.
  constexpr std::size_t kMostKept = 256;
  if (k.failures.size() >= kMostKept) k.failures.clear();
  k.failures[key] = {cause, ++k.count};
}

std::string WriteFailureCause(const fs::path& fileOrFolder) {
  Kept& k = Failures();
  const std::string key = Key(fileOrFolder);
  const std::lock_guard<std::mutex> hold(k.lock);
  if (const auto found = k.failures.find(key); found != k.failures.end()) return found->second.cause;
  const Failure* latest = nullptr;
  for (const auto& [name, failure] : k.failures) {
    const std::size_t slash = name.rfind('/');
    if (slash != std::string::npos && name.compare(0, slash, key) == 0 && slash == key.size() &&
        (!latest || failure.order > latest->order))
      latest = &failure;
  }
  return latest ? latest->cause : std::string();
}

std::string WriteFailureSuffix(const fs::path& fileOrFolder) {
  const std::string cause = WriteFailureCause(fileOrFolder);
  return cause.empty() ? std::string() : " (" + cause + ")";
}

std::string UnwrittenNames(const fs::path& folder, const std::vector<std::string>& names) {
  std::vector<std::string> causes;
  causes.reserve(names.size());
  for (const std::string& name : names) causes.push_back(WriteFailureCause(folder / name));
  const bool shared = std::adjacent_find(causes.begin(), causes.end(), std::not_equal_to<>()) == causes.end();
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += ", ";
    text += names[i];
    if (!shared && !causes[i].empty()) text += " (" + causes[i] + ")";
  }
  if (shared && !causes.empty() && !causes.front().empty()) text += " (" + causes.front() + ")";
  return text;
}

}  // namespace tav
