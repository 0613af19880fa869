/*
 * Leads the user through an update in one window, from the check of the web to the copying of the
 * files. RunUpdater shows the form, whose load posts Check; from there each stage starts the next
 * by a callback or a click: ListArrived compares the web's list with the main folder, Download
 * fetches what is left of it, and Copy installs it in one commit. The stages share candidates_,
 * the files on offer, which only shrinks once it is filled, and step_, which decides what a click
 * does. Failures and success alike end in Stop.
 */
#include "main/update/updater_form.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "common/browser.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/session.h"
#include "files/file_replace.h"
#include "files/full_size_file.h"
#include "files/list_file.h"
#include "files/regular_file.h"
#include "files/update_lists.h"
#include "files/update_manifest.h"
#include "main/update/update_download.h"
#include "main/update/update_install.h"
#include "platform/app.h"
#include "platform/process.h"
#include "platform/ui.h"
#include "platform/update/file_times.h"
#include "platform/update/https_fetch.h"
#include "text/core/numtext.h"

namespace tav::update {
namespace fs = std::filesystem;

namespace {

constexpr double kDesignWidth = 9600, kDesignHeight = 7200;

// Where a control stood when the form was loaded, the base of each later scaling. A fontSize of 0
// marks a control without a font, whose font the scaling then leaves alone.
struct DesignPlace {
  ui::Control* control;
  double top, left, height, width, fontSize;
};

// The files of the main folder as the comparison sees them.
void ListMainFolder(const std::string& folder, std::vector<FolderFile>& files, std::vector<std::string>& folders) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    if (name.empty() || name[0] == '.') continue;  // hidden, as the staging folders
    if (e.is_directory(ec)) {
      folders.push_back(name);
    } else if (const auto t = ui::LastWriteTime(e.path().string())) {
      files.push_back({name, *t});
    }
  }
  // The directory comes in no fixed order, so the files are sorted here. The comparison of names
  // is by bytes: "README.TXT" comes before "a.txt".
  std::sort(files.begin(), files.end(), [](const FolderFile& a, const FolderFile& b) { return a.name < b.name; });
}

// Sorts a name into one of the two lists that Download hands to FetchFiles. The part after the
// last dot counts, case aside, and a name without a dot is no text. "places.csv" is text for the
// tour updater only; "readme.txt" is text for both.
bool IsTextName(const std::string& name, bool tours) {
  const auto dot = name.rfind('.');
  const std::string ext = dot == std::string::npos ? "" : UpperCase(name.substr(dot + 1));
  return ext == "TXT" || ext == "HTM" || (tours && ext == "CSV");
}

class UpdaterForm : public ui::Form {
 public:
  explicit UpdaterForm(const UpdaterKind& kind) : Form("TLXUPGRADEFORM", ui::FormStyle::TopLevel), kind_(kind) {
    move(0, 0, kDesignWidth, kDesignHeight);
    setBackColor(kFormBackground);
    setCaption(kind.caption);
    Title = &add(ui::Kind::Label, "Label0", 0, 0, 9480, 375);
    Title->setCaption(std::string(" ") + kind.caption);
    Status = &add(ui::Kind::Label, "Label1", 240, 600, 9000, 855);
    Status->setWordWrap(true);
    Status->setBackColor(kFormBackground);
    Files = &add(ui::Kind::ListBox, "Files", 240, 1560, 9000, 3615);
    Replace = &add(ui::Kind::CheckBox, "Check2", 240, 5280, 9000, 315);
    Replace->setCaption("Replace the database files that you changed (TAVOLIN.DB1, TAVOLIN.DB2)");
    Replace->setVisible(false);
    Restart = &add(ui::Kind::CheckBox, "Check1", 240, 5700, 4800, 315);
    Restart->setCaption("Restart Tavolin when done");
    Restart->setValue(1);
    Go = &add(ui::Kind::CommandButton, "Command1", 240, 6120, 4695, 495);
    Go->setCaption("Continue");
    Go->setEnabled(false);
    Leave = &add(ui::Kind::CommandButton, "Command2", 5160, 6120, 4080, 495);
    Leave->setCaption("Cancel");
    for (ui::Control* c : {Replace, Restart}) c->setBackColor(kFormBackground);
    if (kind.files == UpdaterFiles::Tours) AddTourPage();

    onLoad = [this] { FormLoad(); };
    onResize = [this] { WindowStateChanged(); };
    Go->onClick = [this] { GoClicked(); };
    Leave->onClick = [this] { End(); };
    // The title bar's close is the same wish as Cancel: a window that only
    // hid would leave the download running in a program nobody can reach.
    onUnload = [this] { End(); };
  }

 private:
  // The suite's updater goes Checking, Listed, Downloading, Downloaded; the tour updater takes
  // ChoosingTours and TourFiles in place of Listed. Stop leads to Done from wherever it is called,
  // and no step leads out of Done.
  enum class Step { Checking, Listed, ChoosingTours, TourFiles, Downloading, Downloaded, Done };

  // The tour updater's page between the check and the download, over the
  // file list: the user strikes tours off the newer ones, then sees every
  // file the chosen ones bring.
  void AddTourPage() {
    TourPage = &add(ui::Kind::Frame, "Frame4", 240, 1560, 9000, 3615);
    TourPage->setCaption(kTourPageCaption);
    TourPage->setBackColor(kFormBackground);
    TourPage->setVisible(false);
    TourList = &add(ui::Kind::ListBox, "Tours", 120, 300, 8760, 2700, TourPage);
    ChooseTours = &add(ui::Kind::CommandButton, "Command8", 120, 3120, 1935, 375, TourPage);
    ChooseTours->setCaption("Continue");
    // It lies exactly over ChooseTours, so at most one of the two may be visible: ListTourFiles
    // hides the first and shows this one.
    ToDownload = &add(ui::Kind::CommandButton, "Command10", 120, 3120, 1935, 375, TourPage);
    ToDownload->setCaption("Continue");
    ToDownload->setVisible(false);
    TourList->onDblClick = [this] { StrikeTourOff(); };
    ChooseTours->onClick = [this] { ListTourFiles(); };
    ToDownload->onClick = [this] { LeaveTourPage(); };
  }

  void FormLoad() {
    ApplyStandardFontToForm(*this);
    // The table's brackets line up only in a fixed-pitch font.
    ApplyListFont(*Files);
    if (TourList) ApplyListFont(*TourList);
    StyleTitleLabel(*this, *Title);
    // main_ is taken from the session after this call. It has to be set before PlaceWindow, which
    // looks for the TEMP folder below it.
    ReadMainFolder();
    main_ = S().MainFolder;
    PlaceWindow();
    // Measured after the fonts are set and before the window is maximized: WindowStateChanged
    // works from these values alone, and with design_ still empty it would scale nothing.
    for (ui::Control* c : controls()) {
      design_.push_back({c, c->top(), c->left(), c->height(), c->width(), c->hasFont() ? c->fontSize() : 0});
    }
    if (fullSize_) setWindowState(2);
    // The work starts once the window shows, from the event loop.
    ui::Post([this] { Check(); });
  }

  // Where the main program's window stood, from the files it left in TEMP.
  void PlaceWindow() {
    const std::string temp = InFolder(main_, "TEMP");
    const auto items = ReadListItems(InFolder(temp, kTopLeftFile));
    // The file holds the top first and the left second, while move takes the left first. Both must
    // be whole numbers or neither is used: with "300" and "abc" the window opens at 0, 0, not at
    // half a position.
    const auto top = items.size() >= 2 ? WholeNumberItem(items[0]) : std::nullopt;
    const auto left = items.size() >= 2 ? WholeNumberItem(items[1]) : std::nullopt;
    savedTop_ = top && left ? *top : 0;
    savedLeft_ = top && left ? *left : 0;
    move(savedLeft_, savedTop_, kDesignWidth, kDesignHeight);
    const auto full = ReadFullSizeFile(InFolder(temp, kUpdaterFullSizeFile));
    fullSize_ = full && *full == 1;
  }

  // Maximized, every control grows with the window; restored, the design
  // layout and the opening place come back. Always from the design values,
  // so that no rounding accumulates.
  void WindowStateChanged() {
    const int state = windowState();
    // The maximized window gets its size after the change of state is told,
    // so every resize while maximized scales again.
    if (state == 1 || (state == 0 && lastState_ == 0)) return;
    // Noted before anything is moved: should the move at the end raise a resize of its own, that
    // one finds both states 0 and returns above instead of starting over. The same test lets the
    // user resize a restored window without its snapping back.
    lastState_ = state;
    // A window maximized to 19200 by 10800 gives w = 2 and h = 1.5: a control at left 240 goes to
    // 480, one at top 600 to 900. Fonts take the smaller factor, so a size of 8 becomes 12 and the
    // text does not outgrow its control in either direction.
    const double h = state == 2 ? height() / kDesignHeight : 1, w = state == 2 ? width() / kDesignWidth : 1;
    const double f = std::min(h, w);
    for (const DesignPlace& p : design_) {
      p.control->move(p.left * w, p.top * h, p.width * w, p.height * h);
      if (p.fontSize > 0) p.control->setFontSize(p.fontSize * f);
    }
    if (state == 0) move(savedLeft_, savedTop_, kDesignWidth, kDesignHeight);
  }

  void Say(const std::string& text) { Status->setCaption(text); }

  // The last stage of each run, good or bad. Go is disabled and GoClicked has no case for Done, so
  // nothing more can be started; the other button only changes its caption and still calls End,
  // which deletes the download folder.
  void Stop(const std::string& text) {
    Say(text);
    Go->setEnabled(false);
    Leave->setCaption("Done");
    step_ = Step::Done;
  }

  void Check() {
    // Asked before anything else, because the very next call may already change the main folder.
    // That call in turn must precede the comparison in ListArrived, or a half finished
    // installation would be compared with the web.
    if (!MainFolderWritable(main_)) return Stop(kPackageManagerMessage);
    FinishInterruptedInstallation(main_);
    RemoveStaleDownloadFolders();
    const std::string home = HomeAddress();
    if (!ui::IsHttpsAddress(home)) {
      return Stop("The Tavolin home address " + home +
                  " is not an https address. Updates are fetched over https only; nothing was changed.");
    }
    std::string key;
    if (!ReadRegularFile(InFolder(main_, kUpdateKeyFile), key, 1u << 16)) {
      return Stop(std::string("The update key ") + kUpdateKeyFile +
                  " is missing from the Tavolin folder, so no download can be checked. Please reinstall Tavolin.");
    }
    // Kept as a member, not a local: the object holds the folder's lock, and the files fetched
    // into it are needed until Copy has installed them.
    downloads_ = std::make_unique<PrivateDownloadFolder>();
    if (downloads_->path().empty()) {
      return Stop(
          "No folder for downloads could be created in the system's temporary folder, so nothing can be "
          "checked.");
    }
    listFile_ = kind_.files == UpdaterFiles::Suite ? kSuiteUpdateList : kToursUpdateList;
    std::string record;
    // Without a readable record installed_ stays empty. ListArrived then cannot take the web's
    // release for the installed one, and Copy writes a record whatever the release's number.
    if (ReadRegularFile(InFolder(main_, kind_.releaseFile), record, 1u << 10)) installed_ = ReadReleaseRecord(record);
    UpdateSource source;
    source.base = home + kind_.webFolder;
    source.publicKeyPem = key;
    source.downloadFolder = downloads_->path();
    source.installed = installed_;
    download_ = std::make_unique<UpdateDownload>(source);
    Say("Looking for newer files on the web...");
    setMousePointer(11);
    download_->FetchList(listFile_, [this](bool ok) { ListArrived(ok); });
  }

  void ListArrived(bool ok) {
    setMousePointer(0);
    if (!ok) return Stop(download_->status());
    std::string text;
    const std::string listPath = download_->DownloadedPath(listFile_);
    ReadRegularFile(listPath, text, kSessionFileLimit);
    std::vector<FolderFile> files;
    std::vector<std::string> folders;
    ListMainFolder(main_, files, folders);
    const std::string corrupt = "The downloaded file " + listPath +
                                " is corrupt, although it carries the suite's signature: the update on the web "
                                "cannot be used, and nothing was changed. Please try again later.";
    if (kind_.files == UpdaterFiles::Suite) {
      const auto list = ReadSuiteUpdateList(text);
      if (!list) return Stop(corrupt);
      candidates_ = CompareSuiteList(*list, files);
    } else {
      const auto list = ReadTourUpdateList(text);
      if (!list) return Stop(corrupt);
      tours_ = *list;
      std::vector<FolderFile> pages;
      // The tour comparison gets only the pages: IsTextName lets TXT and HTM through and the
      // second test keeps HTM, so "ALPS.htm" stays and "ALPS.TXT" goes. The tours' folders are
      // passed by name beside them.
      std::copy_if(files.begin(), files.end(), std::back_inserter(pages), [](const FolderFile& f) {
        return IsTextName(f.name, false) && UpperCase(f.name).ends_with(".HTM");
      });
      candidates_ = CompareTourList(tours_, pages, folders);
    }
    // The release installed, served again, is no newer one: it only brings
    // back what is missing, and what the user changed when he asks for it.
    const auto web = download_->release();
    const bool same = installed_ && web && web->sequence == installed_->sequence;
    if (same) std::erase_if(candidates_, [](const UpdateCandidate& c) { return c.present && !c.changedByUser; });
    if (candidates_.empty() && same) {
      return Stop(std::string(kind_.upToDate) + " The update on the web is " + ReleaseText(*web) +
                  ", the release installed.");
    }
    if (candidates_.empty()) return Stop(kind_.upToDate);
    const bool changed = std::any_of(candidates_.begin(), candidates_.end(), [](auto& c) { return c.changedByUser; });
    // True as well when no file was changed, but then the box stays hidden and its caption does
    // not matter. One changed file of another name is enough for the general wording: TAVOLIN.DB1
    // with README.TXT gives false.
    const bool databases = std::all_of(candidates_.begin(), candidates_.end(), [](const UpdateCandidate& c) {
      return !c.changedByUser || UpperCase(c.name).starts_with("TAVOLIN.DB");
    });
    Replace->setCaption(databases ? "Replace the database files that you changed (TAVOLIN.DB1, TAVOLIN.DB2)"
                                  : "Replace your files that are dated after the ones on the web");
    Replace->setVisible(changed);
    // The tour updater leaves here with Go still disabled; FilesArrived enables it after the
    // download. The Replace box is set up above this line because both kinds use it.
    if (TourPage) return ShowTourPage();
    Files->clear();
    Files->addItems(UpdateTableLines(candidates_));
    Say(Heading("These files") +
        (!changed    ? ""
         : databases ? " You changed a database file after its release: it is replaced only when you tick the box "
                       "below."
                     : " Some of yours are dated after the ones on the web: they are replaced only when you tick the "
                       "box below."));
    Go->setEnabled(true);
    step_ = Step::Listed;
  }

  // What the offered files are on the web: newer than the user's or
  // missing, unless some of the user's are dated after them (an older
  // release's files under a newer release, or a file the user changed).
  std::string Heading(const std::string& these) const {
    const bool changed = std::any_of(candidates_.begin(), candidates_.end(), [](auto& c) { return c.changedByUser; });
    if (!changed) return these + " on the web are newer than yours or missing.";
    const bool missing = std::any_of(candidates_.begin(), candidates_.end(), [](auto& c) { return !c.present; });
    return these + " on the web differ from yours" + (missing ? " or are missing." : ".");
  }

  void ShowTourPage() {
    TourList->clear();
    TourList->addItems(UpdateTableLines(candidates_));
    Files->setVisible(false);
    Go->setVisible(false);
    TourPage->setVisible(true);
    ChooseTours->setDefault(true);
    Say(Heading("These guided tours") + " Double click a tour to leave it out.");
    step_ = Step::ChoosingTours;
  }

  void StrikeTourOff() {
    const int i = TourList->listIndex();
    if (step_ != Step::ChoosingTours || i < 0 || i >= static_cast<int>(candidates_.size())) return;
    // The row number serves for the list box and for candidates_ alike, so both must lose the same
    // entry; otherwise the next double click would strike off another tour than the one shown.
    TourList->removeItem(i);
    candidates_.erase(candidates_.begin() + i);
    if (!candidates_.empty()) return;
    TourPage->setCaption(std::string(kTourPageCaption) + ": NOTING TO DO!");
    // With no tour left there is nothing to continue with, and Cancel takes the focus. The step
    // stays ChoosingTours, but a further double click fails the range test above, as candidates_
    // is empty.
    ChooseTours->setVisible(false);
    Leave->setFocus();
  }

  // From here on a double click strikes nothing off.
  void ListTourFiles() {
    step_ = Step::TourFiles;
    // Must come before DownloadNames, so that the page shows the files that will really be
    // fetched. It also locks the Replace box, so the second call, in Download, finds the same tick
    // and removes nothing more.
    LeaveOutUnasked();
    TourList->clear();
    TourList->addItems(DownloadNames());
    TourPage->setCaption("Download these guided tours files");
    ChooseTours->setVisible(false);
    ToDownload->setVisible(true);
    ToDownload->setDefault(true);
    ToDownload->setFocus();
  }

  void LeaveTourPage() {
    TourPage->setVisible(false);
    Files->setVisible(true);
    Go->setVisible(true);
    Download();
  }

  // Each chosen file, a tour's page followed by the files of its folder.
  std::vector<std::string> DownloadNames() const {
    std::vector<std::string> names;
    for (const auto& c : candidates_) {
      names.push_back(c.name);
      // A page A.HTM with the files A\1.BMP and A\2.BMP gives three names. In the suite's updater
      // tours_ is empty, TourOf finds nothing, and each candidate gives just its own name.
      if (const TourRecord* t = TourOf(c.name)) names.insert(names.end(), t->files.begin(), t->files.end());
    }
    return names;
  }

  // One button does two jobs, told apart by step_ and not by its caption; in any other step a
  // click does nothing.
  void GoClicked() {
    if (step_ == Step::Listed) return Download();
    if (step_ == Step::Downloaded) return Copy();
  }

  // A file of the user's dated after the one on the web goes only when the
  // user says so.
  void LeaveOutUnasked() {
    if (Replace->value() != 1) {
      std::erase_if(candidates_, [](const UpdateCandidate& c) { return c.changedByUser; });
    }
    Replace->setEnabled(false);
  }

  void Download() {
    LeaveOutUnasked();
    std::vector<std::string> text, bytes;
    const bool tours = kind_.files == UpdaterFiles::Tours;
    for (const auto& name : DownloadNames()) (IsTextName(name, tours) ? text : bytes).push_back(name);
    Go->setEnabled(false);
    Replace->setEnabled(false);
    // Set before FetchFiles is called: if the end were told at once, FilesArrived would set
    // Downloaded or Done, and a later assignment here would overwrite it.
    step_ = Step::Downloading;
    Say("Downloading...");
    download_->FetchFiles(
        text, bytes,
        [this](const std::vector<std::string>& lines) {
          // The lines given replace the list rather than add to it. Selecting the last row keeps
          // the latest line in view.
          Files->clear();
          Files->addItems(lines);
          Files->setListIndex(Files->listCount() - 1);
        },
        [this](bool ok) { FilesArrived(ok); });
  }

  void FilesArrived(bool ok) {
    // Happens when each candidate was a file the user changed and the box was left unticked:
    // LeaveOutUnasked then emptied the list. It is asked before ok, because the outcome of
    // fetching no files tells the user nothing.
    if (candidates_.empty()) return Stop("Nothing to do!");
    // The first file that failed says why, and whether trying again helps.
    if (!ok) return Stop(download_->status());
    Say("Every file has been downloaded and checked.");
    Go->setCaption("Copy these files to the Tavolin Folder");
    Go->setEnabled(true);
    step_ = Step::Downloaded;
  }

  // Compares the page's name exactly, case included, unlike the other name tests here. The pointer
  // leads into tours_, which is filled in ListArrived and not changed afterwards; a change to
  // tours_ would leave it dangling.
  const TourRecord* TourOf(const std::string& page) const {
    auto it = std::find_if(tours_.begin(), tours_.end(), [&](const TourRecord& t) { return t.page == page; });
    return it == tours_.end() ? nullptr : &*it;
  }

  void Copy() {
    Go->setEnabled(false);
    std::string error;
    std::vector<StagedFile> files;
    bool ok = true;
    for (const auto& c : candidates_) {
      // A tour's pictures go in its own folder, in the same commit as the
      // page that shows them.
      if (const TourRecord* t = TourOf(c.name)) {
        const std::string folder = TourFilesFolder(t->page);
        for (const auto& f : t->files) {
          const auto parts = GuardedRelativeName(f);
          // The picture must lie exactly one level down, in the tour's own folder. For a folder
          // ALPS, "alps\PEAK.BMP" passes, while "PEAK.BMP" has one part too few and
          // "ROME\PEAK.BMP" the wrong folder.
          if (!parts || parts->size() != 2 || UpperCase((*parts)[0]) != UpperCase(folder)) {
            // The break leaves only the inner loop, and files goes on filling, but ok is not set
            // to true again: the record is not written and InstallTogether is not reached, so one
            // bad name stops the whole installation.
            ok = false;
            error = "The list names " + f;
            error += " outside the folder " + folder;
            break;
          }
          files.push_back({download_->DownloadedPath(f), f, c.listed});
        }
      }
      files.push_back({download_->DownloadedPath(c.name), c.name, c.listed});
    }
    // The release goes in with its files, so that the record never names a
    // release the folder does not hold.
    const auto release = download_->release();
    const std::string record = InFolder(downloads_->path(), kind_.releaseFile);
    // The record is written only when the number rises: from 7 to 8 it is, while release 7 served
    // again brings back files and leaves the record alone. It is written in the download folder
    // first and then staged like any other file, dated with the release's day.
    if (ok && release && (!installed_ || release->sequence > installed_->sequence)) {
      ok = ReplaceFileContents(record, ReleaseRecordText(*release), {}, &error);
      files.push_back({record, kind_.releaseFile, release->day});
    }
    ok = ok && InstallTogether(main_, files, error);
    if (!ok) return Stop("The files could not be copied to the Tavolin folder, which is as it was: " + error);
    Stop("The files have been copied to the Tavolin folder.");
  }

  // The download is cancelled before its folder is deleted, since that is where its files go. Both
  // pointers are still null when the window is closed before Check has made them. Tavolin is
  // started again after a cancelled update too, if the box is ticked.
  void End() {
    if (download_) download_->Cancel();
    if (downloads_) downloads_->Remove();
    if (Restart->value() == 1) ui::StartProgram(InFolder(main_, kMainProgram), {});
    ui::ExitProgram(0);
  }

  const UpdaterKind kind_;
  static constexpr const char* kTourPageCaption = "Double click to remove guided tours from the list";
  ui::Control *Title, *Status, *Files, *Replace, *Restart, *Go, *Leave;
  // Null in the suite's updater, which never calls AddTourPage; FormLoad and ListArrived test them
  // to tell the two kinds apart.
  ui::Control *TourPage = nullptr, *TourList = nullptr, *ChooseTours = nullptr, *ToDownload = nullptr;
  std::vector<DesignPlace> design_;
  std::string main_, listFile_;
  // Declared before download_, so that it is destroyed after it: the folder's lock outlasts the
  // object that downloads into the folder.
  std::unique_ptr<PrivateDownloadFolder> downloads_;
  std::optional<UpdateRelease> installed_;
  std::unique_ptr<UpdateDownload> download_;
  std::vector<UpdateCandidate> candidates_;
  std::vector<TourRecord> tours_;
  Step step_ = Step::Checking;
  double savedLeft_ = 0, savedTop_ = 0;
  bool fullSize_ = false;
  int lastState_ = 0;
};

}  // namespace

// The kind is captured by copy and copied again into the form, so neither depends on the caller's
// object. Loading comes before showing, so that the window appears in its saved place; the Check
// posted by the load waits for the event loop started last.
int RunUpdater(int argc, char** argv, const UpdaterKind& kind) {
  ui::InitApp(argc, argv);
  ui::RegisterForm("TLXUPGRADEFORM", [kind] { return std::make_unique<UpdaterForm>(kind); });
  ui::Form* form = ui::FormByName("TLXUPGRADEFORM");
  ui::SetFrameWindow(form);
  form->load();
  form->show();
  return ui::RunEventLoop();
}

}  // namespace tav::update
