// VDRIFTPAIR4, the tests of linear restrictions on the co-trending vectors,
// and VDRIFTPAIR3, the relations that express the nonlinear trends of r
// series by those of the series the user marks.
#include <memory>

#include "common/form_display.h"
#include "files/cotrending_files.h"
#include "files/handover_lines.h"
#include "forms/kept_on_leaving.h"
#include "forms/model_form_support.h"
#include "forms/results_box.h"
#include "platform/ui.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/cotrending/cotrending_text.h"
#include "timeseries/cotrending/driftpair_forms.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

Control& RestrictionButton(ui::Form& f, const char* name, const char* caption, double left, double top, double width) {
  Control& b = f.add(Kind::CommandButton, name, left, top, width, 372);
  b.setCaption(caption);
  return b;
}

// A locked box only displays text. Text2 of the restrictions form is the one box made unlocked,
// because H is typed there.
Control& RestrictionBox(ui::Form& f, const char* name, double top, double height, bool locked) {
  Control& t = f.add(Kind::TextBox, name, 120, top, 8895, height);
  t.setMultiLine(true);
  t.setLocked(locked);
  t.setScrollBars(3);
  t.setBackColor(kWhite);
  return t;
}

// --- VDRIFTPAIR4 ------------------------------------------------------------------------

class Vdriftpair4 : public ui::Form {
 public:
  // Text1 shows the estimated vectors and collects the messages and decisions; Text2 holds the
  // editable H that Test reads. One form completes at most one test, and Again opens a fresh one
  // with the same pass, including the reports gathered so far.
  explicit Vdriftpair4(DriftpairPass pass) : Form("VDRIFTPAIR4"), pass_(std::move(pass)) {
    move(0, 0, 9480, 6495);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 255);
    Label0->setCaption(" Test of linear restrictions on co-trending vectors");
    Text1 = &RestrictionBox(*this, "Text1", 480, 2415, true);
    Label1 = &add(Kind::Label, "Label1", 120, 3000, 8775, 615);
    Label1->setWordWrap(true);
    Label1->setCaption(
        "Modify the matrix of estimated co-trending vectors below into the matrix H, erasing the columns that you do "
        "not need:");
    Text2 = &RestrictionBox(*this, "Text2", 3720, 1935, false);
    Command1 = &RestrictionButton(*this, "Command1", "Matrix H is O.K.", 120, 5760, 2052);
    Command2 = &RestrictionButton(*this, "Command2", "Again", 3600, 5760, 2052);
    Command3 = &RestrictionButton(*this, "Command3", "Done", 6960, 5760, 2052);
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text2);
      ApplyListFont(*Text1);
      const RestrictionFormTexts t = RestrictionFormText(pass_.analysis, pass_.rank, pass_.names);
      Text1->setText(t.vectors);
      Text2->setText(t.editable);
      // With a single vector there are no columns to erase, so the matrix wording set in the
      // constructor is replaced.
      if (pass_.rank == 1) {
        Label1->setCaption("Modify the cointegrating vector below into the vector H:");
        Command1->setCaption("Vector H is O.K.");
      }
      show();
      Text2->setFocus();
    };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    Command1->onClick = [this] { Test(); };
    // Each button goes on with the pass; the frame's close writes it.
    kept_.Hold([this] { WriteDriftpairResults(pass_.resultsText); });
    Command2->onClick = [this] {
      setMousePointer(11);
      kept_.Release();
      ShowDriftpairRestrictions(pass_);
    };
    Command3->onClick = [this] {
      setMousePointer(11);
      kept_.Release();
      ShowDriftpairMenu(pass_);
    };
  }

 private:
  void Append(const std::string& s) { Text1->setText(Text1->text() + s); }

  // A refused H leaves the typed text as it is, to be corrected and tried again.
  void Test() {
    const CotrendingAnalysis& a = pass_.analysis;
    const CotrendingRestrictionReading h = ReadCotrendingRestriction(Text2->text(), a.k, pass_.rank);
    // A message means that the text could not be taken as an H for k series and this rank. The
    // test is then not run.
    if (!h.message.empty()) {
      Append(h.message + kCrLf);
      Text2->setFocus();
      return;
    }
    // H is echoed as it was read, before the test, so the user can check the reading even when the
    // test then fails.
    Append("H:" + std::string(kCrLf) + RestrictionMatrixText(h.H));
    const RestrictionTest t = TestCotrendingRestriction(h.H, a.M1, a.M2, a.n, a.alpha, a.detrended, pass_.rank);
    if (t.status != NumericStatus::Success) {
      Append(RestrictionFailureText(t));
      Text2->setFocus();
      return;
    }
    Append(kCrLf + RestrictionDecisionText(t));
    // Only a completed test enters the results; refused matrices and numerical failures are seen
    // in Text1 alone.
    pass_.resultsText += RestrictionReportText(h.H, t);
    Label1->setVisible(false);
    Text2->setVisible(false);
    // Text1 grows down to the bottom edge of the hidden Text2: 3720 + 1935 - 480 gives a height of
    // 5175.
    Text1->setHeight(Text2->top() + Text2->height() - Text1->top());
    // The same H can therefore not be tested and reported twice from this form.
    Command1->setEnabled(false);
    Command3->setFocus();
  }

  DriftpairPass pass_;
  Control *Label0, *Text1, *Label1, *Text2, *Command1, *Command2, *Command3;
  KeptOnLeaving kept_{*this};
};

// --- VDRIFTPAIR3 ------------------------------------------------------------------------

class Vdriftpair3 : public ui::Form {
 public:
  // Double-clicks in the list mark series one at a time through Mark, and the mark that completes
  // the set computes the relations at once. They are stored in pass_, from where the plots and the
  // menu receive them.
  explicit Vdriftpair3(DriftpairPass pass) : Form("VDRIFTPAIR3"), pass_(std::move(pass)) {
    move(0, 0, 9480, 6510);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 255);
    Label0->setCaption(" Rearranging the co-trending vectors");
    Text1 = &RestrictionBox(*this, "Text1", 480, 3375, true);
    Label1 = &add(Kind::Label, "Label1", 120, 3960, 9255, 375);
    Label1->setWordWrap(true);
    List1 = &add(Kind::ListBox, "List1", 120, 4440, 8895, 1260);
    List1->setBackColor(kWhite);
    Command1 = &RestrictionButton(*this, "Command1", "Again", 120, 5760, 2895);
    Command2 = &RestrictionButton(*this, "Command2", "Done", 3120, 5760, 2895);
    Command3 = &RestrictionButton(*this, "Command3", "Plot co-trending relations", 6120, 5760, 2895);
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*List1);
      ApplyListFont(*Text1);
      // Again has nothing to undo before a first mark, and plotting needs relations, so both wait
      // for Mark to enable them.
      Command1->setEnabled(false);
      Command3->setEnabled(false);
      const RelationFormTexts t = RelationFormText(pass_.analysis, pass_.rank, pass_.names);
      Text1->setText(t.text);
      Label1->setCaption(t.instruction);
      // Items are added in the order of the names, so a list index is also the index of the series
      // in marked_.
      for (const std::string& name : pass_.names) List1->addItem(name);
      marked_.assign(pass_.names.size(), false);
      show();
      List1->setFocus();
    };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    List1->onDblClick = [this] { Mark(List1->listIndex()); };
    kept_.Hold([this] { WriteDriftpairResults(pass_.resultsText); });
    Command1->onClick = [this] {
      setMousePointer(11);
      kept_.Release();
      ShowDriftpairRelations(pass_);
    };
    Command2->onClick = [this] {
      setMousePointer(11);
      kept_.Release();
      ShowDriftpairMenu(pass_);
    };
    Command3->onClick = [this] {
      kept_.Release();
      DriftpairPass p = pass_;
      // The relation plots start at the first relation, whatever an earlier round of plots left in
      // current.
      p.current = 1;
      ShowDriftpairPlot(p, 3);
    };
  }

 private:
  // Ignores a click with no item selected (a negative index) and a series already marked, so a
  // repeated double-click does not count twice.
  void Mark(int s) {
    if (s < 0 || s >= static_cast<int>(marked_.size()) || marked_[static_cast<size_t>(s)]) return;
    Command1->setEnabled(true);
    // The marked series are those that express the others. With four series and rank 1, three must
    // be marked and one relation results; with rank 2, two are marked and two relations result.
    const int needed = pass_.analysis.k - pass_.rank;
    int count = 0;
    for (const bool m : marked_) count += m ? 1 : 0;
    if (count >= needed) return;
    marked_[static_cast<size_t>(s)] = true;
    List1->setList(s, "* " + Trimmed(List1->list(s)));
    // The count includes the mark just set. While marks are still missing the method ends here;
    // the last one goes on and locks the list, fixing the choice.
    if (++count < needed) return;
    List1->setEnabled(false);
    const TrendRelations rel = RelateNonlinearTrends(pass_.analysis.standardizedM1, pass_.rank, marked_);
    if (rel.status != NumericStatus::Success) {
      // The box holds the test results above; the message at their end
      // would stay out of sight at the box's top.
      AppendToTextBoxInView(*Text1, kRelationSingular);
      // The list stays locked, pass_.relations stays empty and the plot button disabled, so the
      // user goes on with Again or Done.
      return;
    }
    pass_.relations = rel;
    // A failed write is reported but stops nothing: the text and the plots below use the relations
    // held in the pass.
    if (!WriteCotrendingRelationFile(DataFolderFile(kCotrendingRelationFile), {rel.order, rel.C}))
      model_forms::ReportUnwritten(kCotrendingRelationFile);
    Text1->setText(RelationsText(rel, pass_.names));
    Label1->setVisible(false);
    Command3->setEnabled(true);
    // This reads back what the box now shows, so it must follow the setText above; earlier it
    // would add the introductory text instead.
    pass_.resultsText += kCrLf + Text1->text();
    Command3->setFocus();
  }

  DriftpairPass pass_;
  std::vector<bool> marked_;
  Control *Label0, *Text1, *Label1, *List1, *Command1, *Command2, *Command3;
  // As the last member it is destroyed first, while the pass its held action reads still exists.
  KeptOnLeaving kept_{*this};
};

}  // namespace

void ShowDriftpairRestrictions(const DriftpairPass& pass) {
  ShowMainForm("VDRIFTPAIR4", [pass] { return std::make_unique<Vdriftpair4>(pass); });
}

void ShowDriftpairRelations(const DriftpairPass& pass) {
  DriftpairPass p = pass;
  // Relations from an earlier round are dropped, so leaving without a complete set of marks hands
  // on none. The results text keeps what was already reported.
  p.relations = {};
  ShowMainForm("VDRIFTPAIR3", [p] { return std::make_unique<Vdriftpair3>(p); });
}

}  // namespace tav
