#include "forms/message_box.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <random>
#include <vector>

#include "common/dialogs.h"
#include "common/session.h"
#include "forms/deliberate_key.h"
#include "forms/dialog_scaling.h"
#include "platform/app.h"
#include "platform/script.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/output_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;
using ui::Rgb;

constexpr ui::Color kBoxGrey = Rgb(224, 224, 224);
constexpr ui::Color kTitleBlue = Rgb(0, 0, 255);

// Hand-over state between the calls and the forms, one set per program.
struct BoxState {
  std::string text, title, defaultText;
  int buttonSet = 0;
  std::string answer;       // caption of the pressed button
  std::string inputAnswer;  // input box: the marker while waiting
  bool inputCancelled = false;
};
BoxState gBox;

void StyleTitleBar(Control& label) {
  label.setTop(0);
  label.setForeColor(Rgb(255, 255, 255));
  label.setFontBold(true);
  label.setBackColor(kTitleBlue);
  label.setBorderStyle(1);
  label.setAutoSize(true);
  label.setAutoSize(false);
  label.setHeight(label.height() * 1.1);
}

// The boxes' rescale timer: the first tick notes the full-size switch, each
// later one rescales the box when the switch has changed since.
class RescaleWatch {
 public:
  void tick(ui::Form& box) {
    if (!ticked_) {
      ticked_ = true;
      seen_ = S().FullSize;
      return;
    }
    if (S().FullSize != seen_) {
      ScaleDialog(box, S().FullSize == 1 ? 0 : -1);
      seen_ = S().FullSize;
    }
  }

 private:
  bool ticked_ = false;
  int seen_ = 0;
};

// Tab and Shift+Tab in a box: the focus goes round the open controls and
// never leaves the box, showing where it is.
void WalkFocus(const std::vector<Control*>& stops, bool backwards) {
  std::vector<Control*> open;
  int at = -1;
  for (Control* c : stops) {
    if (!c->visible() || !c->enabled()) continue;
    if (c->hasFocus()) at = static_cast<int>(open.size());
    open.push_back(c);
  }
  if (open.empty()) return;
  const int n = static_cast<int>(open.size());
  const int next = at < 0 ? (backwards ? n - 1 : 0) : (at + (backwards ? n - 1 : 1)) % n;
  open[static_cast<std::size_t>(next)]->setKeyboardFocus();
}

// The shown button whose caption begins with the letter of the key code.
Control* ButtonOfLetter(const std::vector<Control*>& buttons, int code) {
  if (code < 'A' || code > 'Z') return nullptr;
  for (Control* b : buttons) {
    const std::string caption = b->caption();
    if (b->visible() && !caption.empty() && std::toupper(static_cast<unsigned char>(caption[0])) == code) return b;
  }
  return nullptr;
}

class MyMessageBoxFrm : public ui::Form {
 public:
  MyMessageBoxFrm() : Form(ui::kMessageBoxForm) {
    move(0, 0, 6510, 4665);
    setBackColor(kBoxGrey);
    setFontName("Arial");
    setFontSize(9);
    Label1 = &add(Kind::Label, "Label1", 0, 0, 6405, 285);
    Frame1 = &add(Kind::Frame, "Frame1", 0, 360, 6495, 1815);
    Label2 = &add(Kind::Label, "Label2", 120, 240, 6135, 1095, Frame1);
    NoButton = &add(Kind::CommandButton, "NoButton", 1320, 1440, 1095, 300, Frame1);
    CancelOKButton = &add(Kind::CommandButton, "CancelOKButton", 2640, 1440, 1095, 300, Frame1);
    YesButton = &add(Kind::CommandButton, "YesButton", 3960, 1440, 1095, 300, Frame1);
    Timer1 = &add(Kind::Timer, "Timer1", 0, 0, 0, 0);
    Timer2 = &add(Kind::Timer, "Timer2", 0, 0, 0, 0);
    Label1->setFontBold(true);
    Label1->setForeColor(Rgb(255, 255, 255));
    Label1->setBackColor(kTitleBlue);
    Label1->setBorderStyle(1);
    Frame1->setBackColor(kBoxGrey);
    Label2->setBackColor(kBoxGrey);
    NoButton->setCaption("No");
    CancelOKButton->setCaption("Cancel/OK");
    YesButton->setCaption("Yes");
    for (Control* b : {NoButton, CancelOKButton, YesButton}) {
      b->setEnabled(false);
      b->setBackColor(kBoxGrey);
      b->onClick = [this, b] { AnswerWithButton(*b); };
      b->onMouseMove = [this, b](int, int, double, double) { HoverButton(*b); };
    }
    Timer1->setInterval(1500);
    Timer2->setEnabled(false);
    Timer1->onTimer = [this] { Timer1_Timer(); };
    Timer2->onTimer = [this] { watch_.tick(*this); };
    auto surface = [this](int, int, double, double) { SurfaceMouseMove(); };
    onMouseMove = surface;
    Frame1->onMouseMove = surface;
    Label1->onMouseMove = surface;
    Label2->onMouseMove = surface;
    // The form hears every key before the button that has the focus.
    onKeyDown = [this](int& code, int shift) { KeyDown(code, shift); };
    onKeyUp = [this](int& code, int shift) { KeyUp(code, shift); };
    onLoad = [this] {
      LayOutMessageBox();
      Timer1->setEnabled(true);
    };
  }

 private:
  void SetUpButtonsAndTexts(std::string& title, std::string& text) {
    title = gBox.title;
    text = gBox.text;
    const int set = gBox.buttonSet;
    for (Control* b : {NoButton, CancelOKButton, YesButton}) b->setVisible(false);
    auto showAs = [](Control* b, const char* caption) {
      b->setVisible(true);
      b->setCaption(caption);
    };
    switch (set) {
      case 1:
        showAs(NoButton, "OK");
        showAs(YesButton, "Cancel");
        break;
      case 2:
        showAs(NoButton, "Abort");
        showAs(CancelOKButton, "Retry");
        showAs(YesButton, "Ignore");
        break;
      case 3:
        showAs(NoButton, "No");
        showAs(CancelOKButton, "Cancel");
        showAs(YesButton, "Yes");
        break;
      case 4:
        showAs(NoButton, "No");
        showAs(YesButton, "Yes");
        break;
      case 5:
        showAs(NoButton, "Cancel");
        showAs(YesButton, "Retry");
        break;
      default:
        showAs(CancelOKButton, "OK");
        break;
    }
    fullSizeSeen_ = S().FullSize;
    title = BoxTitleText(title);
    WrapText(text, 75);
  }

  void LayOutMessageBox() {
    Frame1->setBorderStyle(0);
    Timer1->setEnabled(false);
    Timer2->setEnabled(true);
    const double gap = NoButton->top() - Label2->top() - Label2->height();
    const double W = NoButton->width(), H = NoButton->height();
    std::string title, text;
    SetUpButtonsAndTexts(title, text);
    Label1->setCaption(title);
    StyleTitleBar(*Label1);
    Label2->setCaption(text);
    Frame1->setLeft(0);
    Frame1->setTop(Label1->height());
    Label2->setTop(300);
    Label2->setAutoSize(true);
    Label2->setAutoSize(false);
    const double m = 0.05 * W;
    const double F = MaxOf(MaxOf(Label1->width(), Label2->width() + 2 * m), 3 * W + 4 * m);
    for (Control* b : {NoButton, CancelOKButton, YesButton}) b->setHeight(b->width() * H / W);
    Frame1->setWidth(F);
    setWidth(1.1 * F);
    Frame1->setLeft((scaleWidth() - F) / 2);
    NoButton->setLeft(m);
    YesButton->setLeft(F - m - W);
    CancelOKButton->setLeft((F - W) / 2);
    Label2->setLeft((F - Label2->width()) / 2);
    const double buttonTop = Label2->top() + Label2->height() + gap;
    for (Control* b : {NoButton, CancelOKButton, YesButton}) b->setTop(buttonTop);
    Frame1->setTop(Label1->height());
    Frame1->setHeight(buttonTop + NoButton->height() + gap);
    setHeight(Frame1->top() + Frame1->height());
    gBox.answer.clear();
    Label1->setLeft(0);
    Label1->setWidth(scaleWidth());
    Label1->setAlignment(2);
    show();
    refresh();
    ScaleDialog(*this, 1);
    if (fullSizeSeen_ == 1) ScaleDialog(*this, 0);
    setMousePointer(0);
    ui::SetScreenMousePointer(0);
    Timer2->setInterval(500);
  }

  // Yes or OK becomes the answer of Enter; it takes the focus unless the
  // keys have put it on another button.
  void EnableAffirmativeButton() {
    bool keysChose = false;
    for (Control* b : {NoButton, CancelOKButton, YesButton}) {
      b->setDefault(false);
      keysChose = keysChose || (b->visible() && b->enabled() && b->hasFocus());
    }
    for (const char* want : {"Yes", "OK"}) {
      for (Control* b : {NoButton, YesButton, CancelOKButton}) {
        if (b->visible() && b->caption() == want) {
          b->setEnabled(true);
          b->setDefault(true);
          if (!keysChose) b->setFocus();
        }
      }
    }
  }

  bool Affirmative(const Control& b) const { return b.caption() == "Yes" || b.caption() == "OK"; }

  // A fresh key in the box is as deliberate an act as the pointer moved
  // over it, except for Yes and OK, which wait for the pause as Enter does.
  // Tab and Shift+Tab walk the open buttons, round and never out of the
  // box; Enter and Space answer with the button that has the focus (Enter
  // else with the default one), a button's first letter (alone or with
  // Alt) with that button, and Escape ends the box without an answer, as a
  // close does; each only as told under DeliberateKey.
  void KeyDown(int& code, int shift) {
    const int key = code;
    code = 0;  // every key of the box is the box's, none its buttons'
    const std::vector<Control*> buttons{NoButton, CancelOKButton, YesButton};
    if (!ui::KeyAutoRepeat())
      for (Control* b : buttons)
        if (b->visible() && !Affirmative(*b)) b->setEnabled(true);
    if (key == ui::KeyTab) {
      WalkFocus(buttons, (shift & ui::ShiftKey) != 0);
      return;
    }
    if (key == ui::KeyEscape) {
      keys_.down(key, nullptr, true);
      return;
    }
    Control* target = nullptr;
    if (key == ui::KeyReturn || key == ui::KeySpace) {
      for (Control* b : buttons)
        if (b->hasFocus()) target = b;
      if (!target && key == ui::KeyReturn) target = defaultButton();
    } else if ((shift & ui::CtrlKey) == 0) {
      target = ButtonOfLetter(buttons, key);
    }
    // Every key that goes down is noted, so that its repeats are told as such.
    keys_.down(key, target && target->visible() && target->enabled() ? target : nullptr, false);
  }

  void KeyUp(int& code, int) {
    Control* target = nullptr;
    bool closes = false;
    if (!keys_.up(code, target, closes)) return;
    code = 0;
    if (closes) {
      gBox.answer.clear();
      unload();
    } else if (target->visible() && target->enabled()) {
      AnswerWithButton(*target);
    }
  }

  void SurfaceMouseMove() {
    Timer1->setInterval(1500);
    Timer1->setEnabled(true);
    for (Control* b : {NoButton, CancelOKButton, YesButton}) b->setEnabled(true);
    EnableAffirmativeButton();
  }

  void HoverButton(Control& b) {
    Timer1->setEnabled(false);
    b.setDefault(true);
  }

  void AnswerWithButton(Control& b) {
    b.setEnabled(false);
    gBox.answer = b.caption();
    unload();
  }

  void Timer1_Timer() {
    setFocus();
    EnableAffirmativeButton();
    ui::SetScreenMousePointer(0);
  }

  Control *Label1, *Frame1, *Label2, *NoButton, *CancelOKButton, *YesButton, *Timer1, *Timer2;
  int fullSizeSeen_ = 0;
  RescaleWatch watch_;
  DeliberateKey keys_;
};

class MyInputBoxFrm : public ui::Form {
 public:
  MyInputBoxFrm() : Form(ui::kInputBoxForm) {
    move(0, 0, 5130, 2625);
    setBackColor(kBoxGrey);
    setFontName("Arial");
    setFontSize(9);
    Label1 = &add(Kind::Label, "Label1", 0, 0, 5085, 285);
    Frame1 = &add(Kind::Frame, "Frame1", 0, 240, 5055, 2175);
    Label2 = &add(Kind::Label, "Label2", 120, 120, 3855, 1095, Frame1);
    Text1 = &add(Kind::TextBox, "Text1", 120, 1320, 4695, 285, Frame1);
    OKButton = &add(Kind::CommandButton, "OKButton", 120, 1680, 1095, 300, Frame1);
    CancelButton = &add(Kind::CommandButton, "CancelButton", 3720, 1680, 1095, 300, Frame1);
    Timer1 = &add(Kind::Timer, "Timer1", 0, 0, 0, 0, Frame1);
    Timer2 = &add(Kind::Timer, "Timer2", 0, 0, 0, 0, Frame1);
    Label1->setFontBold(true);
    Label1->setForeColor(Rgb(255, 255, 255));
    Label1->setBackColor(kTitleBlue);
    Label1->setBorderStyle(1);
    Frame1->setBorderStyle(0);
    Frame1->setBackColor(kBoxGrey);
    Label2->setBackColor(kBoxGrey);
    Text1->setForeColor(Rgb(160, 0, 0));  // red that reads on white (8.4:1)
    OKButton->setCaption("OK");
    OKButton->setEnabled(false);
    CancelButton->setCaption("Cancel");
    Timer1->setInterval(1500);
    Timer1->setEnabled(true);
    Timer1->onTimer = [this] {
      setFocus();
      ui::SetScreenMousePointer(0);
    };
    Timer2->onTimer = [this] { watch_.tick(*this); };
    // OK stays the default: Enter gives the typed text.
    Text1->onChange = [this] { OKButton->setEnabled(true); };
    OKButton->onClick = [this] {
      OKButton->setEnabled(false);
      gBox.inputCancelled = false;
      gBox.inputAnswer = std::string(TrimBlanks(Text1->text()));
      unload();
    };
    CancelButton->onClick = [this] {
      CancelButton->setEnabled(false);
      gBox.inputCancelled = true;
      gBox.inputAnswer.clear();
      unload();
    };
    auto toText = [this](int, int, double, double) { Text1->setFocus(); };
    onMouseMove = toText;
    Label1->onMouseMove = toText;
    Label2->onMouseMove = toText;
    Frame1->onMouseMove = [this](int, int, double, double) {
      Timer1->setEnabled(true);
      Text1->setFocus();
    };
    OKButton->onMouseMove = [this](int, int, double, double) { FocusHoveredButton(*OKButton); };
    CancelButton->onMouseMove = [this](int, int, double, double) { FocusHoveredButton(*CancelButton); };
    onDeactivate = [this] { setFocus(); };
    onKeyDown = [this](int& code, int shift) { KeyDown(code, shift); };
    onKeyUp = [this](int& code, int) {
      Control* target = nullptr;
      bool closes = false;
      if (!keys_.up(code, target, closes)) return;
      code = 0;
      if (target->visible() && target->enabled()) target->click();
    };
    onLoad = [this] { LayOutInputBox(); };
  }

 private:
  // The keys answer as in the message box, under the same DeliberateKey:
  // Tab walks the text and the open buttons, Enter gives OK (or the button
  // that has the focus), Space the button that has it, Escape Cancel, Alt
  // and a button's first letter that button. Other keys type.
  void KeyDown(int& code, int shift) {
    const int key = code;
    const std::vector<Control*> buttons{OKButton, CancelButton};
    Control* focused = nullptr;
    for (Control* b : buttons)
      if (b->hasFocus()) focused = b;
    Control* target = nullptr;
    if (key == ui::KeyTab) {
      code = 0;
      WalkFocus({Text1, OKButton, CancelButton}, (shift & ui::ShiftKey) != 0);
      return;
    }
    if (key == ui::KeyEscape)
      target = CancelButton;
    else if (key == ui::KeyReturn)
      target = focused ? focused : OKButton;
    else if (key == ui::KeySpace && focused)
      target = focused;
    else if ((shift & ui::AltKey) != 0 && (shift & ui::CtrlKey) == 0)
      target = ButtonOfLetter(buttons, key);
    keys_.down(key, target && target->visible() && target->enabled() ? target : nullptr, false);
    if (target) code = 0;
  }

  void FocusHoveredButton(Control& b) {
    Timer1->setEnabled(false);
    b.setFocus();
  }

  void LayOutInputBox() {
    const double gap = Text1->top() - Label2->top() - Label2->height();
    const double buttonRatio = OKButton->height() / OKButton->width();
    const double textRatio = Text1->height() / Text1->width();
    std::string prompt = gBox.text;
    WrapText(prompt, 70);
    Label1->setCaption(gBox.title);
    Text1->setText(gBox.defaultText);
    Label2->setCaption(prompt);
    StyleTitleBar(*Label1);
    Label1->setLeft(0);
    Label1->refresh();
    Frame1->setLeft(0);
    Frame1->setTop(Label1->height());
    Label2->setAutoSize(true);
    Label2->setAutoSize(false);
    const double W = OKButton->width();
    const double m = 0.05 * W;
    const double w = MaxOf(2 * W + 2 * m, MaxOf(MaxOf(Text1->width(), Label1->width()), Label2->width()));
    Label2->setWidth(w);
    Text1->setHeight(Text1->width() * textRatio);
    for (Control* b : {OKButton, CancelButton}) {
      b->setHeight(OKButton->width() * buttonRatio);
      b->setVisible(true);
    }
    OKButton->setCaption("OK");
    CancelButton->setCaption("Cancel");
    Frame1->setWidth(w);
    setWidth(1.1 * w);
    Frame1->setLeft((scaleWidth() - w) / 2);
    Label2->setLeft((w - Label2->width()) / 2);
    Text1->setTop(Label2->top() + Label2->height() + gap);
    Text1->setLeft(Label2->left());
    for (Control* b : {OKButton, CancelButton}) b->setTop(Text1->top() + Text1->height() + gap);
    Frame1->setHeight(OKButton->top() + OKButton->height() + 2 * gap);
    setHeight(Frame1->top() + Frame1->height() + gap);
    Frame1->setTop(scaleHeight() - Frame1->height());
    Label1->setLeft(0);
    Label1->setWidth(scaleWidth());
    Label1->setAlignment(2);
    Text1->setWidth(Label2->width());
    OKButton->setLeft(Label2->left());
    CancelButton->setLeft(Label2->left() + Label2->width() - CancelButton->width());
    show();
    refresh();
    ScaleDialog(*this, 1);
    if (S().FullSize == 1) ScaleDialog(*this, 0);
    OKButton->setDefault(true);
    Text1->setFocus();
    ui::SetScreenMousePointer(0);
    Timer2->setInterval(500);
    Timer2->setEnabled(true);
  }

  Control *Label1, *Frame1, *Label2, *Text1, *OKButton, *CancelButton, *Timer1, *Timer2;
  RescaleWatch watch_;
  DeliberateKey keys_;
};

class SuiteDialogs : public DialogProvider {
 public:
  int messageBox(const std::string& text, int style, const std::string& title) override {
    return SuiteMessageBox(text, style, title);
  }
  std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                      const std::string& def) override {
    return SuiteInputBox(prompt, title, def);
  }
};

int AnswerCode(const std::string& caption) {
  static const std::array<const char*, 8> captions{"", "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};
  for (size_t i = 1; i < captions.size(); ++i)
    if (caption == captions[i]) return static_cast<int>(i);
  return 0;
}

// A box ended without a button (Escape, a close) answers as its Cancel, or
// its No where it has no Cancel: a caller that asks "No?" must not read the
// end of a question as its Yes.
int AnswerOfAnEndWithoutAButton(int buttonSet) {
  switch (buttonSet) {
    case 1:
    case 3:
    case 5:
      return kCancel;
    case 4:
      return kNo;
    default:
      return kNoAnswer;
  }
}

}  // namespace

int ReduceButtonSet(int style) { return style > 5 ? style % 16 : style; }

std::string BoxTitleText(const std::string& title) {
  if (title.empty()) return title;
  // Lengths count characters, not the bytes of their UTF-8 form, so that a
  // cut never splits a character.
  std::vector<size_t> starts;
  for (size_t i = 0; i < title.size(); ++i)
    if ((static_cast<unsigned char>(title[i]) & 0xC0) != 0x80) starts.push_back(i);
  std::string t = title;
  if (starts.size() > 58) t = title.substr(0, starts[56]) + "..";
  return " " + std::string(TrimBlanks(t)) + " ";
}

int SuiteMessageBox(const std::string& text, int style, const std::string& title) {
  gBox.answer.clear();
  gBox.buttonSet = ReduceButtonSet(style);
  gBox.text = text;
  gBox.title = title;
  ui::Form* box = ui::FormByName(ui::kMessageBoxForm);
  if (!box) return 0;
  const ui::KeepKeyboardFocus keys;
  box->load();
  CentreOnFrame(*box);
  ui::WaitUntil([box] { return !gBox.answer.empty() || !box->isLoaded(); });
  if (box->isLoaded()) box->unload();
  const int answer = AnswerCode(gBox.answer);
  return answer != kNoAnswer ? answer : AnswerOfAnEndWithoutAButton(gBox.buttonSet);
}

std::optional<std::string> SuiteInputBox(const std::string& prompt, const std::string& title,
                                         const std::string& defaultText) {
  gBox.text = prompt;
  gBox.title = title;
  gBox.defaultText = defaultText;
  // Reseeding the program's shared generator from the clock is part of the
  // box's behaviour: code that draws random numbers after it relies on it.
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  const std::string marker = "\x01marker" + std::to_string(std::rand());
  gBox.inputAnswer = marker;
  gBox.inputCancelled = false;
  ui::Form* box = ui::FormByName(ui::kInputBoxForm);
  if (!box) return std::nullopt;
  const ui::KeepKeyboardFocus keys;
  box->load();
  CentreOnFrame(*box);
  ui::WaitUntil([box, &marker] { return gBox.inputAnswer != marker || !box->isLoaded(); });
  if (box->isLoaded()) box->unload();
  if (gBox.inputCancelled || gBox.inputAnswer == marker) return std::nullopt;
  return gBox.inputAnswer;
}

void InstallSuiteDialogs() {
  ui::RegisterForm(ui::kMessageBoxForm, [] { return std::make_unique<MyMessageBoxFrm>(); });
  ui::RegisterForm(ui::kInputBoxForm, [] { return std::make_unique<MyInputBoxFrm>(); });
  static SuiteDialogs dialogs;
  SetDialogProvider(&dialogs);
}

}  // namespace tav
