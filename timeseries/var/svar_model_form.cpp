// VBernanke1: the structural model one equation at a time. Equation k has
// u(k) on its left; a double click marks a right-hand variable (a mark
// cannot be taken back here: "Redo specification" starts afresh from the
// hub). The pattern reaches SVARA.TMP only when the last equation is
// confirmed.
#include <memory>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/program_hooks.h"
#include "common/session.h"
#include "files/handover_lines.h"
#include "files/svar_files.h"
#include "files/write_failure.h"
#include "platform/ui.h"
#include "timeseries/var/svar_forms.h"

namespace tav {

// Builds row k of the pattern: 1 for u(k) itself, -1 for a marked variable, 0 for the rest. The
// marks are numbered by place in a list that leaves u(k) out, so places from k on move one column
// to the right. With m = 4, k = 2 and marks {true, false, true}, place 0 stays at column 0 and
// place 2 goes to column 3, which gives -1 1 0 -1.
Eigen::VectorXi StructuralPatternRow(int k, int m, const std::vector<bool>& marked) {
  Eigen::VectorXi row = Eigen::VectorXi::Zero(m);
  row(k - 1) = 1;
  // Marks beyond m - 1 are ignored, which keeps p + 1 inside the row; with fewer marks the
  // remaining columns stay 0.
  for (int p = 0; p < static_cast<int>(marked.size()) && p < m - 1; ++p)
    if (marked[static_cast<size_t>(p)]) row(p + 1 < k ? p : p + 1) = -1;
  return row;
}

namespace {

using ui::Control;
using ui::Kind;

constexpr const char* kMark = "* ";

class SvarModelForm : public ui::Form {
 public:
  explicit SvarModelForm(SvarInputs in) : Form(kSvarModelForm), in_(std::move(in)) {
    move(0, 0, 9480, 6405);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9375, 375);
    add(Kind::Label, "Label1", 120, 480, 6255, 255).setCaption("Left hand side variable in the structural model:");
    Label4 = &add(Kind::Label, "Label4", 120, 720, 8800, 375);
    Label4->setBackColor(kWhite);
    Label4->setBorderStyle(1);
    add(Kind::Label, "Label2", 120, 1320, 6375, 255).setCaption("Right hand side variables in the structural model:");
    List2 = &add(Kind::ListBox, "List2", 120, 1560, 8800, 3660);
    add(Kind::Label, "Label3", 120, 5280, 7815, 255)
        .setCaption("Double click to choose right hand side variables. Chosen variables are indicated by '*'*.");
    Command3 = &add(Kind::CommandButton, "Command3", 120, 5640, 2652, 372);
    Command3->setCaption("Redo specification");
    Command1 = &add(Kind::CommandButton, "Command1", 6000, 5640, 2652, 372);
    Command1->setCaption("Equation OK");
    Command1->setDefault(true);
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*List2);
      ApplyListFont(*Label4);
      // Any pattern that came in with the inputs is dropped here; ConfirmEquation then fills the
      // rows one equation at a time.
      in_.A = Eigen::MatrixXi::Zero(m(), m());
      ShowEquation(1);
      show();
      AlignRightEdges(*Command1, *List2);
    };
    onActivate = [this] {
      if (!FirstActivation()) return;
      Label0->setCaption(" Specification of the Bernanke-Sims structural model");
      StyleTitleLabel(*this, *Label0);
    };
    List2->onDblClick = [this] {
      const int i = List2->listIndex();
      // A negative index means that no row is selected. A row that already starts with '*' is left
      // as it is, so a second double click adds no second mark.
      if (i < 0 || List2->list(i).rfind('*', 0) == 0) return;
      List2->setList(i, kMark + List2->list(i));
    };
    Command1->onClick = [this] { ConfirmEquation(); };
    Command3->onClick = [this] {
      setMousePointer(11);
      ShowVarHub(in_.hub);
    };
  }

 private:
  int m() const { return in_.hub.model.m(); }

  // k counts from 1. Refilling the list wipes the marks of the equation before, so they must be
  // read before this is called.
  void ShowEquation(int k) {
    k_ = k;
    const std::vector<std::string>& names = in_.hub.model.seriesNames;
    Label4->setCaption(names[static_cast<size_t>(k - 1)]);
    std::vector<std::string> candidates;
    for (int j = 1; j <= m(); ++j)
      if (j != k) candidates.push_back(names[static_cast<size_t>(j - 1)]);
    List2->setItems(candidates);
  }

  // Turns the marks in the list into row k_ of the pattern and goes on to the next equation, or
  // writes the file after the last one. An equation without marks is accepted: its row then holds
  // just the 1.
  void ConfirmEquation() {
    std::vector<bool> marked;
    marked.reserve(static_cast<size_t>(List2->listCount()));
    for (int p = 0; p < List2->listCount(); ++p) marked.push_back(List2->list(p).rfind('*', 0) == 0);
    in_.A.row(k_ - 1) = StructuralPatternRow(k_, m(), marked).transpose();
    if (k_ < m()) {
      ShowEquation(k_ + 1);
      return;
    }
    setMousePointer(11);
    // On a failed write k_ stays at m and the list keeps its marks, so the next click rebuilds the
    // same last row and tries the file again.
    if (!WriteStructuralPatternFile(DataFolderFile(kStructuralPatternFile), in_.A)) {
      setMousePointer(0);
      ShowMessage("The file TAVOLIN.DAT/" + std::string(kStructuralPatternFile) + " cannot be written" +
                      WriteFailureSuffix(DataFolderFile(kStructuralPatternFile)) +
                      ". The model is kept: confirm the last equation again.",
                  48, "Module " + ProgramName());
      return;
    }
    Command1->setEnabled(false);
    ShowSvarIdentification(in_);
  }

  SvarInputs in_;
  int k_ = 1;
  Control *Label0, *Label4, *List2, *Command1, *Command3;
};

}  // namespace

void ShowSvarModel(const SvarInputs& in) {
  // The inputs are captured by copy, so building the form does not depend on the caller's object.
  ShowMainForm(kSvarModelForm, [in] { return std::make_unique<SvarModelForm>(in); });
}

}  // namespace tav
