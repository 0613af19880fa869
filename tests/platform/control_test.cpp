// Controls over their Qt widgets: a text box that rebuilds its widget keeps
// every property, and a write to a property the kind lacks changes nothing
// when no script runs.
#include <gtest/gtest.h>

#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

#include <memory>

#include "platform/ui_internal.h"
#include "tests/platform/test_form.h"

namespace tav::test {
namespace {

using ui::Kind;
using ui::Rgb;

class ControlWidgets : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    form = std::make_unique<ui::Form>("Rebuild", ui::FormStyle::TopLevel);
    form->move(0, 0, 9000, 6000);
    before = &form->add(Kind::CommandButton, "Before", 120, 120, 1200, 360);
    text = &form->add(Kind::TextBox, "Text1", 1500, 600, 3000, 450);
    after = &form->add(Kind::CommandButton, "After", 120, 1200, 1200, 360);
    form->show();
  }
  QWidget* Widget(ui::Control* c) const { return c->impl()->widget; }
  // Where each widget stands among its siblings (the stacking order) and in
  // the focus chain from the form's window.
  static int StackPosition(QWidget* w) { return static_cast<int>(w->parentWidget()->children().indexOf(w)); }
  int FocusPosition(QWidget* w) const {
    QWidget* start = form->impl()->window;
    int i = 0;
    for (QWidget* x = start->nextInFocusChain(); x != start && i < 1000; x = x->nextInFocusChain(), ++i)
      if (x == w) return i;
    return -1;
  }

  std::unique_ptr<ui::Form> form;
  ui::Control *before = nullptr, *text = nullptr, *after = nullptr;
};

TEST_F(ControlWidgets, ATextBoxTurningMultiLineKeepsEveryProperty) {
  int changes = 0, keys = 0;
  text->onChange = [&] { ++changes; };
  text->onKeyPress = [&](int&) { ++keys; };
  text->setText("kept text");
  text->setFontName("Courier New");
  text->setFontSize(12);
  text->setFontBold(true);
  text->setFontItalic(true);
  text->setFontUnderline(true);
  text->setBackColor(Rgb(10, 20, 30));
  text->setForeColor(Rgb(200, 100, 50));
  text->setBorderStyle(0);
  text->setAlignment(1);
  text->setLocked(true);
  text->setTabStop(false);
  text->setToolTip("a tip");
  text->setScrollBars(2);
  text->setEnabled(false);
  text->move(1515, 615, 3015, 915);
  changes = 0;

  text->setMultiLine(true);

  auto* e = qobject_cast<QPlainTextEdit*>(Widget(text));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(changes, 0) << "a rebuild is no change of the text";
  EXPECT_EQ(e->toPlainText(), QStringLiteral("kept text"));
  EXPECT_EQ(text->text(), "kept text");
  EXPECT_EQ(e->font().family(), QStringLiteral("Courier New"));
  EXPECT_EQ(e->font().pixelSize(), 16);  // 12 points at 96 dots an inch
  EXPECT_TRUE(e->font().bold());
  EXPECT_TRUE(e->font().italic());
  EXPECT_TRUE(e->font().underline());
  EXPECT_EQ(e->palette().color(QPalette::Active, QPalette::Base), QColor(10, 20, 30));
  EXPECT_EQ(e->palette().color(QPalette::Active, QPalette::Text), QColor(200, 100, 50));
  EXPECT_EQ(e->frameShape(), QFrame::NoFrame);
  EXPECT_EQ(e->document()->defaultTextOption().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_TRUE(e->isReadOnly());
  EXPECT_FALSE(e->focusPolicy() & Qt::TabFocus) << "left out of the tab order";
  EXPECT_TRUE(e->focusPolicy() & Qt::ClickFocus);
  EXPECT_EQ(e->toolTip(), QStringLiteral("a tip"));
  EXPECT_EQ(e->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_FALSE(e->isEnabled());
  EXPECT_TRUE(e->isVisible());
  EXPECT_EQ(e->geometry(), QRect(101, 41, 201, 61));
  // Its place among the other controls.
  EXPECT_LT(StackPosition(Widget(before)), StackPosition(e));
  EXPECT_LT(StackPosition(e), StackPosition(Widget(after)));
  EXPECT_LT(FocusPosition(Widget(before)), FocusPosition(e));
  EXPECT_LT(FocusPosition(e), FocusPosition(Widget(after)));
  EXPECT_EQ(ui::ControlOfWidget(e), text);
  EXPECT_EQ(ui::ControlOfWidget(e->viewport()), text);

  // The suite's events still reach the control.
  text->setEnabled(true);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QApplication::sendEvent(e, &press);
  EXPECT_EQ(keys, 1);
  text->setLocked(false);
  e->setPlainText(QStringLiteral("typed"));
  EXPECT_EQ(changes, 1);
}

TEST_F(ControlWidgets, ATextBoxTurningSingleLineAgainKeepsItsProperties) {
  text->setText("secret");
  text->setPasswordChar(true);
  text->setAlignment(2);
  text->setVisible(false);
  text->setMultiLine(true);
  text->setMultiLine(false);

  auto* e = qobject_cast<QLineEdit*>(Widget(text));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->text(), QStringLiteral("secret"));
  EXPECT_EQ(e->echoMode(), QLineEdit::Password);
  EXPECT_EQ(e->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_FALSE(e->isVisible());
  EXPECT_FALSE(text->visible());
  EXPECT_TRUE(e->focusPolicy() & Qt::TabFocus);
  text->setVisible(true);
  EXPECT_TRUE(e->isVisible());
}

TEST_F(ControlWidgets, WithoutAScriptAWriteToAPropertyTheKindLacksChangesNothing) {
  ui::Control& label = form->add(Kind::Label, "Label1", 120, 2000, 1200, 300);
  label.setCaption("Value 1");
  ::testing::internal::CaptureStderr();
  label.addItem("x");
  label.setValue(4);
  label.setMultiLine(true);
  text->setValue(7);
  text->addItem("x");
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(label.listCount(), 0);
  EXPECT_EQ(label.value(), 0);
  EXPECT_EQ(label.caption(), "Value 1");
  EXPECT_FALSE(label.multiLine());
  EXPECT_EQ(text->value(), 0);
  EXPECT_EQ(text->text(), "");
  EXPECT_NE(err.find("form Rebuild, control Label1 (label) has no property AddItem"), std::string::npos) << err;
  EXPECT_NE(err.find("control Text1 (text box) has no property Value"), std::string::npos) << err;
}

}  // namespace
}  // namespace tav::test

namespace tav::test {
namespace {

// Items appended at once read back as if added one by one, and a list of
// many thousand items (every list box lays out uniform rows) shows at once
// and picks its items as any.
TEST_F(ControlWidgets, ItemsAddedAtOnceAreItemsLikeAnyOther) {
  ui::Control& list = form->add(Kind::ListBox, "List1", 120, 2000, 2175, 2700);
  ui::Control& combo = form->add(Kind::ComboBox, "Combo1", 3000, 2000, 2175, 315);
  int clicks = 0;
  list.onClick = [&] { ++clicks; };
  combo.onClick = [&] { ++clicks; };
  std::vector<std::string> items;
  for (int t = 1; t <= 32767; ++t) items.push_back(std::to_string(t) + " = " + std::to_string(1989 + t));
  list.addItem("first");
  list.addItems(items);
  combo.addItems({"a", "b"});
  EXPECT_EQ(clicks, 0) << "filling a list is no click";
  EXPECT_EQ(list.listCount(), 32768);
  EXPECT_EQ(list.list(32767), "32767 = 34756");
  EXPECT_EQ(combo.listCount(), 2);
  EXPECT_EQ(combo.listIndex(), -1) << "a fresh drop-down list shows no item";
  list.setListIndex(32767);
  EXPECT_EQ(list.listIndex(), 32767);
  EXPECT_EQ(clicks, 1);
  QApplication::processEvents();
}

// Items given afresh leave the list as clearing and filling it would: the
// new texts, nothing current or selected, no click, the first item at the
// top; in the rows of the old items when there are as many (the lag form
// offers each variable's lags so), else in a list laid out anew, and in
// order in a sorted list; the new items are picked as any.
TEST_F(ControlWidgets, ItemsGivenAfreshReplaceTheOldOnes) {
  ui::Control& list = form->add(Kind::ListBox, "List1", 120, 2000, 2175, 2700);
  int clicks = 0;
  list.onClick = [&] { ++clicks; };
  const auto lags = [](const std::string& name, int count) {
    std::vector<std::string> items;
    items.reserve(static_cast<size_t>(count));
    for (int lag = 0; lag < count; ++lag) items.push_back("LAG" + std::to_string(lag) + "[" + name + "]");
    return items;
  };
  list.addItems(lags("X1", 6000));
  QApplication::processEvents();
  list.setTopIndex(4000);
  list.setListIndex(4010);
  clicks = 0;
  for (const auto& [name, count] : {std::pair{"X2", 6000}, std::pair{"X3", 6000}, std::pair{"Y", 12}}) {
    list.setItems(lags(name, count));
    QApplication::processEvents();
    EXPECT_EQ(list.listCount(), count);
    EXPECT_EQ(list.list(0), std::string("LAG0[") + name + "]");
    EXPECT_EQ(list.list(count - 1), "LAG" + std::to_string(count - 1) + "[" + name + "]");
    EXPECT_EQ(list.listIndex(), -1) << name;
    EXPECT_EQ(list.selCount(), 0) << name;
    EXPECT_EQ(list.topIndex(), 0) << name;
  }
  EXPECT_EQ(clicks, 0) << "giving items is no click";
  list.setListIndex(3);
  EXPECT_EQ(list.list(list.listIndex()), "LAG3[Y]");
  EXPECT_EQ(clicks, 1);

  ui::Control& sorted = form->add(Kind::ListBox, "List2", 3000, 2000, 2175, 2700);
  sorted.setSorted(true);
  sorted.addItems({"b", "a"});
  sorted.setItems({"d", "c"});
  EXPECT_EQ(sorted.list(0), "c");
  EXPECT_EQ(sorted.list(1), "d");
}

// A sorted list puts each item it is given at its place (case-sensitive
// order of the texts, before equal ones), whether given one by one or at
// once, and moves an item whose text changes; the items there before it was
// sorted stay where they are. Removing and clearing keep the current item
// and the selection in step, without clicks.
TEST_F(ControlWidgets, ListItemsKeepTheirOrderAndSelection) {
  auto texts = [](const ui::Control& c) {
    std::vector<std::string> t;
    t.reserve(static_cast<size_t>(c.listCount()));
    for (int i = 0; i < c.listCount(); ++i) t.push_back(c.list(i));
    return t;
  };
  using Items = std::vector<std::string>;
  ui::Control& list = form->add(Kind::ListBox, "List1", 120, 2000, 2175, 2700);
  list.addItem("z");
  list.setSorted(true);
  list.addItem("b");
  list.addItem("B");
  list.addItems(Items{"c", "a", "b"});
  list.addItem("0", 0);
  EXPECT_EQ(texts(list), (Items{"0", "B", "a", "b", "b", "c", "z"}));
  list.setList(1, "y");  // B moves down, before z
  EXPECT_EQ(texts(list), (Items{"0", "a", "b", "b", "c", "y", "z"}));
  list.setList(5, "1");  // and back up
  EXPECT_EQ(texts(list), (Items{"0", "1", "a", "b", "b", "c", "z"}));

  ui::Control& plain = form->add(Kind::ListBox, "List2", 3000, 2000, 2175, 2700);
  int clicks = 0;
  plain.onClick = [&] { ++clicks; };
  plain.addItems(Items{"a", "b", "c", "d"});
  plain.addItem("x", 1);
  plain.addItem("y", 99);
  EXPECT_EQ(texts(plain), (Items{"a", "x", "b", "c", "d", "y"}));
  plain.setListIndex(3);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(plain.selected(3));
  EXPECT_EQ(plain.selCount(), 1);
  plain.removeItem(1);  // before the current item: it stays current
  EXPECT_EQ(plain.listIndex(), 2);
  EXPECT_EQ(plain.list(plain.listIndex()), "c");
  plain.setList(2, "C");  // a list that is not sorted changes in place
  EXPECT_EQ(texts(plain), (Items{"a", "b", "C", "d", "y"}));
  plain.setListIndex(-1);
  EXPECT_EQ(plain.listIndex(), -1);
  EXPECT_EQ(plain.selCount(), 0);
  plain.setMultiSelect(true);
  plain.setSelected(0, true);
  plain.setSelected(4, true);
  EXPECT_EQ(plain.selCount(), 2);
  plain.setSelected(0, false);
  EXPECT_FALSE(plain.selected(0));
  EXPECT_TRUE(plain.selected(4));
  clicks = 0;
  plain.clear();
  EXPECT_EQ(plain.listCount(), 0);
  EXPECT_EQ(plain.listIndex(), -1);
  EXPECT_EQ(plain.selCount(), 0);
  EXPECT_EQ(clicks, 0) << "clearing is no click";
  EXPECT_EQ(plain.list(0), "");
}

}  // namespace
}  // namespace tav::test

namespace tav::test {
namespace {

// A control of a hidden form takes its font only when shown or measured
// (the widget is spared the fonts a form's code passes through). What the
// program measures while the form is hidden, and what the widget holds once
// shown, must be the last font set, whichever way the window comes up.
TEST(ControlFonts, AFontSetWhileHiddenIsTheOneMeasuredAndShown) {
  EnsureApp();
  struct Case {
    const char* how;
    bool throughForm;  // Form::show, or the window shown by Qt alone
  };
  for (const Case& c : {Case{"form shown", true}, Case{"window shown", false}}) {
    SCOPED_TRACE(c.how);
    ui::Form form("Hidden", ui::FormStyle::TopLevel);
    form.move(0, 0, 9000, 6000);
    form.setFontName("Courier New");
    form.setFontSize(12);
    form.setFontBold(true);
    ui::Control& inherits = form.add(Kind::Label, "Label1", 120, 120, 3000, 360);
    ui::Control& own = form.add(Kind::TextBox, "Text1", 120, 600, 3000, 450);
    own.setFontName("Arial");
    own.setFontSize(20);
    own.setFontBold(false);
    own.setFontItalic(true);

    QFont expected(QStringLiteral("Arial"));
    expected.setPixelSize(27);  // 20 points at 96 dots an inch
    expected.setItalic(true);
    const double wide = ui::ToTwips(QFontMetrics(expected).horizontalAdvance(QStringLiteral("WWWW")));
    EXPECT_DOUBLE_EQ(own.textWidth("WWWW"), wide) << "measured in the last font while hidden";

    if (c.throughForm)
      form.show();
    else
      form.impl()->window->show();
    const QFont shownOwn = own.impl()->widget->font();
    EXPECT_EQ(shownOwn.family(), QStringLiteral("Arial"));
    EXPECT_EQ(shownOwn.pixelSize(), 27);
    EXPECT_FALSE(shownOwn.bold());
    EXPECT_TRUE(shownOwn.italic());
    const QFont shownInherited = inherits.impl()->widget->font();
    EXPECT_EQ(shownInherited.family(), QStringLiteral("Courier New")) << "the form's font from the start";
    EXPECT_EQ(shownInherited.pixelSize(), 16);
    EXPECT_TRUE(shownInherited.bold());

    own.setFontSize(9);  // visible now: taken at once
    EXPECT_EQ(own.impl()->widget->font().pixelSize(), 12);
    form.impl()->window->hide();
  }
}

// A tool control registered to be made when needed is no widget and no
// control of the form until a lookup by name makes it, set up as registered;
// a lookup that only looks (findMade) makes nothing.
TEST(ControlsMadeWhenNeeded, AreMadeByTheFirstLookupOnly) {
  EnsureApp();
  ui::Form form("Tools", ui::FormStyle::TopLevel);
  ui::Control& bar = form.add(Kind::PictureBox, "Bar", 0, 0, 9000, 0);
  int setups = 0;
  form.addWhenNeeded(Kind::ListBox, "Work1", 0, 0, 1200, 300, &bar, [&](ui::Control& c) {
    ++setups;
    c.addItem("first");
  });
  const QList<QWidget*> before = bar.impl()->widget->findChildren<QWidget*>();
  EXPECT_EQ(form.controls().size(), 1u);
  EXPECT_EQ(form.findMade("Work1"), nullptr);
  EXPECT_EQ(form.find("Work1", 2), nullptr) << "no member of a control array";
  EXPECT_EQ(setups, 0);
  EXPECT_EQ(bar.impl()->widget->findChildren<QWidget*>(), before);

  ui::Control* made = form.find("WORK1");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(setups, 1);
  EXPECT_EQ(made->name(), "Work1");
  EXPECT_EQ(made->container(), &bar);
  EXPECT_EQ(made->listCount(), 1);
  EXPECT_EQ(made->impl()->widget->parentWidget(), bar.impl()->widget);
  EXPECT_EQ(form.find("Work1"), made);
  EXPECT_EQ(form.findMade("work1"), made);
  EXPECT_EQ(form.controls().size(), 2u);
  EXPECT_EQ(setups, 1);
  EXPECT_EQ(form.find("Work2"), nullptr);
}

}  // namespace
}  // namespace tav::test
