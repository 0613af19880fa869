#include "forms/wallpaper.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "common/browser.h"
#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/session.h"
#include "files/list_file.h"
#include "forms/guided_tour.h"
#include "forms/message_box.h"
#include "forms/picture_help.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/ui.h"
#include "text/core/numtext.h"

namespace tav {

FrameState& Frame() {
  static FrameState f;
  return f;
}

namespace {

using ui::Control;
using ui::Kind;

class Wallpaper : public ui::Form {
 public:
  Wallpaper(std::string firstForm, bool isMainProgram, std::function<void()> startInSession)
      : Form("Wallpaper", ui::FormStyle::TopLevel),
        firstForm_(std::move(firstForm)),
        isMainProgram_(isMainProgram),
        startInSession_(std::move(startInSession)) {
    setCaption("Tavolin");
    setBackColor(ui::Rgb(192, 192, 192));
    Picture1 = &add(Kind::PictureBox, "Picture1", 0, 0, 9480, 375);
    Picture1->setBackColor(ui::Rgb(0, 0, 255));
    Picture1->setForeColor(ui::Rgb(255, 255, 255));
    // The tool controls inside the bar, never seen: work lists and the
    // carriers of the standard and the list font. Each is made when first
    // asked for by name; until then the carriers' fonts are those of
    // ApplyStandardFont and ApplyListFont.
    addWhenNeeded(Kind::DriveListBox, "Drive1", 0, 0, 1200, 300, Picture1, [](Control& c) {
      for (const auto& d : ui::Drives()) c.addItem(d);
    });
    addWhenNeeded(Kind::DirListBox, "Dir1", 0, 0, 1200, 300, Picture1);
    addWhenNeeded(Kind::FileListBox, "File1", 0, 0, 1200, 300, Picture1);
    addWhenNeeded(Kind::ListBox, "List1", 0, 0, 1200, 300, Picture1);
    addWhenNeeded(Kind::TextBox, "NotepadText", 0, 0, 1200, 300, Picture1, [](Control& c) {
      c.setVisible(false);
      c.setLocked(true);
      c.setFontName("Courier New");
      c.setFontSize(9.75);
      c.setFontBold(true);
    });
    addWhenNeeded(Kind::TextBox, "ArialText", 0, 0, 1200, 300, Picture1, [](Control& c) {
      c.setVisible(false);
      c.setLocked(true);
      c.setFontName("Arial");
      c.setFontSize(9);
      c.setFontBold(true);
      c.setFontItalic(false);
    });
    addWhenNeeded(Kind::Label, "Label1", 0, 0, 1200, 300, Picture1, [](Control& c) { c.setBorderStyle(1); });
    Timer1 = &add(Kind::Timer, "Timer1", 0, 0, 0, 0);
    Timer1->setEnabled(false);
    Timer1->onTimer = [] {
      RefocusFirstSideForm(Display().FirstSideSlot);
      RefocusSideForm(Display().SideSlot);
    };
    onResize = [this] { Form_Resize(); };
    onUnload = [this] {
      if (isMainProgram_) {
        DeleteActiveModule();
        ui::ExitProgram(0);
      }
      // The frame's close leaves the forms as a button that goes elsewhere
      // does: each is unloaded, so that a result a form holds for a later
      // write is kept (forms/kept_on_leaving.h).
      std::vector<ui::Form*> forms;
      for (ui::Form* f : ui::LoadedForms())
        if (f != this) forms.push_back(f);
      for (ui::Form* f : forms) f->unload();
      EndModule();
    };
  }

  void Form_Load() {
    Session& s = S();
    FrameState& f = Frame();
    f.FrameReady = 0;
    Picture1->setHeight(0);
    move(left(), top(), 9600, 7200);
    s.NormalClientWidth = scaleWidth();
    s.NormalClientHeight = scaleHeight();
    ReadMainFolder();
    f.FrameCaption = caption();
    s.WorkFolder = WorkFolderArgument();
    // A work folder named relative to the folder the program started in
    // stays that folder's after the program has gone into the start-up
    // folder: its files, the guard among them, and the hand-over take the
    // whole path.
    if (!s.WorkFolder.empty() && std::filesystem::path(s.WorkFolder).is_relative())
      s.WorkFolder = (std::filesystem::path(ui::InitialFolder()) / s.WorkFolder).lexically_normal().string();
    bool noWorkFolder = false;
    if (s.WorkFolder.empty()) {
      s.WorkFolder = DefaultWorkFolder();
      noWorkFolder = true;
      s.OwnWorkFolder = 0;
    } else {
      // A work folder of the user's own is told from the default by its
      // name alone: the default's write test in the main folder (a file
      // made and removed) is left for a folder named like the default.
      s.OwnWorkFolder = IsDefaultWorkFolder(s.WorkFolder) ? 0 : 1;
    }
    MakeDirPath(s.WorkFolder);
    std::string cap = caption() + " (Module " + ProgramName() + ")";
    if (s.TestRun == 1) {
      cap += " [TEST RUN]";
      noWorkFolder = false;
    }
    setCaption(cap);
    PreviousInstanceCheck();
    // Placed and sized before it is first shown: the window system puts a
    // window shown at a place with its frame there, so the frame opens where
    // the previous program left its frame, not a title bar lower.
    const double scale = ScreenScale();
    s.FullSize = scale == 1.0 ? 0 : ReadFullSize();
    Display().fullSizeAtStart = s.FullSize;
    // On a screen larger than the normal frame the user may make the frame
    // larger, never smaller than the forms' design size.
    if (scale > 1.0) setMinimumSize(9600, 7200);
    // A Cancel of the number dialogue about the stored position ends the
    // program. A frame that opens maximized gets the normal size and place
    // first, which it takes when the user restores it.
    if (!RestoreWindowPos(*this)) EndModule();
    if (s.FullSize == 1) setWindowState(2);
    show();
    f.FrameCaption = caption();
    if (const std::string problem = EnterStartFolder(); !problem.empty()) {
      // A program other than the main one was started for the data of the
      // folder named: it has nothing to work on, and the main program
      // starts in the folder taken instead.
      ShowMessage(problem, 0, "Tavolin module " + ProgramName());
      if (!isMainProgram_) EndModule();
    }
    f.FrameReady = 1;
    ReadGlobalVar();
    homeAddress_ = HomeAddress();
    if (s.TestRun == 1) SetResearchSwitches();  // the spare item keeps the value read
    if (noWorkFolder && !isMainProgram_) StandAloneRefusal();
    if (startInSession_) startInSession_();
    ShowFormByName(firstForm_);
    Timer1->setInterval(2000);
    Timer1->setEnabled(true);
    GuidedTourCheck();
    WriteActiveModule();
  }

 private:
  // The guard is checked and taken in one step, so that of two programs
  // started together only one runs; a guard left by a program that no
  // longer runs is replaced.
  void PreviousInstanceCheck() {
    if (S().TestRun == 1) return;
    const GuardAttempt attempt = TakeActiveModule();
    switch (attempt.result) {
      case GuardAttempt::Result::Taken:
        return;
      case GuardAttempt::Result::NotWritable:
        ShowMessage(WorkFolderNotWritableMessage(attempt.cause), 0, "Warning");
        ui::ExitProgram(0);
      case GuardAttempt::Result::HeldByOther:
        break;
    }
    std::string name = UpperCase(attempt.holder.name);
    StripQuotes(name, 0);
    ShowMessage(attempt.holder.present ? "A previous instance of Tavolin module " + name +
                                             " is running! End it first." + GuardElsewhereAdvice(attempt.holder)
                                       : GuardBeingTakenMessage(),
                0, "Error!");
    ui::ExitProgram(0);
  }

  [[noreturn]] void StandAloneRefusal() {
    show();
    ShowMessage(std::string("This program will not run stand alone! ") +
                    "It runs only via the main program (TAVOLIN). " +
                    "Please read the instructions on how to run Tavolin! " + "You can find them on web page " + "\r\n" +
                    homeAddress_ + "TAVOLIN.HTM " + "\r\n" + "or in Tavolin itself. ",
                0, ProgramName() + ".EXE");
    // The guard goes before the main program comes, or it would see it taken.
    DeleteActiveModule();
    ui::StartProgram(ProgramPath(kMainProgram), {S().WorkFolder});
    ui::ExitProgram(0);
  }

  int ReadFullSize() {
    const auto mode = ReadFullSizeFile(InFolder(S().WorkFolder, kFullSizeFile));
    return mode && *mode == 1 ? 1 : 0;
  }

  void GuidedTourCheck() {
    FrameState& f = Frame();
    f.TourAvailability = 0;
    const std::string program = ProgramName();
    if (FileExists(InFolder(S().WorkFolder, program + ".NOT")) == 1) return;
    if (FileExists(InFolder(S().MainFolder, program + ".HTM")) == 1) {
      f.TourAvailability = 1;
    } else if (FileExists(InFolder(S().MainFolder, "TOURSLIST.TXT")) == 1) {
      std::ifstream in(InFolder(S().MainFolder, "TOURSLIST.TXT"), std::ios::binary);
      std::string line;
      int n = 0;
      while (std::getline(in, line)) {
        if (n++ % 2 != 0) continue;  // the second line of each pair is not compared
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        StripQuotes(line, 0);
        if (UpperCase(line) == program + ".HTM") f.TourAvailability = 2;
      }
    }
    if (f.TourAvailability > 0 && ui::FormByName("GuidedTour")) ShowSideFormByName("GuidedTour");
  }

  void Form_Resize() {
    FrameState& f = Frame();
    if (f.FrameReady <= 0) return;
    if (windowState() == 1) {
      setCaption("TAVOLIN");
      Timer1->setEnabled(false);
      return;
    }
    setCaption(f.FrameCaption);
    Timer1->setInterval(2000);
    Timer1->setEnabled(true);
    if (ScreenScale() > 1.0) {
      // The user sizes and maximizes the frame; the forms follow, and the
      // mode is the one the message boxes and the next program take.
      S().FullSize = windowState() == 2 ? 1 : 0;
      if (!fitPending_) {
        fitPending_ = true;
        ui::Post([this] {
          fitPending_ = false;
          FitShownFormsToFrame();
        });
      }
      return;
    }
    // A screen no larger than the normal frame: the frame keeps its normal size.
    if (windowState() != 0) setWindowState(0);
    if (height() != 7200 || width() != 9600) {
      ui::Post([this] {
        if (windowState() == 0 && (height() != 7200 || width() != 9600)) {
          setHeight(7200);
          setWidth(9600);
        }
      });
    }
  }

  std::string firstForm_;
  bool isMainProgram_;
  std::function<void()> startInSession_;
  std::string homeAddress_;
  bool fitPending_ = false;  // a resize is to be followed once the events of this one are handled
  Control *Picture1, *Timer1;
};

}  // namespace

int RunModule(int argc, char** argv, const ModuleSetup& setup) {
  ui::InitApp(argc, argv);
  InstallSuiteDialogs();
  RegisterGuidedTour();
  RegisterPictureHelp();
  if (setup.registerForms) setup.registerForms();
  SetCurrentTraits(setup.selection);
  SetCurrentModelTraits(setup.model);
  Frame().MinimizeForTour = setup.minimizeForTour;
  if (setup.start) setup.start();
  Frame().FirstForm = setup.firstForm;
  auto* frame = new Wallpaper(setup.firstForm, setup.isMainProgram, setup.startInSession);
  ui::SetFrameWindow(frame);
  frame->load();
  ui::Post([frame] { frame->Form_Load(); });
  return ui::RunEventLoop();
}

}  // namespace tav
