// The layout check: texts that their controls cut off, overlapping controls,
// the model of where each kind paints its text held against the pixels, and
// the legibility of every label's and text box's text, disabled or not.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

#include "platform/app.h"
#include "platform/contrast.h"
#include "platform/layout_check.h"
#include "platform/layout_check_internal.h"
#include "platform/ui.h"
#include "platform/ui_internal.h"

namespace tav::ui {
namespace {

// Fixture without state of its own: the tests build a form through NewForm, fill it with controls
// and hand it to CheckLayout or a painting helper. The one thing shared is the Qt application,
// which outlives a test, so a test must not depend on forms or events that another one left
// behind.
class LayoutCheck : public ::testing::Test {
 protected:
  // Runs before the first test of a suite, and again for the death test suite, which is the same
  // class under another name. Qt allows one application object in a process, so the second run, or
  // one after another test file has already made the application, must return at once.
  static void SetUpTestSuite() {
    if (QCoreApplication::instance()) return;
    // Static because QApplication refers to argc and argv for as long as it lives. Locals would be
    // gone when this function returns, while the application goes on being used.
    static int argc = 1;
    static char name[] = "platform_tests";
    static char* argv[] = {name, nullptr};
    InitApp(argc, argv);
  }
  // The form is shown while still empty, and controls are added to the shown window. It measures
  // 9000 by 4500 twips, numbers the edge tests count on: a button at 7800, 4125 of 1200 by 375
  // ends exactly at its corner. The caller owns the form, and references to its controls hold no
  // longer than it does.
  static std::unique_ptr<Form> NewForm(const std::string& name) {
    auto f = std::make_unique<Form>(name);
    f->move(0, 0, 9000, 4500);
    f->show();
    return f;
  }
  // "Command1+Command2 Label1" for the faults found.
  static std::string Named(const std::vector<LayoutFault>& faults) {
    std::string all;
    for (const auto& f : faults) {
      if (!all.empty()) all += " ";
      // The names keep the order in which CheckLayout reports them, and so do the faults. An
      // expected string such as "Text1+Command2 Frame1+Command2" therefore fixes the order as well
      // as the set, and changes if the check walks the controls differently. No faults give an
      // empty string.
      for (size_t i = 0; i < f.controls.size(); ++i) all += (i ? "+" : "") + f.controls[i];
    }
    return all;
  }
};

// Renders the widget by itself into an image, without waiting for a paint event or caring what
// lies over it. Polishing first lets the style settle font and palette, so that two pictures of
// one control differ by what the test changed. The fixed pixel format makes pixel values
// comparable.
QImage Picture(const Control& c) {
  QWidget* w = c.impl()->widget;
  w->ensurePolished();
  return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The pixels inside area where two pictures of the same control differ.
QRect Differing(const QImage& a, const QImage& b, const QRect& area) {
  // Starts as a null rectangle, and uniting with a null one yields the other, so the result is the
  // bounding box of the differences and stays empty when there are none. Differences at (3,4) and
  // (10,8) give left 3, top 4, right 10, bottom 8. QRect's right and bottom are the last pixels
  // inside, hence the <= in both loops.
  QRect r;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) r = r.united(QRect(x, y, 1, 1));
  return r;
}

// One way a control can paint its text. Width and height are in twips, and setUp adds what sets
// the case apart from a plain control of that kind.
struct KindCase {
  const char* what;
  Kind kind;
  double width, height;
  // Runs right after the control is made, before the test sets font size, caption and colours, so
  // a colour or caption set here would be overwritten.
  std::function<void(Control&)> setUp;
};

// The narrow 1500 twip labels are there to make the longer text wrap, and the 4800 wide ones to
// leave it on one line. Alignment 1 is right and 2 is centred, which moves the ink without
// changing its size, so a model that ignored alignment would miss by many pixels.
const std::vector<KindCase>& Kinds() {
  static const std::vector<KindCase> cases = {
      {"label", Kind::Label, 4800, 600, [](Control&) {}},
      {"bordered label", Kind::Label, 4800, 600, [](Control& c) { c.setBorderStyle(1); }},
      {"right-aligned bordered label", Kind::Label, 4800, 600,
       [](Control& c) {
         c.setBorderStyle(1);
         c.setAlignment(1);
       }},
      {"centred label", Kind::Label, 4800, 600, [](Control& c) { c.setAlignment(2); }},
      {"word-wrapped label", Kind::Label, 1500, 1200, [](Control& c) { c.setWordWrap(true); }},
      {"word-wrapped centred label", Kind::Label, 1500, 1200,
       [](Control& c) {
         c.setWordWrap(true);
         c.setAlignment(2);
       }},
      {"button", Kind::CommandButton, 4800, 375, [](Control&) {}},
      {"default button", Kind::CommandButton, 4800, 375, [](Control& c) { c.setDefault(true); }},
      {"check box", Kind::CheckBox, 4800, 255, [](Control&) {}},
      {"option button", Kind::OptionButton, 4800, 255, [](Control&) {}},
      {"frame", Kind::Frame, 4800, 900, [](Control&) {}},
      {"locked text box", Kind::TextBox, 4800, 315, [](Control& c) { c.setLocked(true); }},
      {"centred locked text box", Kind::TextBox, 4800, 315,
       [](Control& c) {
         c.setLocked(true);
         c.setAlignment(2);
       }},
  };
  return cases;
}

// The check's model of each kind must put the ink where the style paints it:
// the text drawn in its own colour and drawn in its background colour differ
// exactly at the glyphs (and at a label's border, drawn in the text colour,
// so only the inside of a label is compared). Where the control is too small
// for the text, only the part that shows is painted.
TEST_F(LayoutCheck, PlacesTextWhereTheStylePaintsIt) {
  auto form = NewForm("Paint1");
  for (const KindCase& k : Kinds()) {
    // The texts differ in what they demand of the model: a letter with a descender, a line long
    // enough to wrap, an ampersand that marks the access key instead of being drawn, and a line
    // break in the text itself.
    for (const char* text : {"Hy", "Value of the entry X(11,5) =", "&Quit", "Two\r\nlines"}) {
      // One-line controls show a line end as a glyph of their own.
      if (k.kind != Kind::Label && std::string(text).find('\n') != std::string::npos) continue;
      SCOPED_TRACE(std::string(k.what) + ": " + text);
      // The probes share one name, place and form. The finished one is hidden at the end of the
      // pass, so that one probe at a time is showing.
      Control& c = form->add(k.kind, "Probe", 300, 300, k.width, k.height);
      k.setUp(c);
      c.setFontSize(12);
      c.setCaption(text);
      c.setForeColor(Rgb(0, 0, 0));
      c.setBackColor(Rgb(255, 255, 255));
      // Black text on white first, then white on white further down. Nothing but the fore colour
      // changes between the two pictures, so a differing pixel belongs to something drawn in that
      // colour.
      const QImage shown = Picture(c);
      c.setForeColor(Rgb(255, 255, 255));
      const QImage blank = Picture(c);
      QWidget* w = c.impl()->widget;
      const QRect area = k.kind == Kind::Label ? w->contentsRect() : w->rect();
      const QRect painted = Differing(shown, blank, area);
      const auto placed = PlaceText(c);
      // Both checks must stop the test: placed is dereferenced below, and an empty painted
      // rectangle has edges that mean nothing, so comparing them would hide that no text was drawn
      // at all.
      ASSERT_TRUE(placed.has_value());
      ASSERT_FALSE(painted.isEmpty());
      // PlaceText gives the ink the whole text would need, which may reach beyond the control. The
      // picture holds just what shows, so the ink is clipped to the same area before the edges are
      // compared.
      const QRect ink = placed->ink.intersected(area);
      // Anti-aliasing may tint one pixel beyond the glyph outlines.
      EXPECT_LE(std::abs(painted.left() - ink.left()), 1) << painted.left() << " " << ink.left();
      EXPECT_LE(std::abs(painted.right() - ink.right()), 1) << painted.right() << " " << ink.right();
      EXPECT_LE(std::abs(painted.top() - ink.top()), 1) << painted.top() << " " << ink.top();
      EXPECT_LE(std::abs(painted.bottom() - ink.bottom()), 1) << painted.bottom() << " " << ink.bottom();
      c.setVisible(false);
    }
  }
}

// A probe of each kind that clips, too small for its text, and the same text
// where it has room or where the kind scrolls or the probe does not show.
struct FitCase {
  const char* what;
  // True asks for exactly one fault, the cut text of the probe. False asks for none of any sort,
  // so such a probe must also be legible and lie inside the window.
  bool cut;
  std::function<Control&(Form&)> build;  // returns the probe
};

// Lists and combo boxes get the text as an item, the other kinds as their caption, which for a
// text box is its content. With a container given, the position counts from the container's
// corner. The name is the one the tests look for in the faults.
Control& Probe(Form& f, Kind kind, double w, double h, const std::string& text, Control* in = nullptr) {
  Control& c = f.add(kind, "Probe", 120, 120, w, h, in);
  if (kind == Kind::ListBox || kind == Kind::ComboBox)
    c.addItem(text);
  else
    c.setCaption(text);
  return c;
}

// 33 characters: too long for the probes of 900 or 1500 twips, and short enough for those of 4800.
const char* kLong = "Value of the data entry X(11,5) =";
// 18 characters: the sign, the point and 16 digits. Courier New advances 0.6 of its size a
// character, so at 9.75 points the text takes about 18 x 5.85 = 105 points, or 2100 twips: more
// than the 1935 of the narrow number box and less than the 2775 of the wide one.
const char* kLongNegative = "-.0207079315803433";

// A box for numbers, in the suite's list font.
Control& NumberProbe(Form& f, double w, const std::string& text) {
  // The box is made empty and gets its number last, once the font is final, since the font decides
  // how much of the number fits. It is neither locked nor disabled, yet a number too long for it
  // is expected to be a fault, where words in an editable box of that sort may run on and be
  // scrolled.
  Control& c = Probe(f, Kind::TextBox, w, 375, "");
  c.setFontName("Courier New");
  c.setFontBold(true);
  c.setFontSize(9.75);
  c.setText(text);
  return c;
}

// The cases come mostly in pairs that differ in one property, so that a wrong result points at the
// rule concerned. The builders are run on a fresh form and may use any names besides "Probe" for
// containers.
const std::vector<FitCase>& FitCases() {
  static const std::vector<FitCase> cases = {
      {"label too narrow", true, [](Form& f) -> Control& { return Probe(f, Kind::Label, 900, 255, kLong); }},
      {"label with room", false, [](Form& f) -> Control& { return Probe(f, Kind::Label, 4800, 255, kLong); }},
      {"label too low for its line", true, [](Form& f) -> Control& { return Probe(f, Kind::Label, 4800, 105, "Hy"); }},
      {"bordered label as high as its line", false,
       [](Form& f) -> Control& {
         // The border takes some of the 255 twips from the inside of the label. The case holds the
         // check to what the glyphs need, not to the full line height, which would no longer fit.
         Control& c = Probe(f, Kind::Label, 4800, 255, "Hy");
         c.setBorderStyle(1);
         return c;
       }},
      {"word-wrapped label too low for its lines", true,
       [](Form& f) -> Control& {
         Control& c = Probe(f, Kind::Label, 1500, 255, kLong);
         c.setWordWrap(true);
         return c;
       }},
      {"word-wrapped label with room", false,
       [](Form& f) -> Control& {
         Control& c = Probe(f, Kind::Label, 1500, 1200, kLong);
         c.setWordWrap(true);
         return c;
       }},
      {"button too narrow", true, [](Form& f) -> Control& { return Probe(f, Kind::CommandButton, 900, 375, kLong); }},
      {"button with room", false, [](Form& f) -> Control& { return Probe(f, Kind::CommandButton, 3600, 375, kLong); }},
      {"check box too narrow", true, [](Form& f) -> Control& { return Probe(f, Kind::CheckBox, 1500, 255, kLong); }},
      {"check box with room", false, [](Form& f) -> Control& { return Probe(f, Kind::CheckBox, 4800, 255, kLong); }},
      {"option button too narrow", true,
       [](Form& f) -> Control& { return Probe(f, Kind::OptionButton, 1500, 255, kLong); }},
      {"frame caption too long", true, [](Form& f) -> Control& { return Probe(f, Kind::Frame, 1500, 900, kLong); }},
      {"frame caption with room", false, [](Form& f) -> Control& { return Probe(f, Kind::Frame, 4800, 900, kLong); }},
      {"locked text box too narrow", true,
       [](Form& f) -> Control& {
         // Being locked is what makes this a fault: the editable box of the same 900 by 315 twips
         // further down is expected to pass.
         Control& c = Probe(f, Kind::TextBox, 900, 315, kLong);
         c.setLocked(true);
         return c;
       }},
      {"disabled text box too narrow", true,
       [](Form& f) -> Control& {
         Control& c = Probe(f, Kind::TextBox, 900, 315, kLong);
         c.setEnabled(false);
         return c;
       }},
      {"text box too low for its text", true,
       [](Form& f) -> Control& { return Probe(f, Kind::TextBox, 4800, 120, kLong); }},
      {"text box the user scrolls through", false,
       [](Form& f) -> Control& { return Probe(f, Kind::TextBox, 900, 315, kLong); }},
      {"number box too narrow for its 16 digits", true,
       [](Form& f) -> Control& { return NumberProbe(f, 1935, kLongNegative); }},
      {"number box with room for its 16 digits", false,
       [](Form& f) -> Control& { return NumberProbe(f, 2775, kLongNegative); }},
      {"text box of many lines", false,
       [](Form& f) -> Control& {
         // Made directly and not through Probe, so that the box is already one of many lines when
         // its text arrives. It is locked and narrow like the one-line box above, but here the
         // text can wrap or be scrolled, so there is nothing to report.
         Control& c = f.add(Kind::TextBox, "Probe", 120, 120, 900, 600);
         c.setMultiLine(true);
         c.setLocked(true);
         c.setText(kLong);
         return c;
       }},
      {"list item", false, [](Form& f) -> Control& { return Probe(f, Kind::ListBox, 900, 600, kLong); }},
      {"combo box item", false, [](Form& f) -> Control& { return Probe(f, Kind::ComboBox, 900, 315, kLong); }},
      {"hidden label", false,
       [](Form& f) -> Control& {
         Control& c = Probe(f, Kind::Label, 900, 255, kLong);
         c.setVisible(false);
         return c;
       }},
      {"label in a hidden frame", false,
       [](Form& f) -> Control& {
         // The label is not hidden itself, but its container is. The check has to look at whether
         // a control really shows, not at its own setting.
         Control& frame = f.add(Kind::Frame, "Frame1", 120, 600, 4800, 900);
         frame.setVisible(false);
         return Probe(f, Kind::Label, 900, 255, kLong, &frame);
       }},
      {"label reaching out of its frame", true,
       [](Form& f) -> Control& {
         // The label's 4800 twips have room for the text, but it starts 120 twips into a frame of
         // 1500, so about 1380 of them show. The check must clip by the container as well as by
         // the control.
         Control& frame = f.add(Kind::Frame, "Frame1", 120, 600, 1500, 900);
         return Probe(f, Kind::Label, 4800, 255, kLong, &frame);
       }},
      {"label inside its frame", false,
       [](Form& f) -> Control& {
         Control& frame = f.add(Kind::Frame, "Frame1", 120, 600, 4800, 900);
         return Probe(f, Kind::Label, 4500, 255, kLong, &frame);
       }},
  };
  return cases;
}

TEST_F(LayoutCheck, ACutOffTextIsAFaultNamingFormAndControl) {
  for (const FitCase& k : FitCases()) {
    SCOPED_TRACE(k.what);
    auto form = NewForm("Cut1");
    k.build(*form);
    const auto faults = CheckLayout(*form, "TESTPROG");
    if (!k.cut) {
      EXPECT_TRUE(faults.empty()) << DescribeLayoutFaults(faults);
      continue;
    }
    // Exactly one: a cut text must not also be counted as an overlap or as a reach beyond the
    // window.
    ASSERT_EQ(faults.size(), 1u) << DescribeLayoutFaults(faults);
    EXPECT_EQ(faults[0].form, "Cut1");
    EXPECT_EQ(Named(faults), "Probe");
    const std::string said = DescribeLayoutFaults(faults);
    // Searching backwards from position 0 can match at the start alone, so this tests for a
    // prefix. The rest of the message, with its side and amount, is left open.
    EXPECT_EQ(said.rfind("form Cut1: Probe cuts off its text", 0), 0u) << said;
  }
}

// A box too narrow for the number a program puts in it still shows its
// start, the sign in view, and keeps the caret there until it is typed in.
TEST_F(LayoutCheck, ANumberPutIntoANarrowBoxShowsItsSign) {
  auto form = NewForm("Cut3");
  Control& c = NumberProbe(*form, 900, kLongNegative);
  // A Qt line edit leaves its cursor at the end after a text is set and would scroll to the
  // number's last digits. Position 0 right after the text goes in is what keeps the minus sign in
  // view.
  EXPECT_EQ(c.selStart(), 0);
  // A second, longer number in the same box: the caret must go back to the start whenever a text
  // is put in, not just the first time.
  c.setText("-1.23456789012346E-300");
  EXPECT_EQ(c.selStart(), 0);
}

TEST_F(LayoutCheck, TheCutOffSideAndAmountAreReported) {
  auto form = NewForm("Cut2");
  Control& c = Probe(*form, Kind::Label, 4800, 255, "HHHH");
  c.setAlignment(1);
  // The width comes from the text as measured in the label's own font, so the label is 60 twips
  // too narrow whatever font the machine offers. A fixed width could fit on one machine and cut on
  // another.
  const double text = c.textWidth("HHHH");
  c.setWidth(text - 60);
  const auto faults = CheckLayout(*form, "TESTPROG");
  ASSERT_EQ(faults.size(), 1u);
  // Right-aligned text loses its start.
  EXPECT_NE(faults[0].what.find("twips on the left"), std::string::npos) << faults[0].what;
  EXPECT_EQ(faults[0].what.find("on the right"), std::string::npos) << faults[0].what;
}

TEST_F(LayoutCheck, EveryLabelAndTextBoxIsLegibleOnWhatLiesBehindIt) {
  const Color white = Rgb(255, 255, 255), silver = Rgb(192, 192, 192), black = Rgb(0, 0, 0), navy = Rgb(0, 0, 128);
  struct Case {
    const char* what;
    Kind kind;
    Color fore, back;
    // Here cut stands for a contrast fault, not for text that does not fit: "Restart" has ample
    // room in 4000 twips. For a transparent label the back colour is still set but must not count,
    // as the case of white on navy over the silver form shows: its real contrast is 1.8:1.
    bool transparent, inFrame, cut;
  };
  const Case cases[] = {
      {"white on silver (1.8:1)", Kind::Label, white, silver, false, false, true},
      {"black on silver", Kind::Label, black, silver, false, false, false},
      {"white on navy", Kind::Label, white, navy, false, false, false},
      {"a transparent label takes the form's silver", Kind::Label, white, navy, true, false, true},
      {"a transparent label in a navy frame", Kind::Label, white, silver, true, true, false},
      {"a text box", Kind::TextBox, Rgb(160, 160, 160), white, false, false, true},
      {"a legible text box", Kind::TextBox, black, white, false, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto form = NewForm("Contrast1");
    form->setBackColor(silver);
    Control* frame = nullptr;
    // The navy frame lies between the label and the silver form, so white text is legible there
    // although neither the form's colour nor the label's own unused silver would make it so. The
    // check has to stop at the nearest background that is painted.
    if (k.inFrame) {
      frame = &form->add(Kind::Frame, "Frame1", 120, 120, 6000, 1500);
      frame->setBackColor(navy);
    }
    Control& c = form->add(k.kind, "Probe", 240, 480, 4000, 375, frame);
    c.setBackColor(k.back);
    c.setForeColor(k.fore);
    if (k.transparent) c.setBackStyle(0);
    c.setText("Restart");
    const auto faults = CheckLayout(*form, "TESTPROG");
    if (!k.cut) {
      EXPECT_TRUE(faults.empty()) << DescribeLayoutFaults(faults);
      continue;
    }
    ASSERT_EQ(faults.size(), 1u) << DescribeLayoutFaults(faults);
    EXPECT_EQ(Named(faults), "Probe");
    // Tells a contrast fault from a cut text or an overlap, which would name the same control.
    EXPECT_NE(faults[0].what.find("with a contrast of"), std::string::npos) << faults[0].what;
  }
  // A drop shadow edges the text: red on grey reads over its black shadow,
  // where the overlap is the intended one.
  for (const bool listed : {true, false}) {
    auto shadowed = NewForm("Contrast3");
    shadowed->setBackColor(silver);
    for (const char* name : {"Shade", "Title"}) {
      // The shadow lies 15 twips to the right of the title and is added first, so the title is
      // painted over it. The names' first letters pick position and colour.
      Control& l = shadowed->add(Kind::Label, name, name[0] == 'S' ? 255 : 240, 480, 4000, 375);
      l.setBackStyle(0);
      l.setForeColor(name[0] == 'S' ? black : Rgb(255, 0, 0));
      l.setCaption("Tavolin");
    }
    const std::vector<IntendedOverlap> shadow = {{"TESTPROG", "Contrast3", "Title", "Shade", "shadow"}};
    // Listing the pair does two things: the overlap is no longer reported, and the title is judged
    // against its shadow. Red on silver has about 2.2:1, red on black about 5.3:1. Without the
    // entry both faults appear, the title's contrast before the overlap.
    const auto faults = CheckLayout(*shadowed, "TESTPROG", listed ? shadow : std::vector<IntendedOverlap>{});
    EXPECT_EQ(Named(faults), listed ? "" : "Title Shade+Title") << DescribeLayoutFaults(faults);
  }
  // A label without text shows nothing to read.
  auto form = NewForm("Contrast2");
  form->setBackColor(silver);
  Control& empty = form->add(Kind::Label, "Empty", 240, 480, 4000, 375);
  empty.setForeColor(white);
  empty.setBackColor(silver);
  EXPECT_TRUE(CheckLayout(*form, "TESTPROG").empty());
}

TEST_F(LayoutCheck, OverlappingControlsAreAFaultButNotWhatAFrameHolds) {
  struct Case {
    const char* what;
    std::function<void(Form&)> build;
    // The expected faults in the form Named gives them, empty where there are none.
    std::string faults;
  };
  const std::vector<Case> cases = {
      {"two buttons",
       [](Form& f) {
         // The first button spans 120 to 1320 across and 120 to 495 down, the second 600 to 1800
         // and 300 to 675, so they share 720 by 195 twips.
         f.add(Kind::CommandButton, "Command1", 120, 120, 1200, 375);
         f.add(Kind::CommandButton, "Command2", 600, 300, 1200, 375);
       },
       "Command1+Command2"},
      {"buttons that only touch",
       [](Form& f) {
         // 120 + 1200 = 1320 is just where the second button starts. A shared edge covers nothing
         // and must not count.
         f.add(Kind::CommandButton, "Command1", 120, 120, 1200, 375);
         f.add(Kind::CommandButton, "Command2", 1320, 120, 1200, 375);
       },
       ""},
      {"rows 240 twips apart and 255 high",
       [](Form& f) {
         // 240 + 255 = 495, so the rows overlap by 15 twips, one pixel at 96 dots an inch. The
         // check lets so little pass, since rows set this close hide nothing of each other.
         f.add(Kind::OptionButton, "Option1", 120, 240, 2000, 255).setCaption("One");
         f.add(Kind::OptionButton, "Option2", 120, 480, 2000, 255).setCaption("Two");
       },
       ""},
      {"a hidden button",
       [](Form& f) {
         f.add(Kind::CommandButton, "Command1", 120, 120, 1200, 375);
         f.add(Kind::CommandButton, "Command2", 600, 300, 1200, 375).setVisible(false);
       },
       ""},
      {"controls in a frame",
       [](Form& f) {
         Control& frame = f.add(Kind::Frame, "Frame1", 120, 120, 4800, 1800);
         f.add(Kind::TextBox, "Text1", 120, 360, 2000, 315, &frame);
         f.add(Kind::CommandButton, "Command1", 2400, 360, 1200, 375, &frame);
       },
       ""},
      {"a button on a frame that does not hold it",
       [](Form& f) {
         // The button belongs to the form, the text box to the frame, so their positions have
         // different origins. In the form's terms the box spans 240 to 2240 across and the button
         // 1800 to 3000, and they meet. The check must bring both to one origin, and report the
         // button against the frame as well as against what the frame holds.
         Control& frame = f.add(Kind::Frame, "Frame1", 120, 120, 4800, 1800);
         f.add(Kind::TextBox, "Text1", 120, 360, 2000, 315, &frame);
         f.add(Kind::CommandButton, "Command1", 1800, 360, 1200, 375);
       },
       "Frame1+Command1 Text1+Command1"},
      {"a label without background whose text stops short of a box",
       [](Form& f) {
         // The label's rectangle runs to 4920 and under the box at 2400, but without a background
         // it shows nothing except its text, and "Short" ends well before the box. The next two
         // cases add a background and a longer text in turn, and either one makes it a fault.
         f.add(Kind::Label, "Label1", 120, 120, 4800, 600).setCaption("Short");
         f.find("Label1")->setBackStyle(0);
         f.add(Kind::TextBox, "Text1", 2400, 120, 1500, 315);
       },
       ""},
      {"the same label with its background",
       [](Form& f) {
         f.add(Kind::Label, "Label1", 120, 120, 4800, 600).setCaption("Short");
         f.add(Kind::TextBox, "Text1", 2400, 120, 1500, 315);
       },
       "Label1+Text1"},
      {"a label without background whose text runs under a box",
       [](Form& f) {
         f.add(Kind::Label, "Label1", 120, 120, 4800, 600).setCaption(kLong);
         f.find("Label1")->setBackStyle(0);
         f.add(Kind::TextBox, "Text1", 1200, 120, 1500, 315);
       },
       "Label1+Text1"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto form = NewForm("Over1");
    k.build(*form);
    const auto faults = CheckLayout(*form, "TESTPROG");
    EXPECT_EQ(Named(faults), k.faults) << DescribeLayoutFaults(faults);
    for (const auto& f : faults) EXPECT_NE(f.what.find(" overlap by "), std::string::npos) << f.what;
  }
}

// The form is 9000 x 4500 twips, a window of its own here.
TEST_F(LayoutCheck, AControlReachingOutOfTheWindowIsAFault) {
  struct Case {
    const char* what;
    std::function<void(Form&)> build;
    const char* side;  // the edge named, or nothing where there is no fault
  };
  // The edges follow from 9000 by 4500: the text box ends at 3600 + 1200 = 4800, 300 too low; the
  // right-hand button at 8400 + 1200 = 9600, 600 too far; the list box starts 300 left of the
  // window. The flush button ends at exactly 9000 and 4500 and is still inside.
  const std::vector<Case> cases = {
      {"a text box cut by the bottom edge, scroll bar and all",
       [](Form& f) {
         Control& t = f.add(Kind::TextBox, "Probe", 120, 3600, 4800, 1200);
         t.setMultiLine(true);
         t.setScrollBars(2);
       },
       "bottom"},
      {"a button past the right edge", [](Form& f) { f.add(Kind::CommandButton, "Probe", 8400, 120, 1200, 375); },
       "right"},
      {"a list box left of the window", [](Form& f) { f.add(Kind::ListBox, "Probe", -300, 120, 1200, 600); }, "left"},
      {"a button flush with the corner", [](Form& f) { f.add(Kind::CommandButton, "Probe", 7800, 4125, 1200, 375); },
       nullptr},
      {"a hidden button past the edge",
       [](Form& f) { f.add(Kind::CommandButton, "Probe", 8400, 120, 1200, 375).setVisible(false); }, nullptr},
      {"a label without background whose text ends inside",
       [](Form& f) {
         // The label's rectangle ends at 12000, far outside, yet without a background just its
         // text shows, and that ends inside. As with overlaps, what is painted counts and not the
         // rectangle.
         Control& l = f.add(Kind::Label, "Probe", 6000, 120, 6000, 255);
         l.setCaption("Short");
         l.setBackStyle(0);
       },
       nullptr},
      {"the same label with its background",
       [](Form& f) { f.add(Kind::Label, "Probe", 6000, 120, 6000, 255).setCaption("Short"); }, "right"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto form = NewForm("Edge1");
    k.build(*form);
    const auto faults = CheckLayout(*form, "TESTPROG");
    if (!k.side) {
      EXPECT_TRUE(faults.empty()) << DescribeLayoutFaults(faults);
      continue;
    }
    ASSERT_EQ(faults.size(), 1u) << DescribeLayoutFaults(faults);
    EXPECT_EQ(Named(faults), "Probe");
    EXPECT_NE(faults[0].what.find("Probe reaches out of the window: "), std::string::npos) << faults[0].what;
    EXPECT_NE(faults[0].what.find(std::string("beyond its ") + k.side + " edge"), std::string::npos) << faults[0].what;
  }
}

// A list box narrower than one of its rows, first, middle or last, or whose
// widest row comes and goes as the rows change, gives every row the width of
// the widest and reaches its end by the horizontal scroll bar: no row is
// cut short with "...".
TEST_F(LayoutCheck, EveryRowOfANarrowListIsReadWhole) {
  const std::string wide = "The other parameters are estimated at their maximum: that of the model on the rest";
  const auto rows = [&](int at) {
    std::vector<std::string> items = {"Logit model", "n = 753", "LL = -401.765"};
    // The position may be 0 to 3: 3 is the end of the three short rows and appends the wide one.
    items.insert(items.begin() + at, wide);
    return items;
  };
  // The row's full text fits its rectangle, and the scroll bar's range
  // brings that rectangle's right end into view.
  const auto expectReadable = [](const Control& c) {
    auto* list = qobject_cast<QListView*>(c.impl()->widget.data());
    // An ASSERT inside a lambda leaves the lambda and not the test. The null pointer is not used
    // below, but the test goes on after the call with the failure recorded.
    ASSERT_NE(list, nullptr);
    // A list view puts its layout off until events are handled. Without this the row rectangles
    // and the scroll bar's range could still be those from before the last change.
    QCoreApplication::processEvents();
    const QFontMetrics fm(list->font());
    QScrollBar* across = list->horizontalScrollBar();
    for (int r = 0; r < c.listCount(); ++r) {
      SCOPED_TRACE(c.list(r));
      const QRect row = list->visualRect(list->model()->index(r, 0));
      // Strictly wider than the text, since the row also holds the margins beside it. A rectangle
      // of just the text's width would make the delegate shorten the text.
      EXPECT_GT(row.width(), fm.horizontalAdvance(QString::fromStdString(c.list(r))));
      // Scrolled to its maximum, the view shows up to its own width plus that maximum. With a view
      // 190 pixels wide and rows of 600, the bar must reach at least 410 for the end of a row to
      // come into sight.
      EXPECT_GE(list->viewport()->width() + across->maximum(), row.width());
    }
    EXPECT_TRUE(across->isVisible());
  };
  for (const int at : {0, 2, 3}) {
    SCOPED_TRACE(at);
    auto form = NewForm("Rows1");
    Control& list = form->add(Kind::ListBox, "List1", 120, 120, 3000, 1500);
    for (const std::string& item : rows(at)) list.addItem(item);
    expectReadable(list);
    EXPECT_TRUE(CheckLayout(*form, "TESTPROG").empty()) << DescribeLayoutFaults(CheckLayout(*form, "TESTPROG"));
  }
  // The rows changing: given at once, a middle row widened in place, the
  // widest row taken away, and a sorted list moving a widened row.
  auto form = NewForm("Rows2");
  Control& list = form->add(Kind::ListBox, "List1", 120, 120, 3000, 1500);
  // The wide row is last here, at index 3. Handling events before the next change settles the
  // layout, so that what follows tests an update and not a first layout.
  list.addItems(rows(3));
  QCoreApplication::processEvents();
  list.setList(1, "n = 753, of whom 428 worked: " + wide);
  expectReadable(list);
  // Index 1 is the row widened above. Taking it away moves the original wide row from 3 to 2,
  // which the next call removes. "Logit model" and "LL = -401.765" are left, so the order of the
  // two calls matters, and the scroll range must shrink back to nothing.
  list.removeItem(1);
  list.removeItem(2);
  QCoreApplication::processEvents();
  EXPECT_EQ(qobject_cast<QListView*>(list.impl()->widget.data())->horizontalScrollBar()->maximum(), 0)
      << "rows that all fit need no scroll bar";
  Control& sorted = form->add(Kind::ListBox, "List2", 3300, 120, 3000, 1500);
  sorted.setSorted(true);
  sorted.addItems({"a", "b", "c"});
  QCoreApplication::processEvents();
  // The new text begins with z, so the row leaves index 0 for the end of the sorted list. The
  // width has to follow the row to its new place, not stay with the index that was changed.
  sorted.setList(0, "z " + wide);
  expectReadable(sorted);
  EXPECT_TRUE(CheckLayout(*form, "TESTPROG").empty()) << DescribeLayoutFaults(CheckLayout(*form, "TESTPROG"));
}

// A list row cut short or out of reach, and a line of a text box of many
// lines that runs past the box where no wrapping or scroll bar brings it
// into view, are faults; a scroll bar that shows, or lines wrapped to the
// box, read them whole.
TEST_F(LayoutCheck, ARowOrLineThatCannotBeReadIsAFault) {
  const std::string wide = "Quasi-complete separation: the maximum likelihood estimate does not exist";
  const auto list = [&](Form& f, Control* in = nullptr) -> Control& {
    // 1200 twips high and 120 below its container's top: in a frame 1200 high the last 120 twips
    // are hidden, and that is where the horizontal scroll bar lies. A bar that exists but cannot
    // be seen must not excuse a cut row. The text box below uses the same numbers for the same
    // reason.
    Control& c = f.add(Kind::ListBox, "Probe", 120, 120, 2400, 1200, in);
    c.addItems({wide, "LL = -401.765", "n = 753"});
    return c;
  };
  const auto box = [&](Form& f, int bars, Control* in = nullptr) -> Control& {
    Control& c = f.add(Kind::TextBox, "Probe", 120, 120, 2400, 1200, in);
    c.setMultiLine(true);
    c.setLocked(true);
    // A value of -1 leaves the scroll bars as the control is made, 2 asks for the vertical one and
    // 3 for both. With the vertical bar alone the lines wrap to the box.
    if (bars >= 0) c.setScrollBars(bars);
    c.setText(wide + "\r\nLL = -401.765");
    return c;
  };
  // Reaches past Control to the Qt widget, whose scroll bar policies the cases switch off to make
  // states that the control's own methods do not set up here.
  const auto widget = [](Control& c) { return qobject_cast<QAbstractScrollArea*>(c.impl()->widget.data()); };
  struct Case {
    const char* what;
    std::function<void(Form&)> build;
    const char* fault;  // what the message says, or nothing where there is no fault
  };
  const std::vector<Case> cases = {
      {"a wide first row with its scroll bar", [&](Form& f) { list(f); }, nullptr},
      {"a first row the toolkit's list sizes by the last row",
       [&](Form& f) {
         auto* view = qobject_cast<QListView*>(list(f).impl()->widget.data());
         // Qt's standard delegate replaces the list's own, and the wide first row is then
         // shortened. A view does not take ownership of its delegate, so the view is passed as
         // parent to have it deleted along with the widget.
         view->setItemDelegate(new QStyledItemDelegate(view));
       },
       "Probe cuts off row 1 \"Quasi-complete separation: the maximum likelihood estimate d...\" with \"...\""},
      {"a wide row with the scroll bar switched off",
       [&](Form& f) { widget(list(f))->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); },
       "Probe cuts off row 1 \"Quasi-complete"},
      {"rows below a list whose vertical bar is switched off",
       [&](Form& f) {
         // 7200 twips are wide enough for the long row, so the width raises no fault, while 450
         // are too low for three rows. What remains is rows below the edge with no bar to reach
         // them.
         Control& c = list(f);
         c.setWidth(7200);
         c.setHeight(450);
         widget(c)->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
       },
       "\", below the "},
      {"a wide row in a list whose frame hides its bottom and the scroll bar",
       [&](Form& f) { list(f, &f.add(Kind::Frame, "Frame1", 120, 120, 3000, 1200)); }, "Probe cuts off row 1"},
      {"a box that wraps its lines, having no horizontal bar", [&](Form& f) { box(f, 2); }, nullptr},
      {"a box with both bars", [&](Form& f) { box(f, 3); }, nullptr},
      {"a box as made, scrolled across as it needs", [&](Form& f) { box(f, -1); }, nullptr},
      {"a long line whose scroll bar is switched off",
       [&](Form& f) { widget(box(f, 3))->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); },
       "Probe runs line 1 \"Quasi-complete separation: the maximum likelihood estimate d...\" past its right "
       "edge by "},
      {"a long line in a box whose frame hides the scroll bar",
       [&](Form& f) { box(f, 3, &f.add(Kind::Frame, "Frame1", 120, 120, 3000, 1200)); }, "Probe runs line 1"},
      {"lines below a box whose vertical bar is switched off",
       [&](Form& f) {
         // The lines wrap, so none runs past the right edge. At 300 twips high the box has no room
         // for all the wrapped lines, and without the vertical bar those below cannot be reached.
         Control& c = box(f, 2);
         c.setHeight(300);
         widget(c)->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
       },
       "below its bottom edge"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto form = NewForm("Rows3");
    k.build(*form);
    // The scroll bars take their range and visibility from a layout that is done as events are
    // handled, and the check reads them.
    QCoreApplication::processEvents();
    const auto faults = CheckLayout(*form, "TESTPROG");
    if (!k.fault) {
      EXPECT_TRUE(faults.empty()) << DescribeLayoutFaults(faults);
      continue;
    }
    // Being equal to a single name also means there is exactly one fault, which makes faults[0]
    // valid below.
    ASSERT_EQ(Named(faults), "Probe") << DescribeLayoutFaults(faults);
    EXPECT_NE(faults[0].what.find(k.fault), std::string::npos) << faults[0].what;
  }
}

TEST_F(LayoutCheck, AnIntendedOverlapIsAllowedForItsProgramFormAndControls) {
  auto form = NewForm("Over2");
  form->add(Kind::Label, "Shade", 120, 120, 2400, 375).setCaption("Title");
  form->add(Kind::Label, "Title", 105, 135, 2400, 375).setCaption("Title");
  // Three buttons of one name, told apart by index and starting at 120, 420 and 720. At 1200 wide
  // each overlaps both others, which gives the three pairs in the expected strings.
  for (int i = 0; i < 3; ++i) form->add(Kind::CommandButton, "Command1", 120 + 300 * i, 1200, 1200, 375, nullptr, i);
  struct Case {
    std::vector<IntendedOverlap> intended;
    const char* program;
    std::string faults;
  };
  // The cases settle how an entry matches: program and form must both agree, "*" stands for any
  // program, letter case does not matter, and the two names may come in either order. A name
  // without an index covers the whole control array, while "Command1(1)" with "Command1" covers
  // the pairs that include button 1 and leaves (0) with (2).
  const std::vector<Case> cases = {
      {{}, "TESTPROG", "Shade+Title Command1(0)+Command1(1) Command1(0)+Command1(2) Command1(1)+Command1(2)"},
      {{{"TESTPROG", "Over2", "Title", "Shade", "shadow"}, {"TESTPROG", "Over2", "Command1", "Command1", "stack"}},
       "TESTPROG",
       ""},
      {{{"*", "OVER2", "title", "shade", "shadow"}},
       "OTHER",
       "Command1(0)+Command1(1) Command1(0)+Command1(2) Command1(1)+Command1(2)"},
      {{{"TESTPROG", "Over2", "Title", "Shade", "shadow"}},
       "OTHER",
       "Shade+Title Command1(0)+Command1(1) Command1(0)+Command1(2) Command1(1)+Command1(2)"},
      {{{"TESTPROG", "Other", "Title", "Shade", "shadow"}},
       "TESTPROG",
       "Shade+Title Command1(0)+Command1(1) Command1(0)+Command1(2) Command1(1)+Command1(2)"},
      {{{"TESTPROG", "Over2", "Shade", "Title", "shadow"}, {"TESTPROG", "Over2", "Command1(1)", "Command1", "stack"}},
       "TESTPROG",
       "Command1(0)+Command1(2)"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Named(CheckLayout(*form, cases[i].program, cases[i].intended)), cases[i].faults);
  }
  // A frame listed over a control brings what it holds along, and only that.
  auto framed = NewForm("Over3");
  framed->add(Kind::TextBox, "Text1", 120, 120, 4800, 2400);
  Control& frame = framed->add(Kind::Frame, "Frame1", 2400, 1200, 3000, 1500);
  // Inside the frame, so at 2520, 1800 on the form and over the text box. The entry for the frame
  // excuses it. Command2 lies at much the same spot but belongs to the form, so its overlaps with
  // both the text box and the frame are still reported.
  framed->add(Kind::CommandButton, "Command1", 120, 600, 1200, 375, &frame);
  framed->add(Kind::CommandButton, "Command2", 4200, 2250, 1200, 375);
  EXPECT_EQ(Named(CheckLayout(*framed, "TESTPROG", {{"TESTPROG", "Over3", "Text1", "Frame1", "over the text"}})),
            "Text1+Command2 Frame1+Command2");
}

TEST_F(LayoutCheck, EveryIntendedOverlapSaysWhy) {
  // Checks the real table and not a made-up one, so a new entry that leaves out its program or
  // form, or gives a reason of 20 characters or fewer, fails here.
  for (const IntendedOverlap& o : IntendedOverlaps()) {
    SCOPED_TRACE(std::string(o.form) + " " + o.first + " " + o.second);
    EXPECT_STRNE(o.program, "");
    EXPECT_STRNE(o.form, "");
    EXPECT_GT(std::string(o.reason).size(), 20u);
  }
}

using LayoutCheckDeathTest = LayoutCheck;

TEST_F(LayoutCheckDeathTest, AFaultEndsTheProgramWithCodeThree) {
  // In this style the child process starts the test program afresh and runs this test up to the
  // statement, instead of carrying on from a fork. That suits a program whose toolkit may have
  // threads running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto form = NewForm("Cut3");
  Probe(*form, Kind::CommandButton, 600, 375, kLong);
  // The child process ends, not this one, so the form here still has its fault for the two calls
  // below. They show that neither mode ends the program over it. The pattern leaves the program's
  // name open.
  EXPECT_EXIT(CheckLayoutOrFail(*form), ::testing::ExitedWithCode(3),
              "layout check of form Cut3 in .* failed:\nform Cut3: Probe cuts off its text");
  // Reporting only, the program goes on.
  CheckLayoutOrFail(*form, LayoutCheckMode::Warn);
  CheckLayoutOrFail(*form, LayoutCheckMode::Off);
}

// Contrast ratios as the accessibility guidelines define them; the greys
// are the well-known pair on either side of 4.5:1 on white.
TEST(WindowPlace, AWindowIsBroughtWholeOntoTheScreenItOverlapsMost) {
  // Two screens side by side, the second with a panel at its top.
  const std::vector<ScreenArea> screens = {{0, 0, 18000, 13500}, {18000, 600, 18000, 12900}};
  // The window measures 9600 by 7200 throughout. The second screen ends at 36000, so its furthest
  // left is 36000 - 9600 = 26400; the lowest top is 13500 - 7200 = 6300. The window from 12000 to
  // 21600 has 6000 twips on the first screen and 3600 on the second, so it moves back to 18000 -
  // 9600 = 8400. One that touches no screen still has to end up on one.
  const struct {
    const char* what;
    double left, top;
    double wantLeft, wantTop;
  } cases[] = {
      {"whole on the first screen", 600, 450, 600, 450},
      {"off the right of the second", 40000, 1000, 26400, 1000},
      {"below every screen", 600, 30000, 600, 6300},
      {"above and left of every screen", -5000, -3000, 0, 0},
      {"mostly on the second, under its panel", 20000, 0, 20000, 600},
      {"across both, mostly on the first", 12000, 450, 8400, 450},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const WindowPlace p = PlaceOnScreens(c.left, c.top, 9600, 7200, screens);
    EXPECT_EQ(p.left, c.wantLeft);
    EXPECT_EQ(p.top, c.wantTop);
  }
  // A window larger than the screen keeps its title bar on it.
  const WindowPlace big = PlaceOnScreens(3000, 3000, 30000, 20000, {screens[0]});
  // Lining up the right edge would give 18000 - 30000 = -12000 and push the start of the window
  // off the screen. The left and top edges therefore win over the right and bottom ones.
  EXPECT_EQ(big.left, 0);
  EXPECT_EQ(big.top, 0);
  const WindowPlace none = PlaceOnScreens(-100, 50, 9600, 7200, {});
  EXPECT_EQ(none.left, -100) << "without screens nothing is known";
}

TEST(Contrast, RatiosOfKnownPairs) {
  struct Case {
    Color a, b;
    double ratio;
  };
  const std::vector<Case> cases = {
      {Rgb(0, 0, 0), Rgb(255, 255, 255), 21.0},          {Rgb(255, 255, 255), Rgb(0, 0, 0), 21.0},
      {Rgb(192, 192, 192), Rgb(192, 192, 192), 1.0},     {Rgb(0x76, 0x76, 0x76), Rgb(255, 255, 255), 4.54},
      {Rgb(0x77, 0x77, 0x77), Rgb(255, 255, 255), 4.48}, {Rgb(255, 0, 0), Rgb(255, 255, 255), 4.00},
      {Rgb(0, 0, 255), Rgb(255, 255, 255), 8.59},
  };
  // The lighter colour's luminance plus 0.05 is divided by the darker one's, so the order of the
  // arguments makes no difference: white and black give 1.05 / 0.05 = 21 both ways, and equal
  // colours give 1. The tolerance matches ratios written to two decimals.
  for (const Case& c : cases) EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.005);
}

// Disabled text stays legible on any background and still looks greyed:
// less contrast than the enabled text wherever that has more than enough.
TEST(Contrast, DisabledTextIsLegibleAndGreyed) {
  struct Case {
    Color fore, back;
  };
  const std::vector<Case> cases = {
      {Rgb(0, 0, 0), Rgb(255, 255, 255)},   {Rgb(0, 0, 0), Rgb(192, 192, 192)},
      {Rgb(0, 0, 0), Rgb(224, 224, 224)},   {Rgb(255, 255, 255), Rgb(0, 0, 128)},
      {Rgb(255, 0, 0), Rgb(255, 255, 255)}, {Rgb(128, 128, 128), Rgb(192, 192, 192)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fore) + " on " + std::to_string(c.back));
    const Color d = DisabledTextColor(c.fore, c.back);
    EXPECT_GE(ContrastRatio(d, c.back), kLegibleContrast);
    // Being fainter than the enabled text is asked for only where that has contrast to spare. Grey
    // 128 on silver has about 2.2:1, so its disabled colour must have more contrast than the
    // enabled one to be legible.
    if (ContrastRatio(c.fore, c.back) >= 2 * kLegibleContrast) {
      EXPECT_LT(ContrastRatio(d, c.back), ContrastRatio(c.fore, c.back));
    }
  }
  // A grey that falls short (the main menu's disabled entries on white) is
  // darkened only as far as legibility needs: still grey, never the black
  // of the enabled entries beside it.
  for (const Case& c : {Case{Rgb(128, 128, 128), Rgb(255, 255, 255)}, Case{Rgb(128, 128, 128), Rgb(192, 192, 192)},
                        Case{Rgb(160, 160, 160), Rgb(0, 0, 128)}}) {
    SCOPED_TRACE(std::to_string(c.fore) + " on " + std::to_string(c.back));
    const double ratio = ContrastRatio(DisabledTextColor(c.fore, c.back), c.back);
    EXPECT_GE(ratio, kLegibleContrast);
    // The upper bound is what keeps the result grey: black on white would also be legible, but at
    // 21:1 it would fail here.
    EXPECT_LT(ratio, kLegibleContrast + 0.5);
  }
}

// The highest contrast between a pixel of the picture with the text and the
// same pixel without it: the contrast of the text's solid strokes against
// what lies behind them.
double TextContrast(const QImage& with, const QImage& without) {
  // 1 is the lowest ratio there is, so a text that was not painted at all leaves it unchanged and
  // fails the legibility check. Taking the highest ratio passes over the blended pixels at the
  // glyphs' edges, which are always fainter than a solid stroke. Both pictures must have the same
  // size.
  double best = 1;
  for (int y = 0; y < with.height(); ++y)
    for (int x = 0; x < with.width(); ++x)
      if (with.pixel(x, y) != without.pixel(x, y))
        best = std::max(best,
                        ContrastRatio(FromQColor(QColor(with.pixel(x, y))), FromQColor(QColor(without.pixel(x, y)))));
  return best;
}

// Every kind that shows text, disabled on the suite's backgrounds, as the
// style really paints it.
TEST_F(LayoutCheck, DisabledTextOfEveryKindIsLegible) {
  struct KindText {
    Kind kind;
    double height;
  };
  const std::vector<KindText> kinds = {
      {Kind::Label, 375},      {Kind::CommandButton, 375}, {Kind::CheckBox, 375},     {Kind::OptionButton, 375},
      {Kind::Frame, 900},      {Kind::TextBox, 375},       {Kind::ComboBox, 375},     {Kind::ListBox, 600},
      {Kind::DirListBox, 600}, {Kind::FileListBox, 600},   {Kind::DriveListBox, 375},
  };
  struct Colours {
    Color fore, back;
  };
  const std::vector<Colours> colours = {{Rgb(0, 0, 0), Rgb(255, 255, 255)},
                                        {Rgb(0, 0, 0), Rgb(192, 192, 192)},
                                        {Rgb(0, 0, 0), Rgb(224, 224, 224)},
                                        {Rgb(255, 255, 255), Rgb(0, 0, 128)}};
  auto form = NewForm("Grey1");
  for (const KindText& k : kinds) {
    for (const Colours& c : colours) {
      SCOPED_TRACE(std::to_string(static_cast<int>(k.kind)) + ": " + std::to_string(c.fore) + " on " +
                   std::to_string(c.back));
      Control& probe = form->add(k.kind, "Probe", 120, 120, 3000, k.height);
      // Large and bold so that strokes are more than a pixel thick and some pixels carry the full
      // text colour. With thin strokes smoothing would blend them all and the measured contrast
      // would be too low.
      probe.setFontSize(14);
      probe.setFontBold(true);
      probe.setForeColor(c.fore);
      probe.setBackColor(c.back);
      // Disabled before either picture is taken, so that the two differ by the text and not by the
      // change of state.
      probe.setEnabled(false);
      const QImage without = Picture(probe);
      if (k.kind == Kind::ListBox || k.kind == Kind::ComboBox || k.kind == Kind::DirListBox ||
          k.kind == Kind::FileListBox || k.kind == Kind::DriveListBox) {
        probe.addItem("HHHH");
        // A closed drop-down box shows just its chosen item, so without a choice its text would
        // not be in the picture.
        probe.setListIndex(0);
      } else {
        probe.setCaption("HHHH");
      }
      const QImage with = Picture(probe);
      EXPECT_GE(TextContrast(with, without), kLegibleContrast);
      probe.setVisible(false);
    }
  }
}

TEST_F(LayoutCheck, ADriveListIsADropDownBox) {
  auto form = NewForm("Drive1");
  Control& drives = form->add(Kind::DriveListBox, "Drive1", 120, 120, 3000, 315);
  int changes = 0;
  // Counts from before the drives are added. Qt makes the first item put into an empty combo box
  // current by itself, and the final count of 1 requires that this is not heard as a click, while
  // choosing index 2 is heard once.
  drives.onClick = [&] { ++changes; };
  for (const char* d : {"/", "/home/user", "/media/stick"}) drives.addItem(d);
  EXPECT_NE(qobject_cast<QComboBox*>(drives.impl()->widget.data()), nullptr);
  EXPECT_EQ(drives.listCount(), 3);
  drives.setListIndex(2);
  EXPECT_EQ(drives.listIndex(), 2);
  EXPECT_EQ(drives.text(), "/media/stick");
  EXPECT_EQ(drives.list(1), "/home/user");
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace tav::ui
