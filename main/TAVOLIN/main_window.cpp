#include "main/TAVOLIN/main_window.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "common/browser.h"
#include "common/dataset_commit.h"
#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/session.h"
#include "data/folder_history.h"
#include "files/list_file.h"
#include "files/session_file_names.h"
#include "forms/message_box.h"
#include "main/TAVOLIN/frame_resize.h"
#include "main/TAVOLIN/front_page.h"
#include "main/TAVOLIN/main_session.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/text_lines.h"

namespace tav {
namespace fs = std::filesystem;

namespace {

using ui::Control;
using ui::Kind;

// The waiting form: a small window in the middle of the screen with the
// hourglass, shown while the start-up checks run and gone once the main
// window is up.
class LoadMessage : public ui::Form {
 public:
  LoadMessage() : Form("LoadMessage", ui::FormStyle::TopLevel) {
    move((ui::ScreenWidthTwips() - 2400) / 2, (ui::ScreenHeightTwips() - 1500) / 2, 2400, 1500);
    setBorderStyle(3);
    setCaption("Tavolin");
    Picture1 = &add(Kind::PictureBox, "Picture1", 240, 240, 720, 720);
    Picture2 = &add(Kind::PictureBox, "Picture2", 1200, 240, 720, 720);
    for (Control* p : {Picture1, Picture2}) {
      p->setBorderStyle(0);
      p->setBackColor(ui::Rgb(192, 192, 192));
    }
    setBackColor(ui::Rgb(192, 192, 192));
    setMousePointer(11);
    onLoad = [this] {
      show();
      setFocus();
      ui::DoEvents();
      DrawHourglass(*Picture1, ui::Rgb(0, 0, 255));
      DrawHourglass(*Picture2, ui::Rgb(255, 0, 0));
      refresh();
    };
  }

 private:
  static void DrawHourglass(Control& p, ui::Color c) {
    const double w = p.width(), h = p.height();
    p.fillPolygon({{w * 0.2, h * 0.1}, {w * 0.8, h * 0.1}, {w * 0.5, h * 0.5}}, c);
    p.fillPolygon({{w * 0.5, h * 0.5}, {w * 0.8, h * 0.9}, {w * 0.2, h * 0.9}}, c);
  }
  Control *Picture1, *Picture2;
};

std::unique_ptr<ui::Form> ShowLoadMessage() {
  auto form = std::make_unique<LoadMessage>();
  form->load();
  return form;
}

class WallPaper : public ui::Form {
 public:
  WallPaper() : Form("WallPaper", ui::FormStyle::TopLevel) {
    setCaption("Tavolin");
    setBackColor(ui::Rgb(128, 128, 128));
    Bar = &add(Kind::PictureBox, "Bar", 0, 0, 9600, 375);
    Bar->setBackColor(ui::Rgb(0, 0, 0));
    // Carriers of the suite's two fonts, read by the common font routines.
    ArialText = &add(Kind::TextBox, "ArialText", 0, 0, 1200, 300, Bar);
    ArialText->setFontName("Arial");
    ArialText->setFontSize(9);
    ArialText->setFontBold(true);
    NotepadText = &add(Kind::TextBox, "NotepadText", 0, 0, 1200, 300, Bar);
    NotepadText->setFontName("Courier New");
    NotepadText->setFontSize(9.75);
    NotepadText->setFontBold(true);
    Text1 = &add(Kind::TextBox, "Text1", 0, 0, 1200, 300, Bar);
    Text1->setMultiLine(true);
    AboutFrame = &add(Kind::Label, "AboutFrame", 0, 0, 1200, 300, Bar);
    LabelArial = &add(Kind::Label, "LabelArial", 0, 0, 1200, 300, Bar);
    LabelCourierNew = &add(Kind::Label, "LabelCourierNew", 0, 0, 1200, 300, Bar);
    LabelCourierNew->setFontName("Courier New");
    for (Control* c : {ArialText, NotepadText, Text1, AboutFrame, LabelArial, LabelCourierNew}) c->setVisible(false);
    onResize = [this] { Form_Resize(); };
    onUnload = [] {
      if (M().LaunchInProgress != 1) ExitSession();
      ui::ExitProgram(0);
    };
  }

  void Form_Load() {
    MainState& m = M();
    Session& s = S();
    auto waiting = ShowLoadMessage();
    m.StartUpInProgress = 1;
    move(0, 0, 9600, 7200);
    LabelArial->setCaption("Tavolin");
    Bar->setHeight(0);
    ui::SetScreenMousePointer(0);
    s.NormalClientWidth = scaleWidth();
    s.NormalClientHeight = scaleHeight();

    ReadMainFolder();
    CheckInstallation();
    m.homeAddress = HomeAddress();
    ReadWorkFolderArgument();
    CheckActiveModule();

    m.ScreenScale = ScreenScale();
    if (m.ScreenScale <= 1) {
      m.ScreenScale = 1;
      s.FullSize = 0;
    } else {
      s.FullSize = ReadFullSizeFlag();
    }
    // On a screen larger than the normal frame the user may make the frame
    // larger, never smaller than the front page's design size.
    if (m.ScreenScale > 1) setMinimumSize(9600, 7200);
    // Placed in the normal state first, also where the window opens
    // maximized: restored, it takes that size and place.
    setWindowState(0);
    PlaceMainWindow();
    if (s.FullSize != 0) setWindowState(2);
    m.release = ReadCompileDate(s.MainFolder);

    SetResearchSwitches();
    s.LevelSwitches[SpareSwitch] = 0;
    // Read once: a missing or empty file is the one read that fails.
    if (ReadGlobalVar()) {
      m.tree.SetLevelCaptions(s.LevelSwitches[UserLevel]);
    } else {
      // Written again (over an empty one), and a failure said, before any
      // program starts.
      WriteLevelSwitches();
    }

    m.LastWindowState = 0;
    m.StartUpInProgress = 0;
    show();
    waiting->unload();
    ui::SetScreenMousePointer(0);
    SetMainCaption();
    RestoreDatabaseFiles(s.MainFolder);
    // The front page's load enters the start-up folder and sets the menu's
    // availability, after the clearing below: on a slow mount every entry
    // is a dozen round trips.
    setCaption(LabelArial->caption());
    ApplyAboutFrameFont();
    // Before the front page, which writes session files of its own.
    if (s.TestRun != 1) CleanWorkFolder(s.WorkFolder);
    std::error_code ec;
    fs::remove(InFolder(s.MainFolder, "SUITEPATCH2"), ec);
    ShowFrontPage();
    // The window and its front page are painted first: on a slow mount what
    // is left of the start (the folder history's look at each folder it
    // names, the question of the missing data) would keep the frame blank.
    afterFirstPaint([this] { FinishStart(); });
  }

 private:
  // The part of the start the first view of the window does not wait for;
  // it runs right after the window's first paint.
  void FinishStart() {
    // Nothing the first view shows waits on these: the marker that keeps the
    // levels, read only when the session ends, and a Version.txt left
    // behind, which nothing of this session reads.
    M().ReloadFlag = NonEmptyFileExists(InFolder(S().WorkFolder, kReloadMarkerFile)) == 1 ? 1 : 0;
    std::error_code ec;
    fs::remove(InFolder(S().WorkFolder, "Version.txt"), ec);
    if (M().tree["CurInputFileShow"].enabled) UpdateFolderHistory();
    ShowNoDataMessage();
    WriteActiveModule();
  }

  // --- Start-up checks ------------------------------------------------------

  void CheckInstallation() {
    const std::string main = S().MainFolder;
    // An update whose swap was cut short (the updater killed) is completed
    // or undone first, so that the suite runs one release whole.
    FinishStagedCommits(main);
    CompletePendingCommit(main);
    const InstallationCheck c = CheckInstallationFiles(main);
    if (c.complete) return;
    const std::string temp = ui::JoinPath(main, "TEMP");
    MakeDirPath(temp);
    const bool writable = WriteTest(ui::JoinPath(temp, kInstallationProbeFile));
    if ((c.listPresent || c.updaterPresent) && writable) {
      ShowMessage(c.report, 0, "Tavolin");
      // Ends the program when the updater starts; otherwise the start-up goes on.
      RunSuiteUpdater();
      return;
    }
    ShowMessage(c.report + "Reinstall Tavolin", 0, "Tavolin");
    ui::ExitProgram(0);
  }

  void ReadWorkFolderArgument() {
    Session& s = S();
    s.WorkFolder = WorkFolderArgument();
    const std::string defaultFolder = DefaultWorkFolder();
    if (s.WorkFolder.empty()) s.WorkFolder = defaultFolder;
    while (s.WorkFolder.size() > 1 && s.WorkFolder.back() == '/') s.WorkFolder.pop_back();
    s.OwnWorkFolder = UpperCase(s.WorkFolder) != UpperCase(defaultFolder) ? 1 : 0;
    const bool inMainFolder = UpperCase(defaultFolder) == UpperCase(ui::JoinPath(s.MainFolder, "TEMP"));
    if (s.OwnWorkFolder == 0 && inMainFolder) TestMainFolderWritable();
    MakeWorkFolder();
    if (s.OwnWorkFolder == 0 && !inMainFolder) TestUserWorkFolderWritable();
  }

  // A system-wide installation keeps the session in the user's data home;
  // there is no other folder to fall back on when even that cannot be written.
  void TestUserWorkFolderWritable() {
    if (WriteTest(ui::JoinPath(S().WorkFolder, kWriteProbeFile))) return;
    ShowMessage("The folder " + S().WorkFolder + " is write-protected! Start Tavolin with a work folder of your own.",
                0, "Warning");
    ui::ExitProgram(0);
  }

  void TestMainFolderWritable() {
    const std::string main = S().MainFolder;
    const std::string temp = ui::JoinPath(main, "TEMP");
    MakeDirPath(temp);
    const std::string failed = "Tavolin tried to run the network version of Tavolin, " +
                               ui::JoinPath(main, "TAVOLINNET") + ", instead of " + ui::JoinPath(main, "TAVOLIN") +
                               ", but failed!";
    if (!WriteTest(ui::JoinPath(main, kWriteProbeFile)) || !WriteTest(ui::JoinPath(temp, kWriteProbeFile)))
      StartNetworkLauncher("The folder " + main + " is write-protected!" + kCrLf + failed);
    if (WriteTest(ui::JoinPath(S().WorkFolder, kWriteProbeFile))) return;
    ShowMessage("The folder " + S().WorkFolder + " is write-protected! Choose another folder.", 0, "Warning");
    StartNetworkLauncher(failed);
  }

  [[noreturn]] void StartNetworkLauncher(const std::string& failure) {
    if (!ui::StartProgram(ProgramPath("TAVOLINNET"), {})) ShowMessage(failure, 0, "Tavolin");
    ui::ExitProgram(0);
  }

  // Checks the work-folder guard and takes it in one step.
  void CheckActiveModule() {
    const Session& s = S();
    if (s.TestRun == 1) return;
    const GuardAttempt attempt = TakeActiveModule();
    if (attempt.result == GuardAttempt::Result::Taken) return;
    if (attempt.result == GuardAttempt::Result::NotWritable) {
      ShowMessage(WorkFolderNotWritableMessage(attempt.cause), 0, "Warning");
      ui::ExitProgram(0);
    }
    const ActiveModuleGuard& guard = attempt.holder;
    const std::string name = UpperCase(StripOuterQuotes(guard.name, 0));
    ShowMessage(!guard.present ? GuardBeingTakenMessage()
                : name == kMainProgram
                    ? "A previous instance of TAVOLIN is still running!" + GuardElsewhereAdvice(guard)
                    : "Tavolin module " + name + " is running! End it first before starting Tavolin again." +
                          GuardElsewhereAdvice(guard),
                0, "Error");
    // A guard without a process id cannot be checked: after the warning it
    // is cleared, so that the next start proceeds. A live one stays, and so
    // does one that a program is putting in place.
    if (guard.present && guard.pid == 0) {
      std::error_code ec;
      fs::remove(InFolder(s.WorkFolder, kActiveModuleFile), ec);
    }
    ui::ExitProgram(0);
  }

  int16_t ReadFullSizeFlag() {
    const int v = ReadFullSizeFile(InFolder(S().WorkFolder, kFullSizeFile)).value_or(0);
    return v >= INT16_MIN && v <= INT16_MAX ? static_cast<int16_t>(v) : 0;
  }

  void PlaceMainWindow() {
    if (windowState() == 1) return;
    if (M().ScreenScale == 1) {
      setTop(0);
      setLeft(0);
      return;
    }
    RestoreWindowSize(*this);
    // Top, then Left; an item that is no number, or none a position can
    // take ("1E400"), leaves that side where it is, without a word.
    if (std::vector<std::string> items; ReadListItems(InFolder(S().WorkFolder, kTopLeftFile), items)) {
      auto value = [&items](size_t i) -> std::optional<double> {
        if (i >= items.size() || IsNumberText(items[i]) != 1) return std::nullopt;
        const NumberReading r = ReadNumber(items[i]);
        if (!r.valid) return std::nullopt;
        return r.value;
      };
      if (const auto top = value(0)) setTop(*top);
      if (const auto left = value(1)) setLeft(*left);
      BringOntoScreen(*this);
      return;
    }
    setLeft((ui::ScreenWidthTwips() - width()) / 2);
    setTop((ui::ScreenHeightTwips() - height()) / 2);
    // A window about to be maximized keeps no place of its own yet.
    if (S().FullSize == 0) SaveWindowPos(*this);
  }

  void SetMainCaption() {
    std::string caption = "Tavolin";
    if (S().TestRun == 1) caption += " [TEST RUN]";
    setCaption(caption);
    LabelArial->setCaption(caption);
  }

  void ApplyAboutFrameFont() {
    if (S().FullSize != 1) return;
    AboutFrame->setFontName("Arial");
    AboutFrame->setFontSize(9 * M().ScreenScale);
    AboutFrame->setFontName("Courier New");
    AboutFrame->setFontSize(10 * M().ScreenScale);
  }

  // --- Size and placement ---------------------------------------------------

  void ShowFrontPage() {
    if (ui::Form* front = ui::FormByName(kFrontPage)) {
      front->load();
      front->move(0, 0, ui::FrameClientWidth(), ui::FrameClientHeight());
      front->show();
    }
    pageWidth_ = ui::FrameClientWidth();
    pageHeight_ = ui::FrameClientHeight();
  }

  void ReloadFrontPage() {
    // A drag of the frame's edge resizes it many times: the page is drawn
    // once for the size it has when those events are through.
    if (reloadPending_) return;
    reloadPending_ = true;
    if (ui::Form* old = ui::LoadedForm(kFrontPage)) old->unload();
    // The old page is destroyed from the event loop; the new one is made then.
    ui::Post([this] {
      reloadPending_ = false;
      ShowFrontPage();
    });
  }

  void SetNormalFrameSize() {
    setWidth(9600);
    setHeight(7200);
  }

  void Form_Resize() {
    MainState& m = M();
    if (m.StartUpInProgress == 1) return;
    const bool resized =
        pageWidth_ > 0 && (ui::FrameClientWidth() != pageWidth_ || ui::FrameClientHeight() != pageHeight_);
    const FrameResize r = FrameResizeRule({windowState(), m.LastWindowState, m.ScreenScale, resized});
    m.LastWindowState = static_cast<int16_t>(r.lastWindowState);
    if (r.minimized) {
      setCaption("TAVOLIN");
      return;
    }
    setCaption(LabelArial->caption());
    if (ui::Form* front = ui::LoadedForm(kFrontPage)) {
      front->setLeft(0);
      front->setTop(0);
    }
    if (windowState() == 0 && m.ScreenScale <= 1) SetNormalFrameSize();
    if (r.reloadFrontPage) ReloadFrontPage();
    if (r.restoreNormal) {
      setWindowState(0);
      setTop(0);
      setLeft(0);
      SetNormalFrameSize();
    }
    if (r.fullSize >= 0) S().FullSize = static_cast<int16_t>(r.fullSize);
  }

  Control *Bar, *ArialText, *NotepadText, *Text1, *AboutFrame, *LabelArial, *LabelCourierNew;
  double pageWidth_ = 0, pageHeight_ = 0;  // the client size the front page was drawn for
  bool reloadPending_ = false;
};

}  // namespace

int RunMainProgram(int argc, char** argv) {
  ui::InitApp(argc, argv);
  InstallSuiteDialogs();
  ui::RegisterForm(kFrontPage, [] { return MakeFrontPage(); });
  auto* frame = new WallPaper();
  ui::SetFrameWindow(frame);
  frame->load();
  ui::Post([frame] { frame->Form_Load(); });
  return ui::RunEventLoop();
}

}  // namespace tav
