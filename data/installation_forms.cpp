// The forms of the installation road: AboutStartFolder, StartupDir,
// DCurrent and DMergeO.
#include <filesystem>
#include <memory>

#include "common/dataset_files.h"
#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/read_failure.h"
#include "common/session.h"
#include "data/dataset_description.h"
#include "data/dataset_merge.h"
#include "data/file_finder.h"
#include "data/folder_history.h"
#include "data/folder_lists.h"
#include "data/installation.h"
#include "files/file_replace.h"
#include "files/list_file.h"
#include "files/write_failure.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/text_lines.h"

namespace tav {

namespace fs = std::filesystem;
using ui::Control;
using ui::Kind;

namespace {

// The error code is dropped, so a folder that cannot be entered raises no exception and the
// current folder stays as it was. CurrentDataSetExists, MakeDataFolder and InstallStagedDataSet
// find TAVOLIN.DAT relative to the current folder, so this call decides where they look.
void EnterFolder(const std::string& folder) {
  std::error_code ec;
  fs::current_path(folder, ec);
}

// The argument is a copy, so the caller's string is untouched. "/data" becomes "/data/", "/data/"
// stays as it is, and an empty string becomes "/".
std::string WithSeparator(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// ---------------------------------------------------------------------------

class AboutStartFolder : public ui::Form {
 public:
  AboutStartFolder() : Form("AboutStartFolder") {
    move(0, 0, 9450, 6390);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 375);
    Label0->setCaption(" About the start up folder TAVOLIN.DAT");
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9000, 4695);
    Text1->setMultiLine(true);
    Text1->setScrollBars(2);
    Text1->setLocked(true);
    Command1 = &add(Kind::CommandButton, "Command1", 120, 5400, 1695, 375);
    Command1->setCaption("Cancel");
    Command2 = &add(Kind::CommandButton, "Command2", 7440, 5400, 1695, 375);
    Command2->setCaption("Continue");
    Command1->onClick = [] { CancelInstallation(); };
    Command2->onClick = [] { ShowFormByName("StartupDir"); };
    // The start-up folder has to be entered before the text is built: Explanation asks
    // CurrentDataSetExists, which looks in the current folder. The text is made on load, not in
    // the constructor, so that it shows the session's folders as they are then.
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      EnterStartFolder();
      Text1->setText(Explanation());
    };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
  }

 private:
  static std::string Explanation() {
    const std::string p = std::string(kCrLf) + kCrLf;
    std::string t =
        "Tavolin creates a sub-folder TAVOLIN.DAT in the folder where it has been started up. This sub-folder "
        "contains the data files INPUT1.RAN and INPUT2.RAN, the CSV file INPUT.CSV which also contains the data, "
        "the output text file OUTPUT.TXT, graphical output files (*.BMP) and auxiliary files (*.TMP). " +
        p +
        "If you start up Tavolin in a folder that already contains a sub-folder TAVOLIN.DAT, you will be prompted "
        "to confirm that you want to overwrite the existing data files, or to merge them if they are of the same "
        "type. The output file OUTPUT.TXT will not be overwritten: the new output will be appended to OUTPUT.TXT. "
        "Also the graphical files (*.BMP), if they exist, will not be automatically removed. To remove the old "
        "output file and graphics, click 'Menu -> INPUT' in the Tavolin main module before you do anything else. " +
        p +
        "If you start up Tavolin in a folder without a sub-folder TAVOLIN.DAT, Tavolin will create this sub-folder, "
        "and the files INPUT1.RAN and INPUT2.RAN, which have been created and temporarily stored in folder " +
        S().WorkFolder +
        " will be copied to the new sub-folder TAVOLIN.DAT, and you can begin a new Tavolin session. " + p;
    t += "The current start up folder is: " + S().StartFolder + ", which does ";
    // The sentence reads "which does contain" or, with this insertion, "which does not contain".
    // The answer is 1 when both INPUT1.RAN and INPUT2.RAN are found.
    if (CurrentDataSetExists() == 0) t += "not ";
    t += "contain a sub-folder TAVOLIN.DAT.";
    return t;
  }

  Control *Label0, *Text1, *Command1, *Command2;
};

// ---------------------------------------------------------------------------

class StartupDir : public ui::Form {
 public:
  StartupDir() : Form("StartupDir") {
    move(0, 0, 8670, 6435);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 7335, 375);
    Label0->setCaption(" Choose the folder to start Tavolin in");
    Label1 = &add(Kind::Label, "Label1", 120, 600, 6615, 255);
    Label1->setCaption("Double click to choose a volume and a folder");
    // A plain list stands in for the drop-down: it needs a full row's height.
    Drive1 = &add(Kind::DriveListBox, "Drive1", 120, 960, 3375, 420);
    Dir1 = &add(Kind::DirListBox, "Dir1", 120, 1440, 3375, 3915);
    Drive1->setBackColor(kWhite);
    Dir1->setBackColor(kWhite);
    Label3 = &add(Kind::Label, "Label3", 3600, 960, 4935, 3495);
    Label3->setForeColor(kTextRed);
    Label3->setBackColor(kWhite);
    Label3->setBorderStyle(1);
    Label3->setWordWrap(true);
    Label3->setCaption(
        "If the folder in which you start up TAVOLIN does not contain a sub-folder TAVOLIN.DAT, the program will "
        "create it. The (sub-)folder TAVOLIN.DAT serves as a container for the input and output files.\r\n\r\n"
        "Since you have selected a new data file, it is recommended to start up TAVOLIN in a folder without "
        "TAVOLIN.DAT.\r\n\r\nIf you want to merge the new data file with an existing data file of the same type, "
        "select a start-up folder that already contains TAVOLIN.DAT. Tavolin will then compare the two data files "
        "and determine whether they can be merged. If so, you will be prompted to confirm that you want to merge "
        "these data files.");
    Command1 = &add(Kind::CommandButton, "Command1", 3600, 4560, 4935, 372);
    Command1->setCaption("Start  TAVOLIN in current folder");
    Command3 = &add(Kind::CommandButton, "Command3", 3600, 5040, 4935, 372);
    Command3->setCaption("Cancel");
    Frame1 = &add(Kind::Frame, "Frame1", 120, 5520, 8415, 855);
    Frame1->setCaption("Make a new sub-folder in the current folder");
    // The controls made with Frame1 as their last argument are placed relative to the frame: this
    // label has top 360 although the frame itself starts at 5520.
    Label2 = &add(Kind::Label, "Label2", 120, 360, 2175, 255, Frame1);
    Label2->setCaption("Enter the folder name:");
    Text1 = &add(Kind::TextBox, "Text1", 2640, 360, 3135, 375, Frame1);
    Label5 = &add(Kind::Label, "Label5", 5880, 360, 975, 225, Frame1);
    Label5->setCaption("and click ->");
    Label5->setAutoSize(true);
    Command4 = &add(Kind::CommandButton, "Command4", 7440, 240, 735, 375, Frame1);
    Command4->setCaption("OK");

    // DriveList and FolderList work on the two list controls, so they are made after them. The
    // form reads the chosen folder from folders_->path(), not from Dir1.
    drives_ = std::make_unique<DriveList>(*Drive1);
    folders_ = std::make_unique<FolderList>(*Dir1);
    drives_->onChange = [this] { DriveChanged(); };
    // Once the user types a folder name, Enter must make that folder and not install into the one
    // on view. The default therefore moves from Command1 to Command4, and Command1 stays disabled
    // until MakeSubFolder has the new folder on view.
    Text1->onChange = [this] {
      Command1->setDefault(false);
      Command1->setFontUnderline(false);
      Command1->setEnabled(false);
      Command4->setFontUnderline(true);
      Command4->setDefault(true);
    };
    Command4->onClick = [this] { MakeSubFolder(); };
    Command1->onClick = [this] { Install(); };
    Command3->onClick = [] { CancelInstallation(); };
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      setFontName("Arial");
      // Brings the bottom of the folder list level with the bottom of the Cancel button. With the
      // positions set above this is 5040 + 372 - 1440 = 3972 in place of 3915.
      Dir1->setHeight(Command3->top() + Command3->height() - Dir1->top());
      Prepare();
    };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
  }

 private:
  // The folder STARTDIR names, or the fallback when it names none that can
  // be entered; the lists open on that folder itself, which on a deep tree
  // saves the user the walk down from the root.
  void Prepare() {
    Session& s = S();
    const std::string startDir = InFolder(s.WorkFolder, kStartDirFile);
    std::string folder;
    if (FileExists(startDir) == 1) {
      std::error_code ec;
      // The copy is taken before STARTDIR is written again further down, which would lose the
      // earlier contents. The form goes on when the copy fails.
      CopyFileOver(startDir, InFolder(s.WorkFolder, kStartDirCopyFile), ec);
      ReadFirstLine(startDir, folder);
      StripQuotes(folder, 0);
      folder = std::string(TrimBlanks(folder));
    }
    std::error_code ec;
    // An empty name covers both a missing STARTDIR and one without a usable first line. With an
    // error code, is_directory answers false for a missing or unreachable folder instead of
    // throwing, so these cases take the fallback too.
    if (folder.empty() || !fs::is_directory(folder, ec)) {
      folder = s.OwnWorkFolder == 1 ? s.WorkFolder : DefaultStartFolder();
    }
    // The session keeps the folder with a closing separator, while the lists, STARTDIR and
    // EnterFolder get it as read. Code that compares the two forms has to allow for that.
    s.StartFolder = WithSeparator(folder);
    s.StartDrive = DriveOf(folder);
    drives_->Fill(s.StartDrive);
    // The drive list is filled first, then the folder list opens on the folder; when that folder
    // cannot be listed, the list falls back to the start drive.
    if (!folders_->SetPath(folder)) folders_->SetPath(s.StartDrive);
    // A failure here is said where the program leaves: STARTDIR is written
    // again by the installation or its cancel.
    static_cast<void>(WriteStartDirFile(folder));
    EnterFolder(folder);
    Command1->setEnabled(true);
    Command1->setFocus();
  }

  // Follows a new choice in the drive list. Both tests come before EnterFolder, so a drive that is
  // refused changes neither the current folder nor the folder on view, and the drive list is set
  // back to match that folder.
  void DriveChanged() {
    const std::string drive = drives_->drive();
    if (DriveIsWritable(drive) == 0) {
      ShowMessage("The folder " + drive + " cannot be written to!", 0, "Oops!");
      // Back to the drive of the folder on view, so a read-only start-up
      // volume cannot send the form round in circles.
      drives_->Select(DriveOf(folders_->path()));
      return;
    }
    if (!folders_->SetPath(drive)) {
      ShowMessage("The folder " + drive + " cannot be read!", 0, "Error");
      drives_->Select(DriveOf(folders_->path()));
      return;
    }
    EnterFolder(drive);
  }

  // Makes the typed folder below the one on view and moves the list to it, so that Install, which
  // takes folders_->path(), uses the new folder. Blank input just clears the box and returns the
  // focus to it.
  void MakeSubFolder() {
    std::string name(TrimBlanks(Text1->text()));
    if (name.empty()) {
      Text1->setText("");
      Text1->setFocus();
      return;
    }
    // Either separator, as users type both; one folder level only.
    auto isSep = [](char c) { return c == '/' || c == '\\'; };
    while (!name.empty() && isSep(name.front())) name.erase(name.begin());
    while (!name.empty() && isSep(name.back())) name.pop_back();
    // Cuts the name at its first inner separator: "/sub\inner/" has already lost its outer
    // separators and is "sub\inner", which becomes "sub". The search can start at 1 because the
    // loops above leave no separator in front.
    for (size_t i = 1; i < name.size(); ++i)
      if (isSep(name[i])) {
        name.resize(i);
        break;
      }
    const std::string path = ui::JoinPath(folders_->path(), name);
    Text1->setText("");
    // Keeps the installation from going into the parent folder while the new one is not there.
    Command1->setEnabled(false);
    // A name made of separators alone is empty by now. "." and ".." name folders that already
    // exist, which MakeWritableFolder would accept if they can be written, so they are turned down
    // here.
    if (name.empty() || name == "." || name == ".." || !MakeWritableFolder(path)) {
      ShowMessage("Unable to create folder " + path, 0, "New folder");
      return;
    }
    folders_->SetPath(path);
    Command1->setEnabled(true);
  }

  static bool MakeWritableFolder(const std::string& path) {
    std::error_code ec;
    // create_directory returns true when it has made the folder. For a folder that is already
    // there it returns false without an error, so that case goes on to the test below, as a real
    // failure does. It makes one level and no missing parents.
    if (fs::create_directory(path, ec) && !ec) return true;
    // An existing folder serves when it can be written.
    return FolderIsWritable(path);
  }

  // Writes STARTDIR for the folder on view, enters it, and then either installs at once or hands
  // over to DCurrent when a data set is there already. The buttons are disabled first, so that a
  // second click or a Cancel cannot cut in, and the paths that stay on this form enable them
  // again.
  void Install() {
    Command1->setEnabled(false);
    Command3->setEnabled(false);
    refresh();
    setMousePointer(11);
    const std::string folder = folders_->path();
    EnterFolder(folder);
    // The start-up folder is entered as STARTDIR names it: an old STARTDIR
    // left in place would put the data set into the folder it names.
    if (!WriteStartDirFile(folder)) {
      setMousePointer(0);
      ShowMessage("The file " + InFolder(S().WorkFolder, kStartDirFile) + " cannot be written" +
                      WriteFailureSuffix(InFolder(S().WorkFolder, kStartDirFile)) +
                      ", so the data set cannot be installed in " + folder + ".",
                  48, "Installation");
      Command1->setEnabled(true);
      Command3->setEnabled(true);
      return;
    }
    // This must come before the test and the installation below, as both work on TAVOLIN.DAT in
    // the current folder.
    EnterStartFolder();
    if (CurrentDataSetExists() == 1) {
      // STARTDIR goes on naming the chosen folder here, because overwriting or merging will put
      // the data there. Cancel on the later forms puts the first folder back.
      ShowFormByName("DCurrent");
      return;
    }
    const InstallOutcome out = InstallStagedDataSet();
    setMousePointer(0);
    // A message does not mean failure: when just the CSV copy could not be written, ok is true and
    // the message is still set. It is shown before the success test because FinishInstallation
    // does not return.
    if (!out.message.empty()) ShowMessage(out.message, 48, "Installation");
    if (out.ok) FinishInstallation();
    // Nothing installed: the user may choose another folder or cancel.
    // Said where the program leaves, which writes STARTDIR again.
    static_cast<void>(WriteStartDirFile(InitialStartFolder().empty() ? folder : InitialStartFolder()));
    Command1->setEnabled(true);
    Command3->setEnabled(true);
  }

  Control *Label0, *Label1, *Drive1, *Dir1, *Label3, *Command1, *Command3, *Frame1, *Label2, *Text1, *Label5, *Command4;
  std::unique_ptr<DriveList> drives_;
  std::unique_ptr<FolderList> folders_;
};

// ---------------------------------------------------------------------------

class DCurrent : public ui::Form {
 public:
  DCurrent() : Form("DCurrent") {
    move(0, 0, 9480, 6525);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 375);
    Label0->setCaption(" Current data file");
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9000, 4935);
    Text1->setMultiLine(true);
    Text1->setScrollBars(2);
    Text1->setLocked(true);
    Command3 = &add(Kind::CommandButton, "Command3", 120, 5520, 2535, 375);
    Command3->setCaption("Cancel");
    Command1 = &add(Kind::CommandButton, "Command1", 6600, 5520, 2535, 375);
    Command1->setCaption("Overwrite or merge");
    Command1->onClick = [this] { Proceed(); };
    Command3->onClick = [] { CancelInstallation(); };
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      Label0->setCaption(" Current data in folder " + WithSeparator(S().StartFolder) + kDataFolder);
      ShowCurrentDataSet();
    };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
  }

 private:
  // Decides whether a merge can be offered, by setting the two headers side by side. The values
  // themselves are compared later, by CompareDataSets in DMergeO.
  void ShowCurrentDataSet() {
    setMousePointer(11);
    // The staged data set was written by this import: one that cannot be
    // read back ends the program as any other unreadable hand-over does.
    const ReadResult<DataSetHeader> stagedRead = ReadDataSetHeader(StagedValuesFile());
    if (!stagedRead) EndOnReadFailure(stagedRead.failure());
    const DataSetHeader& staged = *stagedRead;
    const ReadResult<DataSetHeader> current = DescribeDataSet(CurrentValuesFile(), CurrentNamesFile(), *this);
    // Damaged files are described as such and can only be overwritten; a
    // comment that cannot be read ends the program.
    if (!current && current.failure().kind == ReadFailure::Kind::Comment) EndOnReadFailure(current.failure());
    setCaption("");
    // The type and the periods per year must agree. With a dataType above 0 the lengths may
    // differ; otherwise n must be equal too. For example, with dataType 0, a current n of 100 and
    // a staged n of 120 leave overwriting as the one choice, while with dataType 1 the same
    // lengths still allow a merge.
    const bool offer = current && current->dataType == staged.dataType &&
                       current->periodsPerYear == staged.periodsPerYear &&
                       (current->dataType > 0 || current->n == staged.n);
    // The caption also serves as the form's state: Proceed compares it with this exact text to
    // choose its road. Change the wording in both places or in neither.
    if (!offer) Command1->setCaption("Overwrite");
    setMousePointer(0);
  }

  // Goes to DMergeO while the caption still offers a merge, and otherwise overwrites the current
  // data set straight away.
  void Proceed() {
    setMousePointer(11);
    Command1->setEnabled(false);
    if (Command1->caption() != "Overwrite") {
      ShowFormByName("DMergeO");
      return;
    }
    // Cancel is hidden and the form disabled while the files are replaced, so the user cannot
    // leave halfway. After a failure they come back, and the user can try again or cancel.
    Command3->setVisible(false);
    setEnabled(false);
    const InstallOutcome out = InstallStagedDataSet();
    setEnabled(true);
    setMousePointer(0);
    if (!out.message.empty()) ShowMessage(out.message, 48, "Installation");
    if (out.ok) FinishInstallation();
    Command3->setVisible(true);
    Command1->setEnabled(true);
  }

  Control *Label0, *Text1, *Command3, *Command1;
};

// ---------------------------------------------------------------------------

class DMergeO : public ui::Form {
 public:
  DMergeO() : Form("DMergeO") {
    move(30, 240, 9480, 6510);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 7095, 375);
    Label0->setCaption(" What to do with the existing data file ?");
    Label1 = &add(Kind::Label, "Label1", 240, 480, 4335, 255);
    Text3 = &add(Kind::TextBox, "Text3", 240, 720, 4335, 2295);
    Label2 = &add(Kind::Label, "Label2", 4800, 480, 4335, 255);
    Text4 = &add(Kind::TextBox, "Text4", 4800, 720, 4335, 2295);
    for (Control* t : {Text3, Text4}) {
      t->setMultiLine(true);
      t->setScrollBars(3);
      t->setLocked(true);
    }
    // The index in lists_ equals the number in the control's name. The loop makes List3 to List6
    // on the left and List13 to List16 on the right, one below the other at 3120, 3360, 3600 and
    // 3840. The left column shows the staged data set, the right one the current data set.
    for (int i = 0; i < 4; ++i) {
      lists_[3 + i] = &add(Kind::ListBox, "List" + std::to_string(3 + i), 240, 3120 + 240 * i, 4335, 255);
      lists_[13 + i] = &add(Kind::ListBox, "List" + std::to_string(13 + i), 4800, 3120 + 240 * i, 4335, 255);
    }
    lists_[7] = &add(Kind::ListBox, "List7", 240, 4080, 3015, 255);
    lists_[8] = &add(Kind::ListBox, "List8", 3240, 4080, 1335, 255);
    lists_[17] = &add(Kind::ListBox, "List17", 4800, 4080, 3015, 255);
    lists_[18] = &add(Kind::ListBox, "List18", 7800, 4080, 1335, 255);
    Frame1 = &add(Kind::Frame, "Frame1", 240, 4680, 8900, 1095);
    Frame1Text = &add(Kind::TextBox, "Frame1Text", 120, 240, 7695, 735, Frame1);
    Frame1Text->setMultiLine(true);
    Frame1Text->setScrollBars(2);
    Frame1Text->setLocked(true);
    Frame1Yes = &add(Kind::CommandButton, "Frame1Yes", 8040, 240, 735, 375, Frame1);
    Frame1Yes->setCaption("Yes");
    Frame1No = &add(Kind::CommandButton, "Frame1No", 8040, 600, 735, 375, Frame1);
    Frame1No->setCaption("No");
    Command1 = &add(Kind::CommandButton, "Command1", 240, 5880, 2175, 375);
    Command1->setCaption("Merge these files");
    Command2 = &add(Kind::CommandButton, "Command2", 3720, 5880, 2175, 375);
    Command2->setCaption("Overwrite existing file");
    Command3 = &add(Kind::CommandButton, "Command3", 7080, 5880, 2055, 375);
    Command3->setCaption("Cancel");

    // The answer to the question merges nothing; it sets whether "Merge these files" can be
    // clicked and closes the frame. Overwriting and Cancel stay open to the user either way.
    Frame1Yes->onClick = [this] {
      Command1->setEnabled(true);
      Frame1->setVisible(false);
    };
    Frame1No->onClick = [this] {
      Command1->setEnabled(false);
      Frame1->setVisible(false);
    };
    Command1->onClick = [this] { Merge(); };
    Command2->onClick = [this] { Overwrite(); };
    Command3->onClick = [] { CancelInstallation(); };
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      // The frame is hidden before Compare runs, since Compare shows it again when there is
      // something to say.
      Frame1->setVisible(false);
      setMousePointer(11);
      Compare();
      setMousePointer(0);
    };
    onActivate = [this] {
      StyleTitleLabel(*this, *Label0);
      for (Control* l : lists_)
        if (l) l->setHeight(255);
    };
  }

 private:
  // Clears the list first, so it holds one line however often it is filled.
  static void SetLine(Control* list, const std::string& text) {
    list->clear();
    list->addItem(text);
  }

  // Writes one data set into its column. first is the number of the column's top list, 3 or 13,
  // and the six lists from there on are used: with 13, the type goes to List13, the count to
  // List14, the range to List15 and List16, and the code to List17 and List18. The two range lists
  // are hidden when the data set has no range to show.
  void Fill(const DataSetColumn& c, Control* label, Control* text, int first) {
    label->setCaption(c.caption);
    text->setText(c.variables);
    SetLine(lists_[first], c.typeLine);
    SetLine(lists_[first + 1], c.countLine);
    SetLine(lists_[first + 2], c.firstLine);
    SetLine(lists_[first + 3], c.lastLine);
    lists_[first + 2]->setVisible(c.showRange);
    lists_[first + 3]->setVisible(c.showRange);
    SetLine(lists_[first + 4], c.codeCaption);
    SetLine(lists_[first + 5], c.codeText);
  }

  void ShowFrameMessage(const std::string& text, bool ask, const std::string& title) {
    Frame1->setCaption(title);
    Frame1Text->setText(text);
    Frame1Yes->setVisible(ask);
    Frame1No->setVisible(ask);
    // Without a question the two buttons are hidden and the text takes their room: 8040 + 735 -
    // 120 = 8655 instead of 7695.
    Frame1Text->setWidth(ask ? 7695 : Frame1Yes->left() + Frame1Yes->width() - Frame1Text->left());
    Frame1->setVisible(true);
  }

  void Compare() {
    const DataSetComparison c =
        CompareDataSets(StagedValuesFile(), StagedNamesFile(), CurrentValuesFile(), CurrentNamesFile());
    Fill(c.newer, Label1, Text3, 3);
    Fill(c.older, Label2, Text4, 13);
    if (!c.message.empty()) ShowFrameMessage(c.message, c.ask, c.title);
    // This is the state Command1 starts with. When the frame asks a question, the click on Yes or
    // No sets it anew.
    Command1->setEnabled(c.mergeAllowed);
  }

  // Merges the staged pair with the current one. The other two buttons are hidden meanwhile, so
  // that no overwrite or Cancel can start during the merge. Any result other than 1 counts as not
  // merged, and Command1 then stays disabled.
  void Merge() {
    setMousePointer(11);
    Command1->setEnabled(false);
    Command2->setVisible(false);
    Command3->setVisible(false);
    const int16_t ok =
        MergeDataSets(this, Label0, StagedValuesFile(), StagedNamesFile(), CurrentValuesFile(), CurrentNamesFile());
    if (ok == 1) FinishInstallation();
    // Nothing was merged: the installed data set is as it was and the new
    // one is still staged, so the user can overwrite or cancel instead.
    setMousePointer(0);
    Command2->setVisible(true);
    Command3->setVisible(true);
  }

  // InstallStagedDataSet tests the staged pair before it touches the data folder. On failure the
  // form stays open with its buttons, and the staged files are still in the work folder for
  // another try.
  void Overwrite() {
    setMousePointer(11);
    const InstallOutcome out = InstallStagedDataSet();
    setMousePointer(0);
    if (!out.message.empty()) ShowMessage(out.message, 48, "Installation");
    if (out.ok) FinishInstallation();
  }

  Control *Label0, *Label1, *Label2, *Text3, *Text4, *Frame1, *Frame1Text, *Frame1Yes, *Frame1No, *Command1, *Command2,
      *Command3;
  // The gaps in the numbering (0 to 2 and 9 to 12) stay null, so a loop over the array has to test
  // each entry, as onActivate does.
  Control* lists_[19] = {};
};

}  // namespace

// Call this before BeginInstallation. The forms open one another by these names through
// ShowFormByName, so a name changed here must change in those calls as well. The functions passed
// here build a form when they are called, not at registration.
void RegisterInstallationForms() {
  ui::RegisterForm("AboutStartFolder", [] { return std::make_unique<AboutStartFolder>(); });
  ui::RegisterForm("StartupDir", [] { return std::make_unique<StartupDir>(); });
  ui::RegisterForm("DCurrent", [] { return std::make_unique<DCurrent>(); });
  ui::RegisterForm("DMergeO", [] { return std::make_unique<DMergeO>(); });
  RegisterFileFinderForm();
}

// Expects the staged pair to be in the work folder already. Nothing is checked here; the pair is
// read when DCurrent opens or when the installation starts.
void BeginInstallation() { ShowFormByName("AboutStartFolder"); }

}  // namespace tav
