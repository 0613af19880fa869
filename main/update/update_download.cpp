#include "main/update/update_download.h"

#include <filesystem>

#include "files/file_replace.h"
#include "files/regular_file.h"
#include "files/update_lists.h"
#include "platform/update/https_fetch.h"
#include "platform/update/signature.h"
#include "text/core/numtext.h"
#include "text/core/shown_path.h"

namespace tav::update {
namespace fs = std::filesystem;

namespace {

// What the user is told of a request that failed: only a failure of the
// connection is one to look for in the connection, and only a server's
// passing trouble (an answer cut short, a busy or failing server) one that
// a later try may not meet.
std::string FetchFailureText(const std::string& name, const ui::FetchResult& result) {
  const std::string notMended = " Trying again does not help until the web site is mended.";
  switch (result.kind) {
    case ui::FetchFailure::Connection:
      return "This program is unable to download the file " + name + " from the web (" + result.failure +
             "). Check your internet connection!";
    case ui::FetchFailure::Refused:
      return "The web site did not give the file " + name + " from its own https address (" + result.failure +
             "), so nothing was downloaded from it.";
    case ui::FetchFailure::Cancelled:
      return "The download of " + name + " was cancelled.";
    case ui::FetchFailure::Larger:
      return "The web site answered the request for the file " + name + " with " + result.failure +
             ", more than that file can have, so nothing was downloaded." + notMended;
    case ui::FetchFailure::CutShort:
      return "The web site's answer to the request for the file " + name +
             " broke off before the file was whole, so nothing was downloaded. Please try again later.";
    case ui::FetchFailure::Server:
    case ui::FetchFailure::None:
      break;
  }
  const bool passing = (result.status >= 200 && result.status < 300) || result.status >= 500 || result.status == 408 ||
                       result.status == 429;
  return "The web site answered the request for the file " + name + " with no file (" + result.failure + ")." +
         (passing ? " Please try again later." : notMended);
}

}  // namespace

UpdateDownload::UpdateDownload(UpdateSource source)
    : source_(std::move(source)), fetch_(std::make_unique<ui::HttpsFetch>()) {}

UpdateDownload::~UpdateDownload() = default;

std::string UpdateDownload::AddressOf(const std::string& name) const {
  std::string path = name;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return source_.base + "/" + path;
}

std::string UpdateDownload::DownloadedPath(const std::string& name) const {
  fs::path p(source_.downloadFolder);
  for (const auto& part : GuardedRelativeName(name).value_or(std::vector<std::string>{})) p /= part;
  return p.string();
}

std::optional<UpdateRelease> UpdateDownload::release() const {
  if (!manifest_) return std::nullopt;
  return manifest_->release;
}

void UpdateDownload::Cancel() {
  cancelled_ = true;
  fetch_->Cancel();
}

void UpdateDownload::FetchManifest(std::function<void(bool)> done) {
  if (manifest_) return done(true);
  ui::FetchRequest r{AddressOf(kManifestFile), source_.timeoutMs, source_.deadlineMs, 1u << 20};
  fetch_->Start(r, [this, done = std::move(done)](const ui::FetchResult& result) {
    if (!result.ok) {
      status_ = FetchFailureText(kManifestFile, result);
      return done(false);
    }
    std::string why;
    auto m = ReadManifest(result.bytes, &why);
    if (!m) {
      status_ = "The signed file list " + std::string(kManifestFile) + " on the web cannot be read (" + why +
                "), so nothing is downloaded. Please try again later.";
      return done(false);
    }
    if (!ui::VerifyEd25519(source_.publicKeyPem, m->signedPart, m->signature)) {
      status_ =
          "The file list on the web does not carry the suite's signature: it was changed or made by someone else, "
          "so nothing is downloaded.";
      return done(false);
    }
    if (source_.installed && m->release.sequence < source_.installed->sequence) {
      status_ = "The update on the web is " + ReleaseText(m->release) + ", older than the installed " +
                ReleaseText(*source_.installed) +
                ": an older release is never installed over a newer one, so "
                "nothing is downloaded.";
      return done(false);
    }
    manifest_ = std::make_unique<Manifest>(std::move(*m));
    done(true);
  });
}

void UpdateDownload::FetchList(const std::string& listName, std::function<void(bool)> done) {
  status_.clear();
  progress_.clear();
  cancelled_ = false;
  FetchManifest([this, listName, done = std::move(done)](bool ok) {
    if (!ok) return done(false);
    // A list is read up to the limit of the suite's lists: a longer one,
    // signed as it may be, could never be read once downloaded.
    if (const ManifestEntry* entry = FindManifestEntry(*manifest_, listName);
        entry && entry->size > kSessionFileLimit) {
      status_ = "The file " + ShownPath(listName) + " on the web has " +
                FormatNum(static_cast<double>(entry->size), "0") +
                " bytes, more than a list of the update's files can have (" +
                FormatNum(static_cast<double>(kSessionFileLimit), "0") +
                " bytes), so nothing is downloaded. Trying again does not help until the web site is mended.";
      return done(false);
    }
    FetchFiles({listName}, {}, {}, done);
  });
}

void UpdateDownload::FetchFiles(std::vector<std::string> textNames, std::vector<std::string> byteNames,
                                std::function<void(const std::vector<std::string>&)> onProgress,
                                std::function<void(bool)> done) {
  jobs_.clear();
  for (auto& n : textNames) jobs_.push_back({std::move(n), true});
  for (auto& n : byteNames) jobs_.push_back({std::move(n), false});
  next_ = 0;
  allOk_ = true;
  firstFailure_.clear();
  progress_.clear();
  onProgress_ = std::move(onProgress);
  done_ = std::move(done);
  if (jobs_.empty()) {
    progress_.push_back("Nothing to do!");
    if (onProgress_) onProgress_(progress_);
    auto d = std::move(done_);
    d(true);
    return;
  }
  FetchManifest([this](bool ok) {
    if (!ok) {
      allOk_ = false;
      firstFailure_ = status_;
      next_ = jobs_.size();
    }
    Next();
  });
}

std::string UpdateDownload::Store(const Job& job, const std::string& bytes, bool& tampered) {
  const ManifestEntry* entry = FindManifestEntry(*manifest_, job.name);
  tampered = !entry || bytes.size() != entry->size || HexOfBytes(ui::Sha256(bytes)) != entry->sha256;
  if (tampered) return "not the file that the signed list names";
  const fs::path target = DownloadedPath(job.name);
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  const std::string stored = job.text ? NormalizedLineEnds(bytes) + "\r\n" : bytes;
  // Written under a short name first: the safe writer's hidden name for a
  // file whose own name is as long as a name may be would be too long.
  const fs::path part = fs::path(source_.downloadFolder) / ".part";
  std::string cause;
  if (!ReplaceFileContents(part, stored, {}, &cause)) return "cannot be written: " + cause;
  fs::rename(part, target, ec);
  if (ec) {
    fs::remove(part, ec);
    return "cannot be written: " + ec.message();
  }
  return "";
}

void UpdateDownload::Failed(const Job& job, const std::string& cause, bool tampered, const ui::FetchResult& fetched) {
  progress_.push_back("Downloading " + ShownPath(job.name) + (job.text ? ": Failed!" : " Failed!"));
  allOk_ = false;
  if (!firstFailure_.empty()) return;
  if (tampered) {
    firstFailure_ = "The file " + ShownPath(job.name) +
                    " on the web is not the one the signed file list names: it was changed after the release was "
                    "signed, so nothing was copied. Trying again does not help until the web site is mended.";
  } else if (fetched.kind != ui::FetchFailure::None) {
    firstFailure_ = FetchFailureText(ShownPath(job.name), fetched);
  } else {
    firstFailure_ = "The file " + ShownPath(job.name) + " could not be stored in the download folder " +
                    source_.downloadFolder + " (" + cause + "), so nothing was copied.";
  }
}

void UpdateDownload::Next() {
  if (next_ >= jobs_.size() || cancelled_) {
    if (cancelled_) allOk_ = false;
    status_ = allOk_ ? "" : (firstFailure_.empty() ? std::string("The download was cancelled.") : firstFailure_);
    progress_.push_back("");
    progress_.push_back(allOk_ ? "ALL DOWNLOADS COMPLETED SUCCESSFULLY!"
                               : "WARNING: SOME DOWNLOADS WERE NOT SUCCESSFUL!");
    if (onProgress_) onProgress_(progress_);
    auto d = std::move(done_);
    if (d) d(allOk_);
    return;
  }
  const Job job = jobs_[next_++];
  progress_.push_back("Downloading " + ShownPath(job.name));
  if (onProgress_) onProgress_(progress_);
  const ManifestEntry* entry = FindManifestEntry(*manifest_, job.name);
  if (!GuardedRelativeName(job.name) || !entry) {
    Failed(job, "", true);
    return Next();
  }
  ui::FetchRequest r{AddressOf(job.name), source_.timeoutMs, source_.deadlineMs, entry->size};
  fetch_->Start(r, [this, job](const ui::FetchResult& result) {
    if (!result.ok) {
      // An answer longer than the signed size is no file of the release.
      Failed(job, result.failure, result.kind == ui::FetchFailure::Larger, result);
      return Next();
    }
    bool tampered = false;
    const std::string failure = Store(job, result.bytes, tampered);
    if (failure.empty()) {
      progress_.back() = "Downloading " + ShownPath(job.name) + ": Done";
    } else {
      Failed(job, failure, tampered);
    }
    Next();
  });
}

}  // namespace tav::update
