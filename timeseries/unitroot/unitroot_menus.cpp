// PERSTEST's main menu and the family menus over it. The main menu is made
// afresh on every visit, so its enabling rules and its output button follow
// the inputs; a family menu is a side form over it and leaves it loaded.
#include <filesystem>
#include <memory>

#include "common/browser.h"
#include "common/form_display.h"
#include "common/program_hooks.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "common/session_header.h"
#include "platform/process.h"
#include "platform/ui.h"
#include "timeseries/unitroot/unitroot_forms.h"

namespace tav {

// Declared here because the main menu's Back button stores it as the continuation of the variable
// selection; the flag carries over whether this run already has a result in OUTPUT.TXT.
void ContinuePerstestWithSeries(bool outputWritten);

namespace {

using ui::Control;
using ui::Kind;

// Distance between the tops of two rows in a main menu frame. Frame1, 3000 high, has room for five
// rows (the fifth ends at 300 + 4 * 540 + 375 = 2835) and Frame2, 1500 high, for two, so a further
// family may need a taller frame.
constexpr double kRowStep = 540;
constexpr int kResearchSwitch = 23;
constexpr int kAdfOnlySwitch = 20;
constexpr int kUserLevel = 1;

Control& WhiteLabel(ui::Form& f, Control* parent, const std::string& name, const std::string& caption, double left,
                    double top, double width, double height) {
  Control& l = f.add(Kind::Label, name, left, top, width, height, parent);
  l.setCaption(caption);
  l.setBackColor(kWhite);
  l.setBorderStyle(1);
  l.setWordWrap(true);
  return l;
}

// The menu of one family, laid out from its registration. Its click handlers keep a reference to
// the family, so the family must outlive the form; the static list of UnitRootFamilies sees to
// that. The inputs are a copy of its own.
class FamilyMenu : public ui::Form {
 public:
  FamilyMenu(UnitRootInputs in, const UnitRootFamily& family) : Form(family.menuForm), in_(std::move(in)) {
    const double width = 7440;
    const double rowsTop = 720;
    const double rows = static_cast<double>(family.rows.size());
    // The form grows with its content. With three rows and two references, refsTop = 720 + 1440 +
    // 120 = 2280, refsHeight = 300 + 600 + 60 = 960 and bottom = 3360, which makes the form 3855
    // high.
    const double refsTop = rowsTop + rows * 480 + 120;
    const double refsHeight = 300 + static_cast<double>(family.references.size()) * 300 + 60;
    const double bottom = refsTop + refsHeight + 120;
    move(0, 0, width, bottom + 495);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, width, 255);
    Label0->setCaption(family.menuTitle);
    if (family.testTypeHead) {
      Control& type = add(Kind::Label, "Head1", 120, 360, 1800, 300);
      type.setCaption("Test type:");
      type.setForeColor(kTitleBlue);
    }
    Control& null = WhiteLabel(*this, nullptr, "Head2", "Null hypothesis", 2040, 360, 2400, 300);
    null.setForeColor(kTitleBlue);
    Control& alt = WhiteLabel(*this, nullptr, "Head3", "Alternative hypothesis", 4560, 360, 2760, 300);
    alt.setForeColor(kTitleBlue);
    for (size_t i = 0; i < family.rows.size(); ++i) {
      const UnitRootMenuRow& row = family.rows[i];
      const double top = rowsTop + static_cast<double>(i) * 480;
      const std::string k = std::to_string(i + 1);
      Control& b = add(Kind::CommandButton, "Test" + k, 120, top, 1800, 375);
      b.setCaption(row.button);
      WhiteLabel(*this, nullptr, "Null" + k, row.nullHypothesis, 2040, top, 2400, 375);
      WhiteLabel(*this, nullptr, "Alt" + k, row.alternative, 4560, top, 2760, 375);
      // Each handler holds its own row number by value, counted from 1 as UnitRootFamily::open
      // expects; the loop index starts at 0.
      const int test = static_cast<int>(i) + 1;
      b.onClick = [this, &family, test] {
        setMousePointer(11);
        family.open(in_, test);
      };
    }
    Control* frame = &add(Kind::Frame, "Frame1", 120, refsTop, width - 240, refsHeight);
    frame->setCaption(family.referencesCaption);
    for (size_t i = 0; i < family.references.size(); ++i) {
      Control& r = add(Kind::Label, "Reference" + std::to_string(i + 1), 120, 300 + static_cast<double>(i) * 300,
                       width - 480, 300, frame);
      r.setCaption(family.references[i]);
    }
    Cancel = &add(Kind::CommandButton, "Cancel", 120, bottom, 1500, 375);
    Cancel->setCaption("Cancel");
    Cancel->setCancel(true);
    if (family.zeroMeanNote) {
      Control& note = add(Kind::Label, "Label9", 1740, bottom + 60, width - 1860, 300);
      note.setCaption("(*)  This test is only applicable in rare cases!");
      note.setForeColor(kTextRed);
    }
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      show();
    };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    Cancel->onClick = [this] {
      // Both side slots are reset before the form unloads itself. No main menu is made here, since
      // the one beneath is still loaded.
      Display().SideSlot = {};
      Display().FirstSideSlot = {};
      unload();
    };
  }

 private:
  UnitRootInputs in_;
  Control *Label0, *Cancel;
};

class UnitRMenu : public ui::Form {
 public:
  explicit UnitRMenu(UnitRootInputs in) : Form("UnitRMenu"), in_(std::move(in)) {
    move(0, 0, 9450, 6465);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9450, 255);
    Label0->setCaption(" Unit root and stationarity tests");
    Control* frames[2] = {};
    frames[0] = &add(Kind::Frame, "Frame1", 120, 360, 9210, 3000);
    frames[0]->setCaption("Tests of the unit root (with drift) hypothesis against the (trend) stationarity hypothesis");
    frames[1] = &add(Kind::Frame, "Frame2", 120, 3480, 9210, 1500);
    frames[1]->setCaption("Tests of the (trend) stationarity hypothesis against the unit root (with drift) hypothesis");
    const Session& s = S();
    const bool research = s.LevelSwitches[kResearchSwitch] != 0;
    const bool adfOnly = s.LevelSwitches[kUserLevel] == 1 && s.LevelSwitches[kAdfOnlySwitch] == 1;
    // Rows are counted for each frame apart, while k numbers the families across both. A family
    // that is sixth in the list but the first with the stationarity null thus becomes Command6, at
    // top 300 of Frame2.
    int rowIn[2] = {0, 0};
    int k = 0;
    for (const UnitRootFamily& family : UnitRootFamilies()) {
      const int frame = family.stationarityNull ? 1 : 0;
      const double top = 300 + rowIn[frame]++ * kRowStep;
      ++k;
      Control& b = add(Kind::CommandButton, "Command" + std::to_string(k), 120, top, 1800, 375, frames[frame]);
      b.setCaption(family.button);
      // Both conditions must hold. The research switch opens the research-only families but
      // doesn't lift the ADF restriction, under which just the first family of the list stays
      // enabled; moving AdfFamily from the first place would enable another family instead.
      b.setEnabled((research || !family.researchOnly) && (!adfOnly || k == 1));
      WhiteLabel(*this, frames[frame], "Label" + std::to_string(k), family.description, 2040, top, 6960, 375);
      // The maker gets a copy of the inputs, so it doesn't depend on this form's members, while
      // the family is passed by reference into the static list.
      b.onClick = [this, &family] {
        ShowSideForm(family.menuForm, [in = in_, &family] { return std::make_unique<FamilyMenu>(in, family); });
      };
    }
    Control* series = &add(Kind::Frame, "Frame3", 120, 5100, 4800, 720);
    series->setCaption("Time series to be tested");
    Label8 = &add(Kind::Label, "Label8", 120, 300, 4560, 300, series);
    Label8->setBackColor(kWhite);
    Label8->setBorderStyle(1);
    Label8->setCaption(in_.seriesName);
    Back = &add(Kind::CommandButton, "Back", 120, 5940, 1500, 375);
    Back->setCaption("Back");
    View = &add(Kind::CommandButton, "Command9", 1740, 5940, 7590, 375);
    View->setCaption("View the output file OUTPUT.TXT in the text editor");
    View->setVisible(in_.outputWritten);
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Label8);
      show();
    };
    onActivate = [this] {
      StyleTitleLabel(*this, *Label0);
      DeleteHandOverFiles();
    };
    // The flag is copied into the handler and from there into the continuation, which can run
    // after this form is gone. The continuation is set before the selection restarts, so that the
    // selection leads back to PERSTEST.
    Back->onClick = [written = in_.outputWritten] {
      Sel().SelObsContinue = [written] { ContinuePerstestWithSeries(written); };
      RestartVariableSelection();
    };
    View->onClick = [this] {
      ShowInTextEditor(std::filesystem::absolute(OutputTextPath()).string(), View,
                       "Close the text editor before you continue!");
    };
  }

 private:
  UnitRootInputs in_;
  Control *Label0, *Label8, *Back, *View;
};

}  // namespace

// The inputs are copied into the maker, because callers pass the in_ of the very form that is
// being left.
void ShowUnitRootMenu(const UnitRootInputs& in) {
  ShowMainForm("UnitRMenu", [in] { return std::make_unique<UnitRMenu>(in); });
}

}  // namespace tav
