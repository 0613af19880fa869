#include "main/update/update_download.h"

#include <filesystem>

#include "files/file_replace.h"
#include "files/update_lists.h"
#include "platform/update/https_fetch.h"
#include "platform/update/signature.h"

namespace tav::update {
namespace fs = std::filesystem;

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

void UpdateDownload::Cancel() {
  cancelled_ = true;
  fetch_->Cancel();
}

void UpdateDownload::FetchManifest(std::function<void(bool)> done) {
  if (manifest_) return done(true);
  ui::FetchRequest r{AddressOf(kManifestFile), source_.timeoutMs, 1u << 20};
  fetch_->Start(r, [this, done = std::move(done)](const ui::FetchResult& result) {
    if (!result.ok) {
      status_ = "This program is unable to download the file " + std::string(kManifestFile) + " from the web (" +
                result.failure + "). Check your internet connection!";
      return done(false);
    }
    auto m = ReadManifest(result.bytes);
    if (!m || !ui::VerifyEd25519(source_.publicKeyPem, m->signedPart, m->signature)) {
      status_ =
          "The file list on the web does not carry the suite's signature: nothing is downloaded. "
          "Please try again later.";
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
    FetchFiles({listName}, {}, {}, [this, listName, done](bool all) {
      if (!all) {
        status_ = "This program is unable to download the file " + listName +
                  " from the web. Check your internet connection!";
      }
      done(all);
    });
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
      next_ = jobs_.size();
    }
    Next();
  });
}

void UpdateDownload::Store(const Job& job, const std::string& bytes, std::string& failure) {
  const ManifestEntry* entry = FindManifestEntry(*manifest_, job.name);
  if (!entry) {
    failure = "not in the signed list";
  } else if (bytes.size() != entry->size || HexOfBytes(ui::Sha256(bytes)) != entry->sha256) {
    failure = "does not match the signed list";
  } else {
    const fs::path target = DownloadedPath(job.name);
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    const std::string stored = job.text ? NormalizedLineEnds(bytes) + "\r\n" : bytes;
    if (!ReplaceFileContents(target, stored, {}, &failure)) failure = "cannot be written: " + failure;
  }
}

void UpdateDownload::Next() {
  if (next_ >= jobs_.size() || cancelled_) {
    if (cancelled_) allOk_ = false;
    progress_.push_back("");
    progress_.push_back(allOk_ ? "ALL DOWNLOADS COMPLETED SUCCESSFULLY!"
                               : "WARNING: SOME DOWNLOADS WERE NOT SUCCESSFUL!");
    if (onProgress_) onProgress_(progress_);
    auto d = std::move(done_);
    if (d) d(allOk_);
    return;
  }
  const Job job = jobs_[next_++];
  progress_.push_back("Downloading " + job.name);
  if (onProgress_) onProgress_(progress_);
  const ManifestEntry* entry = FindManifestEntry(*manifest_, job.name);
  auto fail = [this, job] {
    progress_.push_back("Downloading " + job.name + (job.text ? ": Failed!" : " Failed!"));
    allOk_ = false;
  };
  if (!GuardedRelativeName(job.name) || !entry) {
    fail();
    return Next();
  }
  ui::FetchRequest r{AddressOf(job.name), source_.timeoutMs, entry->size};
  fetch_->Start(r, [this, job, fail](const ui::FetchResult& result) {
    std::string failure = result.failure;
    if (result.ok) Store(job, result.bytes, failure);
    if (result.ok && failure.empty()) {
      progress_.back() = "Downloading " + job.name + ": Done";
    } else {
      fail();
    }
    Next();
  });
}

}  // namespace tav::update
