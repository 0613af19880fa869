// Forms inside the frame: main and side forms, the suite's look, full-size
// scaling of forms and of the two boxes.
#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QRect>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <filesystem>
#include <functional>

#include "common/form_display.h"
#include "common/session.h"
#include "forms/dialog_scaling.h"
#include "forms/message_box.h"
#include "platform/app.h"
#include "platform/real_input.h"
#include "platform/script.h"
#include "platform/ui.h"
#include "tests/support/tolerance.h"

namespace tav {
namespace {
using test::Abs;
using ui::Kind;

class Display : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static bool made = false;
    if (std::exchange(made, true)) return;
    static int argc = 1;
    static char name[] = "forms_tests";
    static char* argv[] = {name, nullptr};
    ui::InitApp(argc, argv);
    auto* frame = new ui::Form("Wallpaper", ui::FormStyle::TopLevel);
    frame->add(Kind::Timer, "Timer1", 0, 0, 0, 0);
    frame->move(0, 0, 9600, 7200);
    frame->show();
    ui::SetFrameWindow(frame);
    S().NormalClientWidth = frame->scaleWidth();
    S().NormalClientHeight = frame->scaleHeight();
    for (const char* n : {"Main1", "Main2", "Side1"}) {
      ui::RegisterForm(n, [n] {
        auto f = std::make_unique<ui::Form>(n);
        f->move(0, 0, 3000, 1500);
        f->add(Kind::Label, "Title", 0, 0, 3000, 300);
        f->add(Kind::Label, "Boxed", 120, 600, 1200, 300).setBorderStyle(1);
        f->add(Kind::Label, "Plain", 120, 960, 1200, 300);
        f->add(Kind::CommandButton, "Command1", 1500, 600, 1200, 360);
        return f;
      });
    }
  }
  void SetUp() override { S().FullSize = 0; }
};

TEST_F(Display, MainFormReplacesEveryOtherFormAndSideFormSitsInTheCorner) {
  ShowMainForm("Main1");
  ShowSideForm("Side1");
  ui::Form* side = ui::LoadedForm("Side1");
  ASSERT_NE(side, nullptr);
  EXPECT_DOUBLE_EQ(side->left(), ui::FrameClientWidth() - side->width());
  EXPECT_DOUBLE_EQ(side->top(), ui::FrameClientHeight() - side->height());
  EXPECT_EQ(tav::Display().SideSlot.name, "Side1");

  // A side form moved away goes back on the next refocus.
  side->setLeft(0);
  RefocusSideForm(tav::Display().SideSlot);
  EXPECT_DOUBLE_EQ(side->left(), ui::FrameClientWidth() - side->width());

  ShowMainForm("Main2");
  ui::Form* main2 = ui::LoadedForm("Main2");
  ASSERT_NE(main2, nullptr);
  EXPECT_EQ(ui::LoadedForm("Side1"), nullptr);
  EXPECT_EQ(ui::LoadedForm("Main1"), nullptr);
  EXPECT_TRUE(tav::Display().SideSlot.name.empty());
  EXPECT_EQ(tav::Display().CurrentMainForm, "Main2");
  EXPECT_DOUBLE_EQ(main2->left(), 0);
  EXPECT_DOUBLE_EQ(main2->width(), S().NormalClientWidth);
  EXPECT_DOUBLE_EQ(main2->height(), S().NormalClientHeight);
  EXPECT_TRUE(ui::FrameWindow()->find("Timer1")->enabled());
  EXPECT_EQ(ui::FrameWindow()->find("Timer1")->interval(), 2000);
}

TEST_F(Display, StyleGivesGreyToBorderlessControlsAndTitlesTheFormWidth) {
  ShowMainForm("Main1");
  ui::Form& f = *ui::LoadedForm("Main1");
  f["Boxed"].setBackColor(ui::Rgb(255, 255, 255));
  f["Plain"].setBackColor(ui::Rgb(255, 255, 255));
  StyleForm(f);
  EXPECT_EQ(f["Boxed"].backColor(), ui::Rgb(255, 255, 255));
  EXPECT_EQ(f["Plain"].backColor(), kFormBackground);
  EXPECT_EQ(f["Command1"].backColor(), kFormBackground);
  StyleTitleLabel(f, f["Title"]);
  EXPECT_DOUBLE_EQ(f["Title"].width(), f.scaleWidth());
  EXPECT_EQ(f["Title"].backColor(), kTitleBlue);
  EXPECT_TRUE(f["Title"].fontBold());
}

TEST_F(Display, DialogScalingNeverCompoundsAndRestoresTheRecordedLayout) {
  // The headless screen is 800 x 600 pixels: 12000 x 9000 twips, factor 1.25.
  EXPECT_DOUBLE_EQ(ScreenScale(), 1.25);
  ui::Form box("Box");
  box.move(0, 0, 5000, 2000);
  ui::Control& label = box.add(Kind::Label, "Label1", 54.75, 120, 1000, 300);
  label.setFontSize(9);
  box.add(Kind::Timer, "Timer1", 0, 0, 0, 0);
  ScaleDialog(box, 1);
  ScaleDialog(box, 0);
  ScaleDialog(box, 0);
  EXPECT_DOUBLE_EQ(box.width(), 6250);
  EXPECT_DOUBLE_EQ(box.height(), 2500);
  EXPECT_DOUBLE_EQ(label.fontSize(), 11.25);
  EXPECT_DOUBLE_EQ(label.left(), 55 * 1.25) << "positions are kept as whole twips";
  EXPECT_DOUBLE_EQ(box.left(), (ui::FrameClientWidth() - 6250) / 2);
  ScaleDialog(box, -1);
  EXPECT_DOUBLE_EQ(box.width(), 5000);
  EXPECT_DOUBLE_EQ(label.fontSize(), 9);
  // A dialog wider than the client area is centred with a negative left.
  box.setWidth(ui::FrameClientWidth() + 1000);
  CentreOnFrame(box);
  EXPECT_DOUBLE_EQ(box.left(), -500);
}

TEST_F(Display, FullSizeStretchesAMainFormByTheFrameRatios) {
  ui::Form* frame = ui::FrameWindow();
  frame->setWindowState(2);
  ui::WaitUntil([frame] { return frame->scaleWidth() > S().NormalClientWidth; });
  S().FullSize = 1;
  ShowMainForm("Main1");
  ui::Form& f = *ui::LoadedForm("Main1");
  // The form was first given the normal client size, then stretched to the frame.
  const double rx = ui::FrameClientWidth() / S().NormalClientWidth,
               ry = ui::FrameClientHeight() / S().NormalClientHeight;
  EXPECT_DOUBLE_EQ(f.width(), ui::FrameClientWidth());
  EXPECT_CLOSE(f["Command1"].left(), 1500 * rx, Abs(1e-9));
  EXPECT_CLOSE(f["Command1"].height(), 360 * ry, Abs(1e-9));
  EXPECT_CLOSE(f["Command1"].fontSize(), f.fontSize() * std::min(rx, ry), Abs(1e-9));
  frame->setWindowState(0);
  S().FullSize = 0;
}

TEST_F(Display, ShownFormsFollowTheFrameWhenItIsResizedAndComeBackWhenItIsNot) {
  ui::Form* frame = ui::FrameWindow();
  frame->move(0, 0, 9600, 7200);
  ShowMainForm("Main1");
  ShowSideForm("Side1");
  ui::Form& main = *ui::LoadedForm("Main1");
  ui::Form& side = *ui::LoadedForm("Side1");
  const double normalW = S().NormalClientWidth, normalH = S().NormalClientHeight;
  const double sideW = side.width(), sideH = side.height();
  // Half as wide again and twice as high, in two steps: each rescales from
  // the size before it, never from the design twice over.
  frame->setWidth(frame->width() + 0.25 * normalW);
  FitShownFormsToFrame();
  frame->setWidth(frame->width() + 0.25 * normalW);
  frame->setHeight(frame->height() + normalH);
  FitShownFormsToFrame();
  ASSERT_DOUBLE_EQ(ui::FrameClientWidth(), 1.5 * normalW);
  ASSERT_DOUBLE_EQ(ui::FrameClientHeight(), 2 * normalH);
  EXPECT_DOUBLE_EQ(main.width(), ui::FrameClientWidth());
  EXPECT_DOUBLE_EQ(main.height(), ui::FrameClientHeight());
  EXPECT_CLOSE(main["Command1"].left(), 1500 * 1.5, Abs(1e-9));
  EXPECT_CLOSE(main["Command1"].height(), 360 * 2, Abs(1e-9));
  EXPECT_CLOSE(main["Command1"].fontSize(), main.fontSize() * 1.5, Abs(1e-9)) << "by the smaller stretch";
  // The side form keeps its share of the frame in the corner, where the
  // frame's timer now keeps it.
  EXPECT_CLOSE(side.width(), sideW * 1.5, Abs(1e-9));
  EXPECT_CLOSE(side.height(), sideH * 2, Abs(1e-9));
  EXPECT_DOUBLE_EQ(side.left(), ui::FrameClientWidth() - side.width());
  EXPECT_DOUBLE_EQ(side.top(), ui::FrameClientHeight() - side.height());
  RefocusSideForm(tav::Display().SideSlot);
  EXPECT_DOUBLE_EQ(side.left(), ui::FrameClientWidth() - side.width());

  // Back at the normal size the forms have their design geometry again.
  frame->move(frame->left(), frame->top(), 9600, 7200);
  FitShownFormsToFrame();
  EXPECT_CLOSE(main["Command1"].left(), 1500, Abs(1e-9));
  EXPECT_CLOSE(main["Command1"].height(), 360, Abs(1e-9));
  EXPECT_CLOSE(main["Command1"].fontSize(), main.fontSize(), Abs(1e-9));
  EXPECT_CLOSE(side.width(), sideW, Abs(1e-9));
  EXPECT_FALSE(FrameScaled());
}

// A form that shows itself while it loads, as one does that waits in a
// message box on its first activation: in a frame made larger, it is seen
// stretched from its first moment, as a main form, over the main form, and
// as a side form.
TEST_F(Display, AFormThatShowsItselfWhileItLoadsAppearsStretched) {
  struct Seen {
    double left = -1, width = -1, buttonLeft = -1;
  };
  static Seen seen;
  ui::RegisterForm("ShowsItself", [] {
    auto f = std::make_unique<ui::Form>("ShowsItself");
    f->move(0, 0, 3000, 1500);
    ui::Form* form = f.get();
    ui::Control* button = &f->add(Kind::CommandButton, "Command1", 1500, 600, 1200, 360);
    f->onLoad = [form] { form->show(); };
    f->onActivate = [form, button] {
      if (seen.width < 0) seen = {form->left(), form->width(), button->left()};
    };
    return f;
  });
  ui::Form* frame = ui::FrameWindow();
  frame->move(0, 0, 9600, 7200);
  frame->setWidth(frame->width() + 0.5 * S().NormalClientWidth);
  ASSERT_TRUE(FrameScaled());
  const double rx = ui::FrameClientWidth() / S().NormalClientWidth;
  const struct {
    const char* how;
    void (*show)();
    double left, width, buttonLeft;
  } cases[] = {
      {"main form", [] { ShowMainForm("ShowsItself"); }, 0, ui::FrameClientWidth(), 1500 * rx},
      {"over the main form", [] { ShowFormFullSize("ShowsItself"); }, 0, ui::FrameClientWidth(), 1500 * rx},
      {"side form", [] { ShowSideForm("ShowsItself"); }, ui::FrameClientWidth() - 3000 * rx, 3000 * rx, 1500 * rx},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    ShowMainForm("Main1");
    seen = {};
    c.show();
    EXPECT_CLOSE(seen.left, c.left, Abs(1e-9));
    EXPECT_CLOSE(seen.width, c.width, Abs(1e-9));
    EXPECT_CLOSE(seen.buttonLeft, c.buttonLeft, Abs(1e-9));
  }
  EXPECT_EQ(tav::Display().CurrentMainForm, "Main1");
  ShowMainForm("ShowsItself");
  EXPECT_EQ(tav::Display().CurrentMainForm, "ShowsItself");
  frame->move(0, 0, 9600, 7200);
  ShowMainForm("Main1");
}

TEST(KeptFrameSize, NeverBelowTheDesignSizeNorAboveTheScreen) {
  const struct {
    double w, h, screenW, screenH, keptW, keptH;
  } cases[] = {
      {14340, 10545, 19200, 15360, 14340, 10545},  // as the last program left it
      {4000, 3000, 19200, 15360, 9600, 7200},      // smaller than the forms are designed for
      {40000, 30000, 19200, 15360, 19200, 15360},  // saved on a larger screen
  };
  for (const auto& c : cases) {
    const FrameSize kept = KeptFrameSize(c.w, c.h, c.screenW, c.screenH);
    EXPECT_DOUBLE_EQ(kept.width, c.keptW) << c.w;
    EXPECT_DOUBLE_EQ(kept.height, c.keptH) << c.h;
  }
}

TEST(MessageBoxTitle, LongTitlesAreCutAndEveryTitleStandsBetweenBlanks) {
  const std::string t56(56, 'a');
  const std::string accented56 = "\u00e9" + std::string(55, 'b');  // 56 characters, 57 bytes
  struct Case {
    std::string title, shown;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"Notice", " Notice "},
      {"  padded  ", " padded "},
      {t56 + "xy", " " + t56 + "xy "},   // 58 characters: whole
      {t56 + "xyz", " " + t56 + ".. "},  // 59: the first 56 and ".."
      {accented56 + "xy", " " + accented56 + "xy "},
      {accented56 + "x\u00e9z", " " + accented56 + ".. "},
  };
  for (const Case& c : cases) EXPECT_EQ(BoxTitleText(c.title), c.shown) << c.title;
}

// The keys at the suite's two boxes, given as the windowing system gives
// them: to the window that has the focus, from there to its focus widget.
class BoxKeys : public Display {
 protected:
  void SetUp() override {
    Display::SetUp();
    InstallSuiteDialogs();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
      }
    ShowMainForm("Main1");
    ui::LoadedForm("Main1")->find("Command1")->setFocus();
  }

  static void Send(bool press, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool repeat = false) {
    QWindow* window = QGuiApplication::focusWindow();
    ASSERT_NE(window, nullptr);
    QString text;
    if (!(mods & (Qt::AltModifier | Qt::ControlModifier))) {
      if (key == Qt::Key_Return) text = QStringLiteral("\r");
      if (key == Qt::Key_Escape) text = QStringLiteral("\x1b");
      if (key == Qt::Key_Space || (key >= Qt::Key_0 && key <= Qt::Key_Z)) text = QString(QChar(key)).toLower();
    }
    if (mods & Qt::AltModifier)  // the modifier's own key goes down first and up last
      QTest::sendKeyEvent(press ? QTest::Press : QTest::Release, window, key, text, mods);
    else
      QTest::simulateEvent(window, press, key, mods, text, repeat);
  }
  static void Down(Qt::Key key) { Send(true, key); }
  static void Up(Qt::Key key) { Send(false, key); }
  static void Stroke(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    Send(true, key, mods);
    Send(false, key, mods);
  }
  // One auto-repeat of a held key, as the windowing system makes it: on an
  // X server a release and a press, which the toolkit does not always flag.
  static void Repeat(Qt::Key key, bool flagged = true) {
    Send(false, key, Qt::NoModifier, flagged);
    Send(true, key, Qt::NoModifier, flagged);
  }
  static void TypeText(const char* text) {
    for (const char* c = text; *c; ++c) Stroke(static_cast<Qt::Key>(QChar(*c).toUpper().unicode()));
  }

  struct Step {
    int ms;
    std::function<void()> act;
  };
  // Runs ask (a box's call) with the steps timed from its start, and tells
  // whether the steps answered the box. A box still standing after four
  // seconds is closed, so that a box the keys did not answer fails the test
  // instead of hanging it.
  static bool Timed(const std::vector<Step>& steps, const std::function<void()>& ask) {
    QObject context;
    for (const Step& s : steps) QTimer::singleShot(s.ms, &context, s.act);
    bool closed = false;
    QTimer::singleShot(4000, &context, [&closed] {
      for (const char* name : {ui::kMessageBoxForm, ui::kInputBoxForm})
        if (ui::Form* box = ui::LoadedForm(name)) {
          box->unload();
          closed = true;
        }
    });
    ask();
    return !closed;
  }
  static bool BoxStands(const char* name) {
    ui::Form* box = ui::LoadedForm(name);
    return box && box->visible();
  }
  static ui::Control& BoxControl(const char* form, const char* name) { return *ui::LoadedForm(form)->find(name); }
  static std::string FocusName(const char* form) {
    for (ui::Control* c : ui::LoadedForm(form)->controls())
      if (c->hasFocus()) return c->name();
    return "(none)";
  }
  static constexpr const char* kDelete = "Are you sure that you want to delete file /work/OUTPUT.TXT?";
};

// Keys held down from before the question (Space and Y) or from before Yes
// opened (Enter, gone down in the box), held past the pause after which Yes
// opens, and a Y typed ahead of the question, whose release reaches the box,
// answer nothing; neither does any key that gives Yes while Yes waits for
// its pause: a Y, Alt+Y, the word "yes", Enter, Space. Only a fresh key
// after the pause answers: Enter with Yes, N with No.
TEST_F(BoxKeys, KeysHeldOrTypedAheadOfAQuestionLeaveItUnanswered) {
  int answer = -1;
  bool standing = false;
  const auto held = {Qt::Key_Return, Qt::Key_Space, Qt::Key_Y};
  std::vector<Step> steps{{50, [] { Down(Qt::Key_Return); }}};
  for (int ms = 100; ms <= 1400; ms += 100)
    steps.push_back({ms, [held] {
                       for (Qt::Key k : held) Repeat(k);
                     }});
  // Once Yes has opened, however late a slow build lets its timer run.
  QObject poll;
  std::function<void()> afterThePause = [&] {
    if (!BoxStands(ui::kMessageBoxForm)) return;
    if (!BoxControl(ui::kMessageBoxForm, "YesButton").enabled()) {
      QTimer::singleShot(20, &poll, afterThePause);
      return;
    }
    for (Qt::Key k : held) Repeat(k);
    for (Qt::Key k : held) Up(k);
    standing = BoxStands(ui::kMessageBoxForm);
    // A person's next press of the key comes a while after its release.
    QTimer::singleShot(60, &poll, [] { Stroke(Qt::Key_Return); });
  };
  steps.push_back({1450, [&] { afterThePause(); }});
  Down(Qt::Key_Space);
  Down(Qt::Key_Y);
  Timed(steps, [&] { answer = SuiteMessageBox(kDelete, 4, "Erasing output file"); });
  EXPECT_TRUE(standing) << "a held key answered";
  EXPECT_EQ(answer, 6);

  Down(Qt::Key_Y);
  const std::vector<Step> early = {{50, [] { Up(Qt::Key_Y); }},
                                   {100, [] { Stroke(Qt::Key_Y, Qt::AltModifier); }},
                                   {150, [] { TypeText("yes"); }},
                                   {200, [] { Stroke(Qt::Key_Return); }},
                                   {250, [] { Stroke(Qt::Key_Space); }},
                                   {300, [&] {
                                      standing = BoxStands(ui::kMessageBoxForm);
                                      Stroke(Qt::Key_N);
                                    }}};
  Timed(early, [&] { answer = SuiteMessageBox(kDelete, 4, "Erasing output file"); });
  EXPECT_TRUE(standing) << "a key answered Yes before its pause";
  EXPECT_EQ(answer, 7);
}

// The same keys held on an X server, whose repeats come as releases and
// presses without the flag, each pair under one time stamp of the server:
// Enter held from before the question, Space and Y pressed while Yes waits
// for its pause (Space repeated as presses alone, as a server that reports
// repeats so does), all held well past the pause, answer nothing; a fresh N
// after their release answers No.
TEST_F(BoxKeys, KeysRepeatedWithoutTheFlagLeaveAQuestionUnanswered) {
  // The events carry the server's time, not the moment this test gets to
  // send them: a busy machine must not part a pair.
  static QElapsedTimer server;
  server.start();
  auto stamped = [](bool press, Qt::Key key, std::uint64_t time) {
    QWindow* window = QGuiApplication::focusWindow();
    ASSERT_NE(window, nullptr);
    const QString text = key == Qt::Key_Return ? QStringLiteral("\r") : QString(QChar(key)).toLower();
    QKeyEvent e(press ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier, text);
    e.setTimestamp(time);
    QCoreApplication::sendEvent(window, &e);
  };
  auto now = [] { return static_cast<std::uint64_t>(server.elapsed()) + 1; };
  int answer = -1;
  bool standing = false;
  // A repeat every 40 ms from 700 ms on, and on for twenty more once Yes
  // has opened, however late a slow build lets its timer run.
  QObject poll;
  int afterOpen = 0;
  std::function<void()> repeat = [&] {
    if (!BoxStands(ui::kMessageBoxForm)) return;
    const std::uint64_t t = now();
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Y}) {
      stamped(false, k, t);
      stamped(true, k, t + 1);
    }
    stamped(true, Qt::Key_Space, t);
    if (BoxControl(ui::kMessageBoxForm, "YesButton").enabled() && ++afterOpen > 20) {
      standing = BoxStands(ui::kMessageBoxForm);
      for (Qt::Key k : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Y}) stamped(false, k, now());
      QTimer::singleShot(100, &poll, [&] {
        stamped(true, Qt::Key_N, now());
        stamped(false, Qt::Key_N, now());
      });
      return;
    }
    QTimer::singleShot(40, &poll, repeat);
  };
  const std::vector<Step> steps{{100, [&] { stamped(true, Qt::Key_Space, now()); }},
                                {150, [&] { stamped(true, Qt::Key_Y, now()); }},
                                {700, [&] { repeat(); }}};
  stamped(true, Qt::Key_Return, now());
  Timed(steps, [&] { answer = SuiteMessageBox(kDelete, 4, "Erasing output file"); });
  EXPECT_TRUE(standing) << "a held key answered";
  EXPECT_EQ(answer, 7);
}

// Once the pointer has been over the box, which opens Yes at once, a key
// that goes down and comes up in the box answers with the button it names.
TEST_F(BoxKeys, AFreshKeyAnswersWithTheButtonItNames) {
  struct Case {
    int set;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    int answer;
  };
  const auto alt = Qt::AltModifier, none = Qt::NoModifier;
  const std::vector<Case> cases = {
      {4, {{Qt::Key_Y, none}}, 6},
      {4, {{Qt::Key_Y, alt}}, 6},
      {4, {{Qt::Key_Return, none}}, 6},
      {4, {{Qt::Key_Space, none}}, 6},
      {4, {{Qt::Key_N, alt}}, 7},
      {4, {{Qt::Key_Escape, none}}, 7},  // Escape is No, or Cancel where the box has it
      {3, {{Qt::Key_Escape, none}}, 2},
      {5, {{Qt::Key_Escape, none}}, 2},
      {0, {{Qt::Key_Escape, none}}, 0},
      {4, {{Qt::Key_Tab, none}, {Qt::Key_Return, none}}, 7},
      {0, {{Qt::Key_O, none}}, 1},
      {1, {{Qt::Key_C, none}}, 2},
      {5, {{Qt::Key_R, none}}, 4},
      {2, {{Qt::Key_I, none}}, 5},
      {5, {{Qt::Key_Tab, none}, {Qt::Key_Space, none}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "set " << c.set << ", key " << c.keys.back().first);
    int answer = -1;
    const std::vector<Step> steps = {
        {10, [] { ui::SendMouse(BoxControl(ui::kMessageBoxForm, "Label2"), ui::MouseAction::Move); }},
        {20, [&c] {
           for (const auto& [key, mods] : c.keys) Stroke(key, mods);
         }}};
    EXPECT_TRUE(Timed(steps, [&] { answer = SuiteMessageBox("Go on?", c.set, "Question"); }))
        << "the keys left the box standing";
    EXPECT_EQ(answer, c.answer);
  }
}

// Tab walks the Cancel/Retry box's buttons round, and the button it reaches
// shows that it has the focus by a frame inside its face: the face is drawn
// otherwise than the face of the same button given the focus by a click,
// which the style outlines as it outlines the default button, with no frame.
TEST_F(BoxKeys, TabShowsTheFocusOnTheButtonItReaches) {
  std::vector<std::string> focus;
  QImage focused, byClick;
  const std::vector<Step> steps = {{100, [&] {
                                      Stroke(Qt::Key_Tab);
                                      focus.push_back(FocusName(ui::kMessageBoxForm));
                                      QWidget* cancel = QApplication::focusWidget();
                                      ASSERT_NE(cancel, nullptr);
                                      focused = cancel->grab().toImage();
                                      // The same button with the focus, as a click gives it.
                                      QWidget* window = cancel->window();
                                      window->setAttribute(Qt::WA_KeyboardFocusChange, false);
                                      byClick = cancel->grab().toImage();
                                      window->setAttribute(Qt::WA_KeyboardFocusChange, true);
                                      Stroke(Qt::Key_Tab);
                                      focus.push_back(FocusName(ui::kMessageBoxForm));
                                      Stroke(Qt::Key_Tab, Qt::ShiftModifier);
                                      focus.push_back(FocusName(ui::kMessageBoxForm));
                                      Stroke(Qt::Key_Escape);
                                    }}};
  Timed(steps,
        [] { SuiteMessageBox("Text string\r\n12a\r\nis not a valid number!", 5, "Error in reading text as number"); });
  EXPECT_EQ(focus, (std::vector<std::string>{"NoButton", "YesButton", "NoButton"}));
  EXPECT_FALSE(focused.isNull());
  ASSERT_EQ(focused.size(), byClick.size());
  const QRect face = focused.rect().adjusted(2, 2, -2, -2);  // inside the outline
  EXPECT_NE(focused.copy(face), byClick.copy(face)) << "the focus does not show on the button";
}

// The input box answers from the keyboard under the same rule: Enter gives
// OK with what was typed, Escape and Alt+C Cancel, Alt+O OK, Space the
// button Tab reached; Tab goes round the text and the open buttons and back
// to the text. Enter and Escape held or typed ahead of the box answer
// nothing.
TEST_F(BoxKeys, TheInputBoxAnswersFromTheKeyboardAsTheMessageBoxDoes) {
  static const std::string kCancelled = "(cancelled: no text)";
  std::vector<std::string> trail;
  auto tab = [&trail] {
    Stroke(Qt::Key_Tab);
    trail.push_back(FocusName(ui::kInputBoxForm));
  };
  struct Case {
    const char* given;
    std::function<void()> keys;
    std::string answer;
    std::vector<std::string> trail;
  };
  const std::vector<Case> cases = {
      {"",
       [] {
         TypeText("12");
         Stroke(Qt::Key_Return);
       },
       "12",
       {}},
      {"abc", [] { Stroke(Qt::Key_Escape); }, kCancelled, {}},
      {"abc", [] { Stroke(Qt::Key_C, Qt::AltModifier); }, kCancelled, {}},
      {"abc", [] { Stroke(Qt::Key_O, Qt::AltModifier); }, "abc", {}},
      {"",
       [&tab] {
         TypeText("x");
         tab();
         tab();
         tab();
         TypeText("y");
         Stroke(Qt::Key_Return);
       },
       "y",  // Tab back into the text selects it, as anywhere
       {"OKButton", "CancelButton", "Text1"}},
      {"abc",
       [&tab] {
         tab();
         tab();
         Stroke(Qt::Key_Space);
       },
       kCancelled,
       {"OKButton", "CancelButton"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer + " after " + c.given);
    trail.clear();
    std::string answer = "(none)";
    EXPECT_TRUE(Timed({{10, c.keys}}, [&] {
      answer = SuiteInputBox("Text string", "Title", c.given).value_or(kCancelled);
    })) << "the keys left the box standing";
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(trail, c.trail);
  }

  bool standing = false;
  std::vector<Step> held;
  for (int ms = 100; ms <= 500; ms += 100) held.push_back({ms, [] { Repeat(Qt::Key_Return); }});
  held.push_back({600, [] {
                    Up(Qt::Key_Return);
                    Up(Qt::Key_Escape);
                  }});
  held.push_back({700, [&] {
                    standing = BoxStands(ui::kInputBoxForm);
                    Stroke(Qt::Key_O, Qt::AltModifier);
                  }});
  Down(Qt::Key_Return);
  Down(Qt::Key_Escape);
  std::string answer;
  Timed(held, [&] { answer = SuiteInputBox("Text string", "Title", "abc").value_or(kCancelled); });
  EXPECT_TRUE(standing) << "a key held or typed ahead answered";
  EXPECT_EQ(answer, "abc");
}

}  // namespace
}  // namespace tav
