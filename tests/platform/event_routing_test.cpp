// Mouse and key events as a person gives them, through the windowing
// system's delivery: the control under the pointer takes its mouse events
// and its container and form hear nothing of them; a disabled control passes
// them on to what lies under it; a form without a control that takes the
// focus gets its keys itself.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/app.h"
#include "platform/real_input.h"
#include "platform/script.h"
#include "platform/ui_internal.h"
#include "tests/platform/test_form.h"

namespace tav::test {
namespace {

using ui::Control;
using ui::Kind;
using ui::MouseAction;

class EventRouting : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    form = std::make_unique<ui::Form>("Routing", ui::FormStyle::TopLevel);
    form->move(0, 0, 9000, 6000);
    picture = &form->add(Kind::PictureBox, "Picture1", 120, 120, 3000, 1500);
    inPicture = &form->add(Kind::Label, "Label1", 0, 0, 900, 300, picture);
    label = &form->add(Kind::Label, "Label2", 3600, 120, 1500, 300);
    off = &form->add(Kind::Label, "Label3", 3600, 600, 1500, 300);
    off->setEnabled(false);
    offInPicture = &form->add(Kind::Label, "Label4", 1800, 900, 900, 300, picture);
    offInPicture->setEnabled(false);
    button = &form->add(Kind::CommandButton, "Command1", 3600, 1200, 1500, 450);
    text = &form->add(Kind::TextBox, "Text1", 3600, 1800, 1500, 360);
    list = &form->add(Kind::ListBox, "List1", 3600, 2400, 1500, 1200);
    for (const char* item : {"alpha", "beta", "gamma"}) list->addItem(item);
    cover = &form->add(Kind::Label, "Label5", 6000, 120, 1500, 900);
    covering = &form->add(Kind::Label, "Label6", 6300, 300, 900, 450);
    form->onMouseMove = Count("form move");
    form->onMouseDown = Count("form down");
    form->onClick = [this] { ++heard["form click"]; };
    for (Control* c : {picture, inPicture, label, off, offInPicture, button, text, list}) {
      c->onMouseMove = Count(c->name() + " move");
      c->onMouseDown = Count(c->name() + " down");
      c->onClick = [this, c] { ++heard[c->name() + " click"]; };
      c->onDblClick = [this, c] { ++heard[c->name() + " dblclick"]; };
    }
    form->show();
    ui::DoEvents();
  }

  std::function<void(int, int, double, double)> Count(const std::string& what) {
    return [this, what](int, int, double, double) { ++heard[what]; };
  }

  std::unique_ptr<ui::Form> form;
  Control *picture, *inPicture, *label, *off, *offInPicture, *button, *text, *list, *cover, *covering;
  std::map<std::string, int> heard;
};

TEST_F(EventRouting, TheControlUnderThePointerTakesTheMouseAndNothingAboveItHearsOfIt) {
  const std::vector<std::pair<Control*, std::map<std::string, int>>> cases = {
      {inPicture, {{"Label1 move", 1}}},       // not the picture, not the form
      {label, {{"Label2 move", 1}}},           // not the form
      {off, {{"form move", 1}}},               // disabled: the form under it
      {offInPicture, {{"Picture1 move", 1}}},  // disabled: its container
      {button, {{"Command1 move", 1}}},        // a button lets moves go; the form still hears nothing
      {list, {{"List1 move", 1}}},
  };
  for (const auto& [c, want] : cases) {
    SCOPED_TRACE(c->name());
    heard.clear();
    EXPECT_EQ(ui::SendMouse(*c, MouseAction::Move), "");
    EXPECT_EQ(heard, want);
  }
}

TEST_F(EventRouting, ClicksReachTheControlAndTheBareFormAlike) {
  EXPECT_EQ(ui::SendMouse(*label, MouseAction::Click), "");
  EXPECT_EQ(heard, (std::map<std::string, int>{{"Label2 move", 1}, {"Label2 down", 1}, {"Label2 click", 1}}));

  heard.clear();
  EXPECT_EQ(ui::SendMouse(*button, MouseAction::Click), "");
  EXPECT_EQ(heard["Command1 click"], 1) << "the button's own click, through the toolkit";
  EXPECT_EQ(heard["form down"] + heard["form click"], 0);

  heard.clear();
  EXPECT_EQ(ui::SendMouse(*off, MouseAction::Click), "");
  EXPECT_EQ(heard, (std::map<std::string, int>{{"form move", 1}, {"form down", 1}, {"form click", 1}}));

  // A click gives a text box the focus, as a person's click does.
  EXPECT_EQ(ui::SendMouse(*text, MouseAction::Click), "");
  ui::DoEvents();
  EXPECT_TRUE(text->hasFocus());
}

TEST_F(EventRouting, AListItemIsClickedAndDoubleClickedWhereItShows) {
  EXPECT_EQ(ui::SendMouse(*list, MouseAction::Click, 2), "");
  EXPECT_EQ(list->listIndex(), 2);
  EXPECT_EQ(heard["List1 click"], 1);
  heard.clear();
  EXPECT_EQ(ui::SendMouse(*list, MouseAction::DoubleClick, 1), "");
  EXPECT_EQ(list->listIndex(), 1);
  EXPECT_EQ(heard["List1 dblclick"], 1);
  EXPECT_NE(ui::SendMouse(*list, MouseAction::Click, 3).find("item 3 in List1"), std::string::npos);
}

TEST_F(EventRouting, ACoveredOrHiddenControlCannotBePointedAt) {
  EXPECT_EQ(ui::SendMouse(*cover, MouseAction::Move), "Label5 not to be covered (Label6 lies over its centre)");
  cover->setVisible(false);
  EXPECT_EQ(ui::SendMouse(*cover, MouseAction::Move), "Label5 to be visible");
}

TEST_F(EventRouting, AFormWithoutAFocusControlGetsItsKeysOnce) {
  auto bare = std::make_unique<ui::Form>("Keys", ui::FormStyle::TopLevel);
  bare->move(0, 0, 4800, 3600);
  bare->add(Kind::Label, "Label1", 120, 120, 1500, 300);
  std::vector<std::pair<int, int>> downs;
  int presses = 0;
  bare->onKeyDown = [&](int& code, int shift) { downs.push_back({code, shift}); };
  bare->onKeyPress = [&](int&) { ++presses; };
  bare->show();
  bare->impl()->window->activateWindow();
  bare->impl()->window->setFocus();
  ui::DoEvents();
  ASSERT_EQ(QApplication::focusWidget(), bare->impl()->window.data());

  struct Case {
    std::string key;
    int code, shift, presses;
  };
  const std::vector<Case> cases = {
      {"F10", ui::KeyF10, 0, 0},       {"Alt+M", 'M', ui::AltKey, 0},  // a command, not a character
      {"Down", ui::KeyDown, 0, 0},     {"x", 'X', 0, 1},
      {"Escape", ui::KeyEscape, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    downs.clear();
    presses = 0;
    ui::KeyChord chord;
    ASSERT_EQ(ui::ParseKeyChord(c.key, chord), "");
    EXPECT_EQ(ui::SendKey(chord), "");
    EXPECT_EQ(downs, (std::vector<std::pair<int, int>>{{c.code, c.shift}}));
    EXPECT_EQ(presses, c.presses);
  }
}

TEST_F(EventRouting, KeysOfAControlAreNotHeardAgainByTheFormItPassesThrough) {
  int formDowns = 0, textDowns = 0;
  form->onKeyDown = [&](int&, int) { ++formDowns; };
  text->onKeyDown = [&](int&, int) { ++textDowns; };
  form->impl()->window->activateWindow();
  text->setFocus();
  ui::DoEvents();
  ui::KeyChord chord;
  ASSERT_EQ(ui::ParseKeyChord("F5", chord), "");  // a key the text box leaves unused
  EXPECT_EQ(ui::SendKey(chord), "");
  EXPECT_EQ(textDowns, 1);
  EXPECT_EQ(formDowns, 1) << "the form previews its controls' keys once";
}

// A key held down in a text box inside a container: the form hears it go
// down, each auto-repeat as one, and come up, each once, although the text
// box leaves the key unused and it passes on through the container.
TEST_F(EventRouting, AHeldKeyIsHeardByTheFormOnceAnEventWithItsRepeatsMarked) {
  Control& inner = form->add(Kind::TextBox, "Text2", 0, 600, 1500, 360, picture);
  inner.setVisible(true);
  std::vector<std::pair<int, bool>> downs, ups;
  form->onKeyDown = [&](int& code, int) { downs.emplace_back(code, ui::KeyAutoRepeat()); };
  form->onKeyUp = [&](int& code, int) { ups.emplace_back(code, ui::KeyAutoRepeat()); };
  form->impl()->window->activateWindow();
  ui::DoEvents();
  inner.setFocus();
  ui::DoEvents();
  ASSERT_TRUE(inner.hasFocus());
  ui::KeyChord chord;
  ASSERT_EQ(ui::ParseKeyChord("F5", chord), "");  // a key the text box leaves unused
  for (ui::KeyAction a : {ui::KeyAction::Down, ui::KeyAction::Repeat, ui::KeyAction::Up})
    EXPECT_EQ(ui::SendKey(chord, a), "");
  const int f5 = ui::KeyF1 + 4;
  EXPECT_EQ(downs, (std::vector<std::pair<int, bool>>{{f5, false}, {f5, true}}));
  EXPECT_EQ(ups, (std::vector<std::pair<int, bool>>{{f5, true}, {f5, false}}));
  EXPECT_FALSE(ui::KeyAutoRepeat()) << "outside a key event";
}

// The keyboard reaches what a double click does: Enter on a list that acts
// on a double click, and Space where Space does not toggle a choice.
TEST_F(EventRouting, EnterAndSpaceOnAListActAsItsDoubleClick) {
  Control& multi = form->add(Kind::ListBox, "List2", 5400, 2400, 1500, 1200);
  multi.setMultiSelect(true);
  for (const char* item : {"one", "two"}) multi.addItem(item);
  multi.onDblClick = [this] { ++heard["List2 dblclick"]; };
  form->impl()->window->activateWindow();
  struct Case {
    Control* list;
    std::string key;
    int index, dblclicks;
  };
  const std::vector<Case> cases = {
      {list, "Enter", 1, 1},   {list, "Space", 2, 1},   {list, "Enter", -1, 0},  // no item chosen: nothing to act on
      {&multi, "Enter", 0, 1}, {&multi, "Space", 1, 0},  // Space ticks an item of a multiple choice
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list->name() + " " + c.key + " " + std::to_string(c.index));
    heard.clear();
    c.list->setListIndex(c.index);
    c.list->setFocus();
    ui::DoEvents();
    ui::KeyChord chord;
    ASSERT_EQ(ui::ParseKeyChord(c.key, chord), "");
    EXPECT_EQ(ui::SendKey(chord), "");
    EXPECT_EQ(heard[c.list->name() + " dblclick"], c.dblclicks);
  }
}

// The program's frame window, which the child forms made after it go into.
std::unique_ptr<ui::Form> MadeFrame() {
  EnsureApp();
  auto frame = std::make_unique<ui::Form>("Frame", ui::FormStyle::TopLevel);
  frame->move(0, 0, 9000, 7000);
  ui::SetFrameWindow(frame.get());
  return frame;
}

TEST(EventRoutingInAFrame, AChildFormsMouseEventsAreNotTheFrames) {
  auto frame = MadeFrame();
  auto child = std::make_unique<ui::Form>("Child");
  child->move(0, 0, 4800, 3600);
  Control& off = child->add(Kind::Label, "Label1", 120, 120, 1500, 300);
  off.setEnabled(false);  // its events belong to the child form's surface
  std::map<std::string, int> heard;
  child->onMouseMove = [&](int, int, double, double) { ++heard["child move"]; };
  child->onClick = [&] { ++heard["child click"]; };
  frame->onMouseMove = [&](int, int, double, double) { ++heard["frame move"]; };
  frame->onClick = [&] { ++heard["frame click"]; };
  frame->show();
  child->show();
  ui::DoEvents();
  EXPECT_EQ(ui::SendMouse(off, MouseAction::Click), "");
  EXPECT_EQ(heard, (std::map<std::string, int>{{"child move", 1}, {"child click", 1}}));
  child.reset();
  ui::SetFrameWindow(nullptr);
}

// A form brought forward while the suite's box stands, refocused (as the
// frame's timer does with a side form) or newly shown, goes under the box:
// the box's answer stays in view.
TEST(EventRoutingInAFrame, AFormBroughtForwardStaysUnderAStandingBox) {
  auto frame = MadeFrame();
  auto options = std::make_unique<ui::Form>("Options");
  options->move(0, 0, 8000, 5000);
  ui::RegisterForm(ui::kMessageBoxForm, [] {
    auto box = std::make_unique<ui::Form>(ui::kMessageBoxForm);
    box->move(1500, 1500, 3600, 1800);
    box->add(Kind::CommandButton, "OK", 1200, 900, 1200, 360).setCaption("OK");
    return box;
  });
  frame->show();
  options->show();
  ui::Form* box = ui::FormByName(ui::kMessageBoxForm);
  box->show();
  ui::DoEvents();
  Control& ok = (*box)["OK"];
  EXPECT_EQ(ui::MouseTargetProblem(ok), "");
  options->setFocus();
  ui::DoEvents();
  EXPECT_EQ(ui::MouseTargetProblem(ok), "") << "after the form under it was refocused";
  auto later = std::make_unique<ui::Form>("Later");
  later->move(0, 0, 8000, 5000);
  later->show();
  ui::DoEvents();
  EXPECT_EQ(ui::MouseTargetProblem(ok), "") << "after a form was shown";
  box->unload();
  later.reset();
  options.reset();
  ui::DoEvents();
  frame.reset();
  ui::SetFrameWindow(nullptr);
}

TEST(KeyChords, NamesModifiersAndCharacters) {
  struct Case {
    std::string spec;
    int key, modifiers;
    std::string text;
  };
  const std::vector<Case> good = {
      {"F10", Qt::Key_F10, 0, ""},
      {"f1", Qt::Key_F1, 0, ""},
      {"Alt+F", 'F', ui::AltKey, "F"},
      {"alt+f", 'F', ui::AltKey, "f"},
      {"Ctrl+C", 'C', ui::CtrlKey, "\x03"},
      {"Shift+Tab", Qt::Key_Tab, ui::ShiftKey, "\t"},
      {"Ctrl+Shift+Home", Qt::Key_Home, ui::CtrlKey | ui::ShiftKey, ""},
      {"Enter", Qt::Key_Return, 0, "\r"},
      {"esc", Qt::Key_Escape, 0, "\x1b"},
      {"+", '+', 0, "+"},
      {"é", 0xC9, 0, "é"},
  };
  for (const Case& c : good) {
    SCOPED_TRACE(c.spec);
    ui::KeyChord chord;
    ASSERT_EQ(ui::ParseKeyChord(c.spec, chord), "");
    EXPECT_EQ(chord.key, c.key);
    EXPECT_EQ(chord.modifiers, c.modifiers);
    EXPECT_EQ(chord.text, c.text);
  }
  for (const std::string bad : {"", "F13", "F0", "Hyper+X", "Alt+", "xy", "Alt+Foo"}) {
    ui::KeyChord chord;
    EXPECT_NE(ui::ParseKeyChord(bad, chord), "") << bad;
  }
}

}  // namespace
}  // namespace tav::test
