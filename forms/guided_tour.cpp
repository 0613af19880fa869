#include "forms/guided_tour.h"

#include <cmath>

#include "common/browser.h"
#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/session.h"
#include "files/list_file.h"
#include "forms/wallpaper.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/text_lines.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

class GuidedTour : public ui::Form {
 public:
  GuidedTour() : Form("GuidedTour") {
    move(0, 0, 7935, 3780);
    setBorderStyle(1);
    setFontName("MS Sans Serif");
    setFontSize(8.25);
    setFontBold(true);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 6855, 375);
    Label0->setCaption(" Guided tour");
    Label1 = &add(Kind::Label, "Label1", 120, 480, 7695, 2655);
    Label1->setBackColor(ui::Rgb(255, 255, 255));
    Label1->setForeColor(kTextRed);
    Label1->setBorderStyle(1);
    Label1->setWordWrap(true);
    Picture1 = &add(Kind::PictureBox, "Picture1", 120, 3240, 630, 420);
    Picture1->setBorderStyle(0);
    Command1 = &add(Kind::CommandButton, "Command1", 840, 3240, 1455, 375);
    Command1->setCaption("Never");
    Command1->setFontName("Arial");
    Command1->setFontSize(9.75);
    Command1->setFontBold(true);
    Command3 = &add(Kind::CommandButton, "Command3", 2400, 3240, 1455, 375);
    Command3->setCaption("Not now");
    Command2 = &add(Kind::CommandButton, "Command2", 3960, 3240, 1455, 375);
    Command2->setCaption("Yes");
    Check1 = &add(Kind::CheckBox, "Check1", 5520, 3240, 2175, 375);
    Check1->setCaption("Take ONLINE tour");

    Command1->onClick = [this] { Command1_Click(); };
    Command2->onClick = [this] { Command2_Click(); };
    Command3->onClick = [this] { Command3_Click(); };
    onLoad = [this] { Form_Load(); };
    onActivate = [this] { Form_Activate(); };
  }

 private:
  void Form_Load() {
    ApplyStandardFontToForm(*this);
    const std::string program = ProgramName();
    minimizes_ = Frame().MinimizeForTour;
    // The page found at start-up, in the spelling it has on disk.
    offlinePage_ = InFolder(S().MainFolder, program + ".HTM");
    onlinePage_ = HomeAddress() + "TavolinTours/" + program + ".HTM";

    std::string text =
        "This module comes with a guided tour, which is accessible via the default web browser. "
        "If you use Tavolin for the first time, it is strongly recommended that you take this guided tour. ";
    if (Frame().TourAvailability == 1) {
      text += std::string("This guided tour is available offline at") + kCrLf + "     " + offlinePage_ + kCrLf +
              "and online at" + kCrLf + "     " + onlinePage_;
      Check1->setVisible(true);
      Check1->setValue(0);
    } else {
      text += std::string("This guided tour is available online only, at") + kCrLf + "     " + onlinePage_;
      Check1->setValue(1);
      Check1->setVisible(false);
    }
    text += std::string(kCrLf) + "Do you want to take the guided tour? ";
    if (minimizes_)
      text += "If you click 'Yes', Tavolin will be minimized: restore it from the desktop's list of open windows. ";
    text +=
        "If you click 'Not now', this window will disappear, but this message will be shown again the next time. "
        "If you click 'Never', you will no longer be bothered by this message. However, if you take the guided "
        "tour on how to get data (File > How to get data) you will see this message again.";
    text += kCrLf;
    Label1->setCaption(text);
  }

  void Form_Activate() {
    DrawIcon();
    Label0->setCaption(" Guided tour");
    StyleTitleLabel(*this, *Label0);
    if (!focusGiven_) {
      focusGiven_ = true;
      Command2->setFocus();
    }
  }

  // A small globe: the tour is read in the web browser.
  void DrawIcon() {
    Picture1->cls();
    const double cx = 315, cy = 210, r = 180;
    std::vector<std::pair<double, double>> disc;
    for (int i = 0; i < 32; ++i) {
      const double a = 2 * M_PI * i / 32;
      disc.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    Picture1->fillPolygon(disc, ui::Rgb(0, 0, 160));
    const ui::Color line = ui::Rgb(120, 200, 255);
    Picture1->drawLine(cx - r, cy, cx + r, cy, line);
    Picture1->drawLine(cx, cy - r, cx, cy + r, line);
    for (int i = 0; i < 32; ++i) {
      const double a1 = 2 * M_PI * i / 32, a2 = 2 * M_PI * (i + 1) / 32;
      Picture1->drawLine(cx + 0.45 * r * std::cos(a1), cy + r * std::sin(a1), cx + 0.45 * r * std::cos(a2),
                         cy + r * std::sin(a2), line);
    }
    Picture1->refresh();
  }

  // "Yes".
  void Command2_Click() {
    const std::string page = Check1->value() == 1 ? onlinePage_ : offlinePage_;
    // A failure has been told by the browser's own message.
    AroundOpen around;
    around.button = Command2;
    around.minimize = minimizes_;
    around.opened = [this] { Close(); };
    around.ended = [this](bool shown) {
      if (shown) return;
      Command1->setEnabled(false);
      Command2->setEnabled(false);
      Command3->setCaption("Cancel");
    };
    OpenWithBrowser(this, page, std::move(around));
  }

  // "Not now".
  void Command3_Click() { Close(); }

  // "Never".
  void Command1_Click() {
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    Command3->setEnabled(false);
    // Where the work folder cannot be written the offer simply comes again
    // next time; it is no reason to stop the program, so the result is not asked.
    const std::string marker = InFolder(S().WorkFolder, ProgramName() + ".NOT");
    const std::string page = ui::JoinPath(S().MainFolder, std::string(TrimBlanks(ProgramFileName())) + ".HTM");
    WriteLines(marker, {Quoted(" does not want to see the message regarding guided tour " + page)});
    Close();
  }

  void Close() {
    Display().FirstSideSlot = {};
    Display().SideSlot = {};
    hide();
    unload();
  }

  bool minimizes_ = false;
  bool focusGiven_ = false;
  std::string offlinePage_, onlinePage_;
  Control *Label0, *Label1, *Picture1, *Command1, *Command2, *Command3, *Check1;
};

}  // namespace

void RegisterGuidedTour() {
  ui::RegisterForm("GuidedTour", [] { return std::make_unique<GuidedTour>(); });
}

}  // namespace tav
