#pragma once
// The updaters' download service: the signed manifest of the web folder
// first, then the folder's list and, on the user's request, the files the
// comparison found newer or missing, each into the private download folder
// and only after its size and hash match the manifest. Nothing unsigned,
// altered, cut short or answered with an error ever lands there under its
// name. All requests run from the event loop, one at a time; the caller is
// told through callbacks and never waits.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/update_manifest.h"

namespace tav::ui {
class HttpsFetch;
}

namespace tav::update {

struct UpdateSource {
  std::string base;          // https://.../TavolinUpgrade, no slash at the end
  std::string publicKeyPem;  // the suite's update key
  std::string downloadFolder;
  int timeoutMs = 60000;
};

class UpdateDownload {
 public:
  explicit UpdateDownload(UpdateSource source);
  UpdateDownload(const UpdateDownload&) = delete;
  UpdateDownload& operator=(const UpdateDownload&) = delete;
  ~UpdateDownload();

  // The manifest, checked against the key, then the list named listName
  // (TLXCURRENT.TXT), which lands in the download folder. done(false) leaves
  // the message to show in status().
  void FetchList(const std::string& listName, std::function<void(bool)> done);
  // The files, text files first (stored with CR LF line ends), then byte
  // files; a progress line for each ("Downloading NAME: Done"), the closing
  // line after them. done(true) when every file came whole and verified.
  void FetchFiles(std::vector<std::string> textNames, std::vector<std::string> byteNames,
                  std::function<void(const std::vector<std::string>& progress)> onProgress,
                  std::function<void(bool)> done);
  // Stops what runs through its cancel flag; the pending callback is told
  // the failure.
  void Cancel();

  const std::string& status() const { return status_; }
  const std::vector<std::string>& progress() const { return progress_; }
  // Where a downloaded file lies (its relative name, "\" as separator).
  std::string DownloadedPath(const std::string& name) const;

 private:
  struct Job {
    std::string name;
    bool text = false;
  };
  void FetchManifest(std::function<void(bool)> done);
  void Next();
  void Store(const Job& job, const std::string& bytes, std::string& failure);
  std::string AddressOf(const std::string& name) const;

  UpdateSource source_;
  std::unique_ptr<ui::HttpsFetch> fetch_;
  std::unique_ptr<Manifest> manifest_;
  std::string status_;
  std::vector<std::string> progress_;
  std::vector<Job> jobs_;
  size_t next_ = 0;
  bool allOk_ = true;
  bool cancelled_ = false;
  std::function<void(const std::vector<std::string>&)> onProgress_;
  std::function<void(bool)> done_;
};

}  // namespace tav::update
