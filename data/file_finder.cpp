#include "data/file_finder.h"

#include <sys/stat.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <set>

#include "common/browser.h"
#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/session.h"
#include "data/folder_lists.h"
#include "files/list_file.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/ui.h"
#include "text/core/numtext.h"

namespace tav {

namespace fs = std::filesystem;
using ui::Control;
using ui::Kind;

FileFinderSettings& FileFinder() {
  static FileFinderSettings s;
  return s;
}

std::string NormalizePatternText(const std::string& text) {
  std::string t(TrimBlanks(text));
  for (size_t p; (p = t.find("\r\n")) != std::string::npos;) t.replace(p, 2, ";");
  for (size_t p; (p = t.find('\n')) != std::string::npos;) t.replace(p, 1, ";");
  while (!t.empty() && t.front() == ';') t.erase(t.begin());
  while (!t.empty() && t.back() == ';') t.pop_back();
  return t.empty() ? "*.*" : t;
}

int FoundNamesRepeat(const std::vector<std::string>& paths) {
  std::set<std::string> names;
  for (const auto& p : paths) {
    const size_t slash = p.find_last_of('/');
    if (!names.insert(slash == std::string::npos ? p : p.substr(slash + 1)).second) return 1;
  }
  return 0;
}

bool IsSystemTree(const std::string& folder) {
  for (const char* tree : {"/proc", "/sys", "/dev"})
    if (folder == tree) return true;
  return false;
}

namespace {

constexpr int kMaxListEntries = 32767;

class FindFile : public ui::Form {
 public:
  FindFile() : Form("FindFile") {
    move(0, 0, 9480, 6420);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 255);
    Label0->setCaption(" Find a CSV file");
    FrameOptions = &add(Kind::Frame, "FrameOptions", 120, 480, 4335, 1095);
    FrameOptions->setCaption("Search options");
    Option1 = &add(Kind::OptionButton, "Option1", 120, 240, 2055, 255, FrameOptions);
    Option1->setCaption("Manual");
    Option2 = &add(Kind::OptionButton, "Option2", 120, 480, 4095, 255, FrameOptions);
    Option2->setCaption("Search in the home folder or volume chosen");
    Option3 = &add(Kind::OptionButton, "Option3", 120, 720, 4095, 255, FrameOptions);
    Option3->setCaption("Search all of this computer");
    FramePattern = &add(Kind::Frame, "FramePattern", 4560, 480, 4575, 1095);
    FramePattern->setCaption("Enter file pattern(s)");
    Text1 = &add(Kind::TextBox, "Text1", 120, 360, 4095, 375, FramePattern);
    FrameDrive = &add(Kind::Frame, "FrameDrive", 120, 1680, 4335, 855);
    FrameDrive->setCaption("Choose the home folder or a volume");
    Drive1 = &add(Kind::DriveListBox, "Drive1", 120, 360, 4095, 420, FrameDrive);
    FrameFolder = &add(Kind::Frame, "FrameFolder", 4560, 1680, 4575, 2175);
    FrameFolder->setCaption("Choose folder/directory");
    Dir1 = &add(Kind::DirListBox, "Dir1", 120, 360, 4335, 1710, FrameFolder);
    FrameFile = &add(Kind::Frame, "FrameFile", 120, 2640, 4335, 1215);
    FrameFile->setCaption("Files in folder");
    File1 = &add(Kind::FileListBox, "File1", 120, 240, 4095, 810, FrameFile);
    FrameFound = &add(Kind::Frame, "FrameFound", 120, 3960, 9000, 1815);
    FrameFound->setCaption("Files found");
    List1 = &add(Kind::ListBox, "List1", 120, 240, 8800, 900, FrameFound);
    List1->setSorted(true);
    Check1 = &add(Kind::CheckBox, "Check1", 120, 1200, 7215, 255, FrameFound);
    Check1->setCaption("Double click to view the file in a text editor");
    Check2 = &add(Kind::CheckBox, "Check2", 120, 1440, 7095, 255, FrameFound);
    Check2->setCaption("Double click to choose file and continue");
    Cancel = &add(Kind::CommandButton, "Cancel", 120, 5880, 1935, 375);
    Cancel->setCaption("Cancel");
    OK = &add(Kind::CommandButton, "OK", 7080, 5880, 2055, 375);
    OK->setCaption("Search");
    List2 = &add(Kind::ListBox, "List2", 120, 6360, 7455, 420);
    for (Control* c : {Check1, Check2}) {
      c->setFontName("Arial");
      c->setFontSize(9);
    }

    drives_ = std::make_unique<DriveList>(*Drive1);
    folders_ = std::make_unique<FolderList>(*Dir1);
    drives_->onChange = [this] { DriveChanged(); };
    folders_->onChange = [this] {
      CollectFolderFiles();
      ui::DoEvents();
    };
    Text1->onChange = [this] {
      OK->setEnabled(true);
      OK->setDefault(false);
    };
    OK->onClick = [this] { RunFileSearch(); };
    Option2->onClick = Option3->onClick = [this] {
      if (Option1->value() == 0) {
        FrameFolder->setEnabled(false);
        FrameDrive->setEnabled(false);
      }
    };
    Check1->onClick = [this] { Check2->setValue(1 - Check1->value()); };
    Check2->onClick = [this] { Check1->setValue(1 - Check2->value()); };
    List1->onDblClick = [this] { Chosen(); };
    Cancel->onClick = [this] {
      if (searching_)
        stop_ = true;  // a running search is stopped, not the program
      else
        EndModule();
    };
    onLoad = [this] { Load(); };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
  }

 private:
  void Load() {
    ApplyStandardFontToForm(*this);
    FileFinderSettings& s = FileFinder();
    if (!TrimBlanks(s.title).empty()) Label0->setCaption(" " + std::string(TrimBlanks(s.title)));
    if (s.viewMode != 1) {
      Check1->setVisible(false);
      Check2->setVisible(false);
      List1->setHeight(Check2->top() + Check2->height() - List1->top());
      FrameFound->setCaption("Double click a file to continue");
    }
    Text1->setText("");
    OK->setEnabled(false);
    Check2->setValue(1);
    Check1->setValue(0);
    ShowFirstDrive();
    for (Control* c :
         {FrameFile, File1, Dir1, Drive1, FrameFolder, List1, FrameDrive, FrameOptions, FrameFound, Check1, Check2})
      c->setEnabled(false);
    List2->setVisible(false);
    OK->setCaption("Pattern OK");
    List1->clear();
    Option1->setValue(1);
    const std::string pattern(TrimBlanks(s.pattern));
    pattern_ = pattern;
    if (pattern.empty()) {
      Text1->setFocus();
      return;
    }
    Text1->setText(pattern);
    AcceptPattern();
    if (pattern == "*.*" && OK->caption() == "Search") RunFileSearch();
  }

  // The lists stand at the first writable volume, with no file listed.
  void ShowFirstDrive() {
    const std::string drive = FirstWritableDrive();
    drives_->Fill(drive);
    showFiles_ = false;
    folders_->SetPath(drive);
    showFiles_ = true;
    File1->clear();
  }

  void ReadPatternText() {
    pattern_ = NormalizePatternText(Text1->text());
    Text1->setText(pattern_);
  }

  void AcceptPattern() {
    ReadPatternText();
    CollectFolderFiles();
    if (List1->listCount() > 0) {
      FrameFound->setEnabled(true);
      List1->setEnabled(true);
    }
    FramePattern->setCaption("File pattern(s)");
    FramePattern->setEnabled(false);
    if (pattern_ != "*.*") {
      for (Control* c : {FrameOptions, Option1, Option2, Option3}) c->setEnabled(true);
      Text1->setEnabled(false);
      OK->setCaption("Option OK");
    } else {
      Option1->setValue(1);
      for (Control* c : {Option1, Option2, Option3}) c->setEnabled(false);
      OK->setCaption("Search");
    }
  }

  void RunFileSearch() {
    if (OK->caption() == "Pattern OK") {
      AcceptPattern();
      return;
    }
    if (OK->caption() == "Option OK") {
      for (Control* c : {FrameOptions, Option1, Option2, Option3}) c->setEnabled(false);
      OK->setCaption("Search");
    }
    FrameFound->setEnabled(true);
    List1->setEnabled(true);
    if (Option1->value() == 1) {
      for (Control* c : {FrameFile, File1, FrameFolder, Dir1, FrameDrive, Drive1}) c->setEnabled(true);
      OK->setVisible(false);
      return;
    }
    OK->setVisible(false);
    std::vector<std::string> roots;
    if (Option2->value() == 1)
      roots.push_back(drives_->drive());
    else
      roots = drives_->drives();
    Search(roots);
    ShowFirstDrive();
  }

  // Breadth-first over every readable folder below the roots. Each folder is
  // entered once however many links lead to it, so a link that points back
  // up the tree ends. The window stays live, and Cancel stops the search.
  void Search(const std::vector<std::string>& roots) {
    searching_ = true;
    stop_ = false;
    for (Control* c : {FrameOptions, FramePattern, FrameDrive, FrameFolder, FrameFile, FrameFound})
      c->setEnabled(false);
    const std::string cancelCaption = Cancel->caption();
    Cancel->setCaption("Stop search");
    ui::SetScreenMousePointer(11);
    std::set<std::pair<dev_t, ino_t>> seen;
    double lastEvents = ui::SecondsSinceMidnight();
    auto live = [&] {
      const double now = ui::SecondsSinceMidnight();
      if (now - lastEvents >= 0.03 || now < lastEvents) {
        ui::DoEvents();
        lastEvents = ui::SecondsSinceMidnight();
      }
    };
    for (const std::string& root : roots) {
      std::deque<std::string> queue{root};
      while (!queue.empty() && !stop_ && !full_) {
        const std::string folder = queue.front();
        queue.pop_front();
        struct stat st {};
        if (IsSystemTree(folder) || ::stat(folder.c_str(), &st) != 0 || !seen.insert({st.st_dev, st.st_ino}).second)
          continue;
        AddMatches(folder);
        std::error_code ec;
        std::vector<std::string> subs;
        for (auto it = fs::directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::directory_iterator(); it.increment(ec)) {
          std::error_code e2;
          if (it->is_directory(e2)) subs.push_back(it->path().string());
        }
        std::sort(subs.begin(), subs.end());
        queue.insert(queue.end(), subs.begin(), subs.end());
        live();
      }
    }
    ui::SetScreenMousePointer(0);
    Cancel->setCaption(cancelCaption);
    for (Control* c : {FrameFound, List1}) c->setEnabled(true);
    searching_ = false;
  }

  void AddMatches(const std::string& folder) {
    for (const auto& name : MatchingFiles(folder, pattern_)) {
      const std::string path = ui::JoinPath(folder, name);
      if (!found_.insert(path).second) continue;
      if (List1->listCount() >= kMaxListEntries) {
        full_ = true;  // the list holds no more; the search ends with what it found
        return;
      }
      List1->addItem(path);
      Check1->setEnabled(true);
      Check2->setEnabled(true);
      List1->setListIndex(0);
    }
  }

  void CollectFolderFiles() {
    if (!showFiles_) return;
    File1->clear();
    for (const auto& name : MatchingFiles(folders_->path(), pattern_)) File1->addItem(name);
    if (Option1->value() == 1 && pattern_ == "*.*") {
      List1->clear();
      found_.clear();
    }
    AddMatches(folders_->path());
  }

  void DriveChanged() {
    const std::string drive = drives_->drive();
    // The finder only reads: a volume that can be listed will do, writable or not.
    std::error_code ec;
    fs::directory_iterator probe(drive, ec);
    if (ec || !folders_->SetPath(drive)) {
      ShowMessage("The folder " + drive + " cannot be read!", 0, "Oops!");
      drives_->Select(DriveOf(folders_->path()));
    }
  }

  void Chosen() {
    const int i = List1->listIndex();
    if (i < 0) return;
    const std::string entry = List1->list(i);
    FileFinderSettings& s = FileFinder();
    if (s.viewMode == 1 && Check1->value() == 1) {
      // Without an editor the file is still listed, and the frame stays.
      ShowInTextEditor(entry, MinimizedWhileShown());
      return;
    }
    s.answer = entry;
    if (!s.answerFile.empty()) WriteLines(s.answerFile, {Quoted(entry)});
    ShowFormByName(s.nextForm);
  }

  Control *Label0, *FrameOptions, *Option1, *Option2, *Option3, *FramePattern, *Text1, *FrameDrive, *Drive1,
      *FrameFolder, *Dir1, *FrameFile, *File1, *FrameFound, *List1, *Check1, *Check2, *Cancel, *OK, *List2;
  std::unique_ptr<DriveList> drives_;
  std::unique_ptr<FolderList> folders_;
  std::string pattern_;
  std::set<std::string> found_;
  bool showFiles_ = true;
  bool searching_ = false;
  bool stop_ = false;
  bool full_ = false;
};

}  // namespace

void RegisterFileFinderForm() {
  ui::RegisterForm("FindFile", [] { return std::make_unique<FindFile>(); });
}

}  // namespace tav
