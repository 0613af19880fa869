/*
 * Lets a user of a server installation choose a folder for their own settings, then starts the
 * main program with that folder as its argument and ends itself. Whoever owns the main folder also
 * gets a set-up panel, which puts the working database files in place and records the volumes that
 * users may not choose. One form does all this with three overlapping frames: the folder choice, a
 * message panel over the title, and the set-up over everything. The panels share the
 * blocked-volumes file in the main folder, which is read afresh for each check. The main folder
 * has to be known before the form loads, since the form's first step already depends on it.
 */
#include "main/TAVOLINNET/launcher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/session.h"
#include "data/folder_lists.h"
#include "files/blocked_drives_file.h"
#include "files/full_size_file.h"
#include "files/write_failure.h"
#include "forms/message_box.h"
#include "main/TAVOLINNET/network_folders.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/text_lines.h"

namespace tav::netlaunch {

namespace fs = std::filesystem;
using ui::Control;
using ui::Kind;

namespace {

// Used both to register the form and to show it, so the two calls cannot drift apart.
constexpr const char* kLauncherForm = "TavolinNetwork";
constexpr ui::Color kLauncherRed = kTextRed;

// Worked out on each call from the session's main folder, so it is meaningful only after
// ReadMainFolder has run.
std::string BlockedFile() { return InFolder(S().MainFolder, kBlockedDrivesFile); }

// The set-up changes the main folder for every user: it is offered to the
// owner of the main folder (or the superuser) where the folder can be
// written, never to whoever happens to run the launcher.
bool SetupAvailable() {
  struct stat st {};
  // A main folder that cannot be examined counts as not available, which keeps the set-up button
  // hidden.
  if (::stat(S().MainFolder.c_str(), &st) != 0) return false;
  const uid_t me = ::geteuid();
  // Both halves are needed. Someone with write access through a group is not the owner, and an
  // owner may still face a folder mounted read-only; neither is offered the set-up.
  return (me == 0 || st.st_uid == me) && FolderIsWritable(S().MainFolder);
}

// The text behind "Tell me more!". Its paths are examples that no code reads, but the command line
// it shows has the same form as the one StartNetworkSession runs: the program, then the user's
// folder.
std::string NetworkHelpText() {
  const std::string nl = kCrLf;
  return "Tavolin  runs default in single user mode: In this mode it is not possible to activate more than one "
         "instance of Tavolin. In single user mode Tavolin creates the sub-folder TEMP in its system folder, and "
         "keeps there its settings: the last position and size of its window and the path of the folder where it "
         "was last started up. "
         "On a server the system folder is usually write protected, so that Tavolin cannot create that sub-folder; "
         "to run Tavolin from a network server, the sub-folder has to be created in another folder, one that is "
         "not write protected." +
         nl + nl +
         "For example, Tavolin is installed on the server in the folder /srv/apps/tavolin, and every user has a "
         "folder of their own in /home on a second server, which is not write protected. The user mary wants to "
         "keep the settings of Tavolin in the sub-folder tavolin of her own folder." +
         nl + nl +
         "To run the network version of Tavolin directly (without using the current program), add a launcher for "
         "Tavolin to your desktop's menu, with the command line: " +
         nl + nl + "\"/srv/apps/tavolin/TAVOLIN\" /home/mary/tavolin" + nl + nl +
         "or type the same command line in a terminal. If the sub-folder does not exist, Tavolin creates it." + nl +
         nl +
         "If this computer has folders of its own besides those of the network, you may of course use any folder "
         "(existing or new) on this computer, say '/home/mary/My Tavolin', in which case the command line becomes " +
         nl + nl + "\"/srv/apps/tavolin/TAVOLIN\" \"/home/mary/My Tavolin\"" + nl + nl +
         "The current program now does this for you. Once you have indicated your folder, say /home/mary/tavolin, "
         "it calls Tavolin on the server with that folder, as the launcher does." +
         nl + nl +
         "Tavolin reads the path of your folder and compares it with the path of its own folder on the server. If "
         "they are different, and the path of the user's folder is present, Tavolin  will run in 'multiple users' "
         "mode. If the path of the user's folder is absent, or the same as the path of the Tavolin folder, Tavolin "
         "will run in single user mode. " +
         nl + nl +
         "However, if you run Tavolin from the server, you cannot change the database; you can only read it, and "
         "retrieve data from it. Also a few other (non-essential) options are no longer available." +
         nl;
}

// The launcher's form. Its state lies mostly in the controls: which frame is visible, which
// buttons are enabled, the caption of Command2 and the texts of the set-up list. A handler that
// changes one of these therefore also changes what the other handlers will do.
class TavolinNetwork : public ui::Form {
 public:
  // Creates the controls first, then the two list helpers that wrap them, and last the handlers.
  // The helpers need Drive1 and Dir1 to exist, and the handlers use the pointers set here.
  TavolinNetwork() : Form(kLauncherForm) {
    move(0, 0, 9555, 6855);
    // Makes one line of the title. Each line is made twice, in black and in red, with the red copy
    // shifted by 60 to the right and a little up, which gives a shadow effect.
    auto title = [this](const char* name, double left, double top, double size, ui::Color color, const char* text) {
      Control& c = add(Kind::Label, name, left, top, 9000, 100);
      c.setBackStyle(0);
      c.setFontName("Arial");
      c.setFontSize(size);
      c.setFontBold(true);
      c.setFontItalic(true);
      c.setForeColor(color);
      c.setCaption(text);
      c.setAutoSize(true);
      return &c;
    };
    TLLabel1 = title("TLLabel1", 60, 0, 72, ui::Rgb(0, 0, 0), "Tavolin");
    TLLabel2 = title("TLLabel2", 120, -60, 72, kLauncherRed, "Tavolin");
    Network1 = title("Network1", 60, 2000, 36, ui::Rgb(0, 0, 0), "Network edition");
    Network2 = title("Network2", 120, 1960, 36, kLauncherRed, "Network edition");

    // Controls made with Frame1 as last argument are placed relative to that frame, not to the
    // form. The frame ends at 3480 + 3015 = 6495, the same lower edge as the set-up frame.
    Frame1 = &add(Kind::Frame, "Frame1", 120, 3480, 9000, 3015);
    Frame1->setCaption("Network user's folder");
    Frame1->setForeColor(kTitleBlue);
    Frame1->setFontName("Arial");
    Frame1->setFontSize(15);
    Frame1->setFontBold(true);
    Drive1 = &add(Kind::DriveListBox, "Drive1", 120, 480, 3855, 315, Frame1);
    Dir1 = &add(Kind::DirListBox, "Dir1", 120, 840, 3855, 1455, Frame1);
    Label1 = &add(Kind::Label, "Label1", 4080, 480, 3015, 1815, Frame1);
    Label1->setBackColor(kWhite);
    Label1->setForeColor(kTitleBlue);
    Label1->setBorderStyle(1);
    Label1->setWordWrap(true);
    Label1->setCaption(
        "Choose the volume and folder in which you want to store the setting of Tavolin, and/or type the path of "
        "the folder in the text box (see the finger). You may create a new sub-folder.");
    Picture1 = &add(Kind::PictureBox, "Picture1", 4080, 2400, 495, 495, Frame1);
    Text1 = &add(Kind::TextBox, "Text1", 4680, 2520, 4200, 375, Frame1);
    Text1->setForeColor(kTextRed);
    Command2 = &add(Kind::CommandButton, "Command2", 7200, 480, 1650, 375, Frame1);
    Command2->setCaption("Tell me more!");
    Command3 = &add(Kind::CommandButton, "Command3", 7200, 960, 1650, 375, Frame1);
    Command3->setCaption("Oops!");
    Command4 = &add(Kind::CommandButton, "Command4", 7200, 1440, 1650, 375, Frame1);
    Command4->setCaption("Quit");
    Command1 = &add(Kind::CommandButton, "Command1", 7200, 1920, 1650, 375, Frame1);
    Command1->setCaption("Start Tavolin");
    Command5 = &add(Kind::CommandButton, "Command5", 120, 2520, 3855, 375, Frame1);
    Command5->setCaption("Setup Tavolin");

    // Takes the place of the title, from 0 to 3495, which is why showing it goes together with
    // ShowTitle(false).
    Frame2 = &add(Kind::Frame, "Frame2", 120, 0, 9000, 3495);
    Frame2->setForeColor(kTextRed);
    Frame2->setCaption("About the network version of Tavolin");
    Text2 = &add(Kind::TextBox, "Text2", 120, 300, 8760, 3075, Frame2);
    Text2->setMultiLine(true);
    Text2->setLocked(true);
    Text2->setScrollBars(2);
    Text2->setForeColor(kTitleBlue);
    Text2->setBackColor(kWhite);

    // Covers the area of both other frames, so StartNetworkSetup hides those before showing this
    // one.
    Frame3 = &add(Kind::Frame, "Frame3", 120, 0, 9000, 6495);
    Frame3->setCaption("Setup Tavolin for use on a network server");
    Frame3->setForeColor(kTextRed);
    Frame3->setFontName("Arial");
    Frame3->setFontSize(12);
    Frame3->setFontBold(true);
    Text3 = &add(Kind::TextBox, "Text3", 240, 480, 8535, 3495, Frame3);
    Text3->setMultiLine(true);
    Text3->setLocked(true);
    Text3->setScrollBars(2);
    Frame5 = &add(Kind::Frame, "Frame5", 240, 4080, 8535, 1335, Frame3);
    Frame5->setForeColor(kTextRed);
    SetupList = &add(Kind::ListBox, "List1", 120, 360, 2655, 900, Frame5);
    // The two options decide what an unmarked volume means. With Option1 only the marked volumes
    // are blocked; with Option2 every volume is blocked except the marked ones.
    Option1 = &add(Kind::OptionButton, "Option1", 2880, 360, 3615, 315, Frame5);
    Option1->setCaption("Double click => block the volume");
    Option2 = &add(Kind::OptionButton, "Option2", 2880, 720, 3615, 315, Frame5);
    Option2->setCaption("Double click => don't block the volume");
    Command9 = &add(Kind::CommandButton, "Command9", 6600, 360, 1695, 375, Frame5);
    Command9->setCaption("Redo");
    Command10 = &add(Kind::CommandButton, "Command10", 6600, 840, 1695, 375, Frame5);
    Command10->setCaption("OK");
    Command11 = &add(Kind::CommandButton, "Command11", 240, 5520, 1935, 375, Frame3);
    Command11->setCaption("Cancel setup (*)");
    Command12 = &add(Kind::CommandButton, "Command12", 3960, 5520, 1935, 375, Frame3);
    Command12->setCaption("Redo setup");
    Command6 = &add(Kind::CommandButton, "Command6", 6840, 5520, 1935, 375, Frame3);
    Command6->setCaption("Setup done");
    Label3 = &add(Kind::Label, "Label3", 240, 6000, 3015, 255, Frame3);
    Label3->setForeColor(kTextRed);
    Label3->setCaption("(*) and erase BLOCKD.TXT");

    drives_ = std::make_unique<DriveList>(*Drive1);
    folders_ = std::make_unique<FolderList>(*Dir1);
    drives_->onChange = [this] { CheckChosenDrive(); };
    // Every folder chosen in the list is copied to the text box, because the text box is what
    // StartNetworkSession reads. The user may still type over it, for instance to name a new
    // sub-folder.
    folders_->onChange = [this] {
      Text1->setText(folders_->path());
      Command1->setCaption("Start Tavolin");
    };
    onLoad = [this] { FormLoad(); };
    // The picture box has its image once the form is shown.
    onActivate = [this] {
      if (FirstActivation()) DrawFinger();
    };
    Command2->onClick = [this] { TellMore(); };
    Command3->onClick = [this] { Oops(); };
    Command4->onClick = [] { ui::ExitProgram(0); };
    Command1->onClick = [this] { StartNetworkSession(); };
    Command5->onClick = [this] { StartNetworkSetup(); };
    SetupList->onDblClick = [this] { MarkVolume(); };
    Command10->onClick = [this] { SetupOk(); };
    Command9->onClick = [this] { RedoBlocking(); };
    Command12->onClick = [this] { StartNetworkSetup(); };
    // Drops the results of the set-up and returns to the folder choice. The files go first,
    // because ShowUserFolderChoice reads the blocked list when it proposes a volume.
    Command11->onClick = [this] {
      RemoveMainFolderFile("EXCEL.TXT");
      RemoveMainFolderFile(kBlockedDrivesFile);
      ShowUserFolderChoice();
    };
    Command6->onClick = [this] { ShowUserFolderChoice(); };
  }

 private:
  void FormLoad() { ShowUserFolderChoice(); }

  // The finger beside the text box: a hand's pointing shape in the title's red.
  void DrawFinger() {
    // The box takes the frame's colour so that only the shape stands out. The shaft runs from x 40
    // to 300 and the tip lies at (460, 250), pointing right to Text1.
    Picture1->setBackColor(Frame1->backColor());
    Picture1->cls();
    Picture1->fillPolygon({{40, 220}, {300, 220}, {300, 140}, {460, 250}, {300, 360}, {300, 280}, {40, 280}},
                          kLauncherRed);
  }

  // Reads the file each time instead of keeping a copy, so a list just written or removed by the
  // set-up counts at the next check.
  std::vector<std::string> Blocked() const { return ReadBlockedDrives(BlockedFile()); }

  void ShowTitle(bool on) {
    for (Control* c : {TLLabel1, TLLabel2, Network1, Network2}) c->setVisible(on);
  }

  // Puts the form in its starting state, both at loading and after the set-up is done or
  // cancelled. The right to do the set-up is tested again each time.
  void ShowUserFolderChoice() {
    Command6->setEnabled(false);
    if (!SetupAvailable()) {
      Command5->setVisible(false);
      // Without the set-up button the folder list grows over its place: 2520 + 375 - 840 = 2055.
      // With the button it ends level with Label1: 480 + 1815 - 840 = 1455, its design height.
      Dir1->setHeight(Command5->top() + Command5->height() - Dir1->top());
    } else {
      Command5->setVisible(true);
      Dir1->setHeight(Label1->top() + Label1->height() - Dir1->top());
    }
    ShowTitle(true);
    Frame1->setVisible(true);
    Frame2->setVisible(false);
    Frame3->setVisible(false);
    ChooseFirstAllowedVolume();
  }

  // The first allowed volume that can be written, else the first allowed.
  void ChooseFirstAllowedVolume() {
    const auto allowed = AllowedVolumes(ui::Drives(), Blocked());
    // Starts from a fallback: the first allowed volume, or the home folder if none is allowed. The
    // loop replaces it only when it finds a writable one, so with "/" read-only and "/data"
    // writable the choice is "/data".
    std::string chosen = allowed.empty() ? ui::HomeFolder() : allowed.front();
    for (const std::string& v : allowed) {
      if (DriveIsWritable(v) == 1) {
        chosen = v;
        break;
      }
    }
    drives_->Fill(chosen);
    // If the folder list refuses the chosen volume, the home folder is tried instead. The result
    // is only a proposal; StartNetworkSession checks whatever the text box holds in the end.
    if (!folders_->SetPath(chosen)) (void)folders_->SetPath(ui::HomeFolder());
    Text1->setText(folders_->path());
  }

  // Runs when the user picks another volume. A refused volume is replaced by the first allowed
  // one, so the lists do not stay on a place that cannot be used.
  void CheckChosenDrive() {
    // Copied before anything else, because ChooseFirstAllowedVolume moves the drive list and the
    // message must still name the volume the user picked.
    const std::string volume = drives_->drive();
    if (IsBlockedVolume(volume, Blocked())) {
      ChooseFirstAllowedVolume();
      ShowPanelMessage("Oops!",
                       "Volume " + volume + " has been blocked by the network administrator. Choose another one.");
      return;
    }
    // The order matters: the folder list is moved only if the volume is writable. A volume that is
    // writable but cannot be opened in the list gets the same warning.
    if (DriveIsWritable(volume) != 1 || !folders_->SetPath(volume)) {
      ShowMessage("Volume " + volume + " is not available!,", 16, "Warning");
      ChooseFirstAllowedVolume();
      return;
    }
    Text1->setText(folders_->path());
  }

  // Shows a message in the frame that otherwise holds the help text. Command2 becomes "Clear", so
  // the next click on it closes the message instead of opening the help.
  void ShowPanelMessage(const std::string& title, const std::string& text) {
    Frame2->setCaption(title);
    Text2->setText(text);
    Frame2->setVisible(true);
    Command2->setCaption("Clear");
    ShowTitle(false);
  }

  void TellMore() {
    // The button's caption tells which way to switch. Anyone rewording "Clear" must change it here
    // and in ShowPanelMessage together.
    if (Command2->caption() != "Clear") {
      Frame2->setCaption("About the network version of Tavolin");
      Text2->setText(NetworkHelpText());
      Frame2->setVisible(true);
      Command2->setCaption("Clear");
      ShowTitle(false);
    } else {
      Frame2->setVisible(false);
      Command2->setCaption("Tell me more!");
      ShowTitle(true);
    }
  }

  // Goes further than "Clear": besides closing the panel it throws away the chosen or typed folder
  // and proposes the first allowed volume again.
  void Oops() {
    Frame2->setVisible(false);
    Command2->setCaption("Tell me more!");
    ShowTitle(true);
    Frame2->setCaption("About the network version of Tavolin");
    ChooseFirstAllowedVolume();
  }

  // Checks the typed folder, creates it if needed, stores the window state and starts the main
  // program. Each refusal returns with a message and leaves the form open for another try. The
  // checks come before the folder is created, so a refused path leaves nothing behind on the disk.
  void StartNetworkSession() {
    Frame2->setVisible(false);
    const std::string program = ProgramPath("TAVOLIN");
    // Works on the text box, not on the folder list, so typed paths go through the same checks.
    // The volumes and the blocked list are fetched anew at this moment.
    const FolderCheck c = CheckUserFolder(Text1->text(), S().MainFolder, ui::Drives(), Blocked());
    switch (c.verdict) {
      case FolderVerdict::NotAbsolute:
        return ShowPanelMessage("Warning", "Type the full path of a folder, beginning with /.");
      case FolderVerdict::Root:
        return ShowPanelMessage("Warning",
                                "You cannot choose the root of a volume as folder. Choose a folder, or create one.");
      case FolderVerdict::Blocked:
        return ShowPanelMessage(
            "Oops!", "Volume " + c.volume + " has been blocked by the network administrator. Choose another one.");
      // Both verdicts carry on, because in both cases the text box is to show the folder as the
      // check returned it. The main folder is refused just after that.
      case FolderVerdict::MainFolder:
      case FolderVerdict::Accepted:
        break;
    }
    Text1->setText(c.folder);
    if (c.verdict == FolderVerdict::MainFolder)
      return ShowPanelMessage("Warning", "The folder" + std::string(kCrLf) + c.folder + kCrLf +
                                             "is also the Tavolin system folder. Your are not allowed to choose this "
                                             "folder!" +
                                             kCrLf);
    // Has to come before the writability test, which needs a folder to look at. Its own outcome is
    // not examined here; the test below decides.
    MakeDirPath(c.folder);
    if (!FolderIsWritable(c.folder))
      return ShowPanelMessage("Error", "The folder" + std::string(kCrLf) + c.folder + kCrLf +
                                           "is write protected. Choose another folder!" + kCrLf);
    ui::Form* frame = ui::FrameWindow();
    // Window state 2, a maximized frame, gives 1; any other state, or no frame at all, gives 0.
    // The value goes to the session and to a file in the user's folder, and failing to write that
    // file does not stop the start.
    const int full = frame && frame->windowState() == 2 ? 1 : 0;
    S().FullSize = static_cast<int16_t>(full);
    (void)WriteFullSizeFile(InFolder(c.folder, kFullSizeFile), full);
    S().WorkFolder = c.folder;
    if (frame) SaveWindowPos(*frame);
    // Keeps a second click from starting the program twice while the first start is under way.
    for (Control* b : {Command1, Command2, Command3, Command4}) b->setEnabled(false);
    // An argument list: the folder reaches the main program whole, blanks and all.
    if (ui::StartProgram(program, {c.folder})) ui::ExitProgram(0);
    // When the start fails the form stays open, so its buttons have to work again.
    for (Control* b : {Command1, Command2, Command3, Command4}) b->setEnabled(true);
    ShowPanelMessage(
        "Error", "The command line" + std::string(kCrLf) + "\"" + program + "\" " + c.folder + kCrLf + "is invalid!");
  }

  // --- The administrator's set-up -------------------------------------------

  void StartNetworkSetup() {
    // Tested again although the button is shown only to those allowed, since rights may have
    // changed in the meantime. "Redo setup" also comes in here.
    if (!SetupAvailable()) return;
    ShowTitle(false);
    Frame1->setVisible(false);
    Frame2->setVisible(false);
    Frame3->setVisible(true);
    Frame5->setCaption("Block volumes");
    Option1->setValue(0);
    // Option2 is the preset, so unmarked volumes count as blocked. Pressing OK without marking
    // anything would thus block them all, which SetupOk turns down.
    Option2->setValue(1);
    Option1->setEnabled(true);
    Option2->setEnabled(true);
    // A snapshot for this set-up: list row i belongs to volumes_[i] until the set-up is started
    // again, even if a drive is attached meanwhile.
    volumes_ = ui::Drives();
    SetupList->clear();
    for (const std::string& v : volumes_) SetupList->addItem(v);
    SetupList->setEnabled(true);
    Command10->setEnabled(true);
    Command9->setEnabled(false);
    Text3->setText(SetupReport());
    // The old list goes at the start of each set-up, and a new one exists only once SetupOk has
    // written it.
    RemoveMainFolderFile(kBlockedDrivesFile);
  }

  // The report, with the working database files put in place from their
  // back-ups where they are missing (never replaced where they exist).
  std::string SetupReport() {
    const std::string& m = S().MainFolder;
    const std::string nl = kCrLf;
    auto path = [&m](const char* name) { return ui::JoinPath(m, name); };
    std::string t =
        "The network administrator may want to prevent the users of the Tavolin network version to store the "
        "settings of Tavolin on the volumes of the network's computers. If so, double click the volumes you want to "
        "block or not to block. If so, these volumes will be written to file" +
        nl + "     " + path(kBlockedDrivesFile) + nl +
        "and the users will not be able to start-up Tavolin on these volumes." + nl + nl +
        "   Moreover, the database back-up files" + nl + "     " + path("TLDBBAK.DB1") + nl + "     " +
        path("TLDBBAK.DB2") + nl + "have to be copied to the working database files" + nl + "     " +
        path("TAVOLIN.DB1") + nl + "     " + path("TAVOLIN.DB2") + nl + "respectively. ";
    const char* backups[] = {"TLDBBAK.DB1", "TLDBBAK.DB2"};
    const char* working[] = {"TAVOLIN.DB1", "TAVOLIN.DB2"};
    // One starts true and is joined with "and", the other starts false and is joined with "or":
    // both back-ups must be there, while a single working file is enough to announce the
    // exceptions.
    bool backupsPresent = true, workingPresent = false;
    for (int i = 0; i < 2; ++i) {
      backupsPresent = backupsPresent && FileExists(path(backups[i])) == 1;
      workingPresent = workingPresent || FileExists(path(working[i])) == 1;
    }
    // One missing back-up stops all copying. If only TLDBBAK.DB2 is absent, the report names that
    // file alone and returns before the loop that copies.
    if (!backupsPresent) {
      t += "However:" + nl;
      for (const char* b : backups)
        if (FileExists(path(b)) != 1) t += "     File " + path(b) + " is missing!" + nl;
      return t + "Re-install Tavolin!" + nl;
    }
    if (workingPresent) t += "However:";
    t += nl;
    // Each file is judged by itself: with TAVOLIN.DB1 present and TAVOLIN.DB2 missing, the first
    // is reported as existing and only the second is copied.
    for (int i = 0; i < 2; ++i) {
      if (FileExists(path(working[i])) == 1) {
        t += "     File " + path(working[i]) + " already exists!" + nl;
        continue;
      }
      // With an error code a failed copy becomes a line of the report instead of an exception.
      // Called without options, copy_file also refuses an existing target, so a file that appears
      // after the test above is not overwritten.
      std::error_code ec;
      fs::copy_file(path(backups[i]), path(working[i]), ec);
      t += ec ? "     Could not copy " + path(backups[i]) + " to " + path(working[i]) + " (" + ec.message() + ")" + nl
              : "     Copied: " + path(backups[i]) + " to " + path(working[i]) + nl;
    }
    return t;
  }

  void MarkVolume() {
    // Once OK has been pressed the rows show results and no longer match volumes_ by index, so
    // further double clicks are ignored.
    if (!Command10->enabled()) return;
    const int i = SetupList->listIndex();
    if (i < 0 || i >= static_cast<int>(volumes_.size())) return;
    // The first mark fixes the option. Switching later would change the meaning of the marks
    // already made.
    Option1->setEnabled(false);
    Option2->setEnabled(false);
    // Built from the stored volume name, not from the row's present text, so a second double click
    // on the same row does not add the word twice.
    SetupList->setList(i, volumes_[static_cast<size_t>(i)] + (Option1->value() == 1 ? " blocked" : " NOT blocked"));
  }

  // Turns the marks into the list of blocked volumes and writes it. It ends in one of four ways:
  // all blocked (refused), none blocked (no file kept), a failed write, or a written list.
  void SetupOk() {
    Command10->setEnabled(false);
    std::vector<std::string> blocked;
    for (size_t i = 0; i < volumes_.size(); ++i) {
      const std::string entry = SetupList->list(static_cast<int>(i));
      // The marks live only in the row texts, so these endings must match those set in MarkVolume.
      // Given "/" and "/data" with only "/data" marked, Option1 blocks "/data", while Option2
      // blocks "/".
      const bool on = Option1->value() == 1 ? entry == volumes_[i] + " blocked" : entry != volumes_[i] + " NOT blocked";
      if (on) blocked.push_back(volumes_[i]);
    }
    SetupList->clear();
    if (blocked.size() == volumes_.size()) {
      // Blocking every volume would leave the users no folder at all: the
      // list is not written, and only "Redo" goes on.
      RemoveMainFolderFile(kBlockedDrivesFile);
      for (const std::string& v : blocked) SetupList->addItem(v + " blocked");
      Frame5->setCaption("Block volumes, but leave at least one available");
      Command9->setEnabled(true);
      return;
    }
    // Having nothing to block is expressed by having no file, not by an empty one.
    if (blocked.empty()) {
      SetupList->addItem("None blocked");
      RemoveMainFolderFile(kBlockedDrivesFile);
    } else {
      if (!WriteBlockedDrives(BlockedFile(), blocked)) {
        ShowMessage("The file " + BlockedFile() + " cannot be written" + WriteFailureSuffix(BlockedFile()) +
                        ": no volume is blocked.",
                    16, "Error");
        Command9->setEnabled(true);
        return;
      }
      for (const std::string& v : blocked) SetupList->addItem(v + " blocked");
    }
    // The two refusals return before this line, so they do not enable "Setup done" themselves.
    Command6->setEnabled(true);
  }

  // Goes back to marking with the volumes already read. Unlike "Redo setup" it neither asks for
  // the drives again nor touches the database files.
  void RedoBlocking() {
    RemoveMainFolderFile(kBlockedDrivesFile);
    Frame5->setCaption("Block volumes");
    Option2->setValue(1);
    Option1->setEnabled(true);
    Option2->setEnabled(true);
    SetupList->clear();
    for (const std::string& v : volumes_) SetupList->addItem(v);
    SetupList->setEnabled(true);
    Command10->setEnabled(true);
  }

  // A file that is not there is no error for remove, and other failures are dropped, so callers
  // can use this without testing first.
  static void RemoveMainFolderFile(const std::string& name) {
    std::error_code ec;
    fs::remove(InFolder(S().MainFolder, name), ec);
  }

  // Set once in the constructor to controls made by add(); this class never deletes them.
  Control *TLLabel1, *TLLabel2, *Network1, *Network2, *Frame1, *Drive1, *Dir1, *Label1, *Picture1, *Text1;
  Control *Command1, *Command2, *Command3, *Command4, *Command5, *Frame2, *Text2;
  Control *Frame3, *Text3, *Frame5, *SetupList, *Option1, *Option2, *Command9, *Command10, *Command11, *Command12,
      *Command6, *Label3;
  std::unique_ptr<DriveList> drives_;
  std::unique_ptr<FolderList> folders_;
  // In the same order as the rows of SetupList while volumes are being marked; MarkVolume and
  // SetupOk rely on that.
  std::vector<std::string> volumes_;
};

// The launcher's own frame: the suite's normal size, its one form, and the
// full-size rule when the user maximizes it.
class LauncherFrame : public ui::Form {
 public:
  // The outer window. Resizing it updates the session's full-size flag and then refits the forms
  // shown, except in window state 1, where both are left alone. Closing it ends the whole program.
  LauncherFrame() : Form("Wallpaper", ui::FormStyle::TopLevel) {
    setCaption("Tavolin for network servers");
    move(0, 0, 9600, 7200);
    onResize = [this] {
      if (windowState() == 1) return;
      S().FullSize = windowState() == 2 ? 1 : 0;
      FitShownFormsToFrame();
    };
    onUnload = [] { ui::ExitProgram(0); };
  }
};

}  // namespace

// The order counts: the toolkit is set up first, and the main folder is read before any form can
// load. Registering only stores how to make the form; it is created when it is first asked for.
int RunNetworkLauncher(int argc, char** argv) {
  ui::InitApp(argc, argv);
  InstallSuiteDialogs();
  ReadMainFolder();
  ui::RegisterForm(kLauncherForm, [] { return std::make_unique<TavolinNetwork>(); });
  auto* frame = new LauncherFrame();
  // Done before the launcher form opens, since StartNetworkSession asks for this window to learn
  // its state and save its position.
  ui::SetFrameWindow(frame);
  frame->load();
  // Centres the window: on a screen 19200 wide, a frame of 9600 gets its left edge at 4800.
  frame->setLeft((ui::ScreenWidthTwips() - frame->width()) / 2);
  frame->setTop((ui::ScreenHeightTwips() - frame->height()) / 2);
  frame->show();
  // Posted rather than called directly, so the form opens from the event loop with its frame
  // already on the screen.
  ui::Post([] { ShowMainForm(kLauncherForm); });
  return ui::RunEventLoop();
}

}  // namespace tav::netlaunch
