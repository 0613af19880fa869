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
#include <optional>
#include <string>
#include <vector>

#include "files/update_manifest.h"

#include "platform/update/https_fetch.h"

namespace tav::update {

struct UpdateSource {
  std::string base;          // https://.../TavolinUpgrade, no slash at the end
  std::string publicKeyPem;  // the suite's update key
  std::string downloadFolder;
  int timeoutMs = 60000;   // the most a request may go without a byte
  int deadlineMs = 60000;  // the most a request may take in all
  // The release the main folder holds; a manifest of an older one is refused.
  std::optional<UpdateRelease> installed;
};

class UpdateDownload {
 public:
  explicit UpdateDownload(UpdateSource source);
  UpdateDownload(const UpdateDownload&) = delete;
  UpdateDownload& operator=(const UpdateDownload&) = delete;
  ~UpdateDownload();

  // The manifest, checked against the key and refused when its release is
  // older than the installed one, then the list named listName
  // (TLXCURRENT.TXT), which lands in the download folder. done(false) leaves
  // the message to show in status(), which names the cause: no connection,
  // an answer that is no file, a manifest or list changed after signing.
  void FetchList(const std::string& listName, std::function<void(bool)> done);
  // The files, text files first (stored with CR LF line ends), then byte
  // files; a progress line for each ("Downloading NAME: Done"), the closing
  // line after them. done(true) when every file came whole and verified;
  // otherwise status() says which file failed first and why.
  void FetchFiles(std::vector<std::string> textNames, std::vector<std::string> byteNames,
                  std::function<void(const std::vector<std::string>& progress)> onProgress,
                  std::function<void(bool)> done);
  // Stops what runs through its cancel flag; the pending callback is told
  // the failure.
  void Cancel();

  const std::string& status() const { return status_; }
  // The release of the manifest read; empty before.
  std::optional<UpdateRelease> release() const;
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
  // "" when stored; otherwise why not, with tampered set when the bytes
  // are not those signed.
  std::string Store(const Job& job, const std::string& bytes, bool& tampered);
  // fetched: the failed request, when the failure is the request's.
  void Failed(const Job& job, const std::string& cause, bool tampered, const ui::FetchResult& fetched = {});
  std::string AddressOf(const std::string& name) const;

  UpdateSource source_;
  std::unique_ptr<ui::HttpsFetch> fetch_;
  std::unique_ptr<Manifest> manifest_;
  std::string status_;
  std::vector<std::string> progress_;
  std::vector<Job> jobs_;
  size_t next_ = 0;
  bool allOk_ = true;
  std::string firstFailure_;
  bool cancelled_ = false;
  std::function<void(const std::vector<std::string>&)> onProgress_;
  std::function<void(bool)> done_;
};

}  // namespace tav::update
