// MatrixCalc: one operation on stored matrices, its result stored as the
// store's next matrix and shown with its operands; the inverse can be
// followed step by step.
#include <memory>
#include <optional>
#include <vector>

#include "common/browser.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/symmetric_eigen_messages.h"
#include "files/write_failure.h"
#include "num/linalg/gauss_jordan_trace.h"
#include "platform/process.h"
#include "text/linalg/gauss_jordan_text.h"
#include "tools/MATRIX/matrix_forms.h"
#include "tools/matrix_calculator/matrix_operations.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using ui::Kind;

// The step-by-step text holds about n^2 tableaux of n x 2n cells; beyond
// this order it is no longer a text to read, and the inverse is computed
// without it.
constexpr int kLargestTracedOrder = 12;

// Leads through one calculation: Load reads the store, ChooseOperation sets op_, ChooseOperand
// sets a_ and, if needed, b_, and then Finish or Traced passes the outcome to Store. List3, List1
// and Frame1 lie over the same area and are shown in turn, so each step hides the one before it.
class MatrixCalc : public ui::Form {
 public:
  explicit MatrixCalc(MatrixSession session) : Form("MatrixCalc"), session_(std::move(session)) {
    move(15, -90, 9480, 6525);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 255);
    Label0->setCaption(" Matrix calculations");
    Label1 = &add(Kind::Label, "Label1", 120, 420, 9135, 255);
    Label1->setCaption("Double click the matrix calculation you want to conduct");
    List3 = &add(Kind::ListBox, "List3", 120, 780, 4455, 4935);
    Label2 = &add(Kind::Label, "Label2", 4800, 780, 4455, 735);
    Label2->setWordWrap(true);
    Label2->setForeColor(kTextRed);
    Label2->setCaption("Eigenvalues and eigenvectors can only be computed for symmetric matrices");
    Label3 = &add(Kind::Label, "Label3", 4800, 1680, 4455, 1695);
    Label3->setWordWrap(true);
    Label3->setForeColor(kTextNavy);
    Label3->setCaption(
        "Note that 'A' is a generic name of a matrix. Therefore, these matrix operations are not confined to a "
        "matrix with name A, but apply to all suitable matrices.");
    List1 = &add(Kind::ListBox, "List1", 120, 780, 9135, 4935);
    Frame1 = &add(Kind::Frame, "Frame1", 120, 420, 9135, 5295);
    Frame1->setCaption("Gauss-Jordan iteration");
    Text1 = &add(Kind::TextBox, "Text1", 120, 300, 8895, 4335, Frame1);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    Text1->setScrollBars(3);
    Command3 = &add(Kind::CommandButton, "Command3", 120, 4740, 4335, 375, Frame1);
    Command3->setCaption("Open this text in the text editor");
    Command2 = &add(Kind::CommandButton, "Command2", 6840, 4740, 2055, 375, Frame1);
    Command2->setCaption("Clear");
    Command1 = &add(Kind::CommandButton, "Command1", 7200, 5880, 2055, 375);
    Command1->setCaption("Cancel");

    Command1->onClick = [this] { ShowMatrixForm("Matrix1", session_); };
    Command2->onClick = [this] { ShowMatrixForm("Matrix1", session_); };
    Command3->onClick = [this] { OpenTraceText(); };
    List3->onDblClick = [this] { ChooseOperation(); };
    List1->onDblClick = [this] { ChooseOperand(); };
    onLoad = [this] { Load(); };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
  }

 private:
  void Load() {
    ApplyStandardFontToForm(*this);
    for (ui::Control* c : {List1, List3, Text1}) ApplyListFont(*c);
    Frame1->setVisible(false);
    Text1->setText("");
    List1->setVisible(false);
    const MatrixStoreRenumbering store = RenumberMatrixFiles(session_.folder(), session_.rename);
    // The place for the result is fixed here, by the same renumbering that gives the operands
    // their present names.
    resultPath_ = store.nextFree;
    std::vector<std::string> lines;
    for (const fs::path& f : store.files) {
      ReadResult<StoredMatrix> m = ReadMatrixFile(f);
      if (!m) continue;  // kept in the store; the main form names it
      // The line, the path and the matrix are added together, after unreadable files are skipped,
      // so one index serves List1, paths_ and matrices_. With files 1, 2 and 3 of which 2 is
      // unreadable, index 1 is file 3 in all of them.
      lines.push_back(m->name + " (" + std::to_string(m->values.rows()) + "x" + std::to_string(m->values.cols()) + ")");
      paths_.push_back(f);
      matrices_.push_back(std::move(*m));
    }
    List1->addItems(lines);
    for (MatrixOperation op : OfferedOperations(matrices_)) List3->addItem(OperationText(op));
    if (matrices_.size() >= 2)
      Label3->setCaption(
          "Note that 'A' and 'B' are a generic names of matrices. Therefore, these matrix operations are not "
          "confined to matrices with names A and B, but apply to all suitable matrices.");
  }

  void ChooseOperation() {
    const int i = List3->listIndex();
    if (i < 0) return;
    // The operation is recovered from the text of the line, not from its position, because the
    // list holds only the operations offered for the present matrices.
    const auto op = OperationFromText(List3->list(i));
    if (!op) return;
    op_ = *op;
    List3->clear();
    List3->addItem(OperationText(op_));
    List3->setVisible(false);
    // With a single matrix there is nothing to choose, so it becomes A at once. This relies on
    // OfferedOperations listing no operation on two matrices in that case, since Unary passes no
    // B.
    if (matrices_.size() == 1) {
      a_ = 0;
      return Unary();
    }
    List1->setVisible(true);
    Label1->setCaption(TakesTwoMatrices(op_) ? "Double click first the matrix A, and then the matrix B"
                                             : "Double click the matrix A");
    Label2->setVisible(false);
    Label3->setVisible(false);
  }

  void ChooseOperand() {
    const int k = List1->listIndex();
    if (k < 0 || k >= static_cast<int>(matrices_.size())) return;
    if (!TakesTwoMatrices(op_)) {
      List1->setList(k, "A = " + List1->list(k));
      a_ = k;
      return Unary();
    }
    // The optional tells "not chosen" from index 0. The same line may be taken twice, to combine a
    // matrix with itself: "X (2x2)" becomes "A = X (2x2)" and then "B = A = X (2x2)". Once both
    // are set, further double clicks do nothing.
    if (!a_) {
      List1->setList(k, "A = " + List1->list(k));
      a_ = k;
    } else if (!b_) {
      List1->setList(k, "B = " + List1->list(k));
      b_ = k;
      Finish(ApplyMatrixOperation(op_, matrices_[*a_], &matrices_[*b_]));
    }
  }

  void Unary() {
    // a_ must be set by now. The reference stays valid because matrices_ is not changed after
    // Load.
    const StoredMatrix& A = matrices_[*a_];
    const int m = static_cast<int>(A.values.rows());
    // The steps are offered for square matrices of order 2 to 12. Anything else, and any answer
    // but yes, goes to the plain calculation below, which also reports why a matrix is unsuitable.
    if (op_ == MatrixOperation::Inverse && IsSquare(A) && m >= 2 && m <= kLargestTracedOrder) {
      const int answer = MessageBox(
          "The matrix inversion is done by the Gauss-Jordan Iteration. Would you like to see step-by-step how the "
          "Gauss-Jordan iterations works?",
          4, "Gauss-Jordan iteration");
      if (answer == kYes) return Traced(A);
    }
    Finish(ApplyMatrixOperation(op_, A));
  }

  static bool IsSquare(const StoredMatrix& A) { return A.values.rows() == A.values.cols(); }

  void Traced(const StoredMatrix& A) {
    // Nothing may leave the form while the text is made.
    for (ui::Control* c : {Command1, Command2, Command3, List1}) c->setEnabled(false);
    setMousePointer(11);
    const GaussJordanTraceResult trace = GaussJordanTrace(A.values);
    Text1->setText(Text1->text() + GaussJordanText(trace));
    Frame1->setVisible(true);
    List1->setVisible(false);
    setMousePointer(0);
    // List1 is left disabled as well as hidden: this calculation has its operand, and only leaving
    // the form or opening the text remains.
    for (ui::Control* c : {Command1, Command2, Command3}) c->setEnabled(true);
    // The inverse is taken from the trace just shown, so the iteration is not run a second time
    // and the stored matrix agrees with the text.
    const MatrixOperationOutcome outcome = InverseFromTrace(A, trace);
    if (!outcome.ok) {
      Label0->setCaption(outcome.message);
      return;
    }
    // The form stays open so that the steps can be read; the buttons lead back to Matrix1.
    Store(outcome.result, /*show=*/false);
  }

  void Finish(const MatrixOperationOutcome& outcome) {
    if (!outcome.ok) {
      Label0->setCaption(outcome.message);
      // After a refusal no other operand can be picked; Cancel leads back to Matrix1, from where a
      // new calculation starts.
      List1->setEnabled(false);
      return;
    }
    // These two cases still count as ok: the user is told first, and the result is stored all the
    // same. The messages must come before Store, which goes on to another form.
    if (outcome.eigenNotConverged) ShowMessage(kEigenSweepWarning, 16, kEigenSweepWarningTitle);
    if (outcome.inversionRefused) ShowMessage(kDeterminantOfSingular, 64, kDeterminantOfSingularTitle);
    Store(outcome.result, /*show=*/true);
  }

  void Store(const StoredMatrix& result, bool show) {
    std::string cause;
    // Nothing is listed for viewing unless the result has been written, so the view list does not
    // name a result that failed to be stored.
    if (!WriteMatrixFile(resultPath_, result, &cause)) {
      Label0->setCaption(" Could not store the result: " + cause);
      return;
    }
    // Operands come first and the result last: two paths for an operation on one matrix, three for
    // one on two matrices.
    std::vector<fs::path> shown = {paths_[*a_]};
    if (b_) shown.push_back(paths_[*b_]);
    shown.push_back(resultPath_);
    if (!WriteMatrixViewList(session_.folder(), shown)) {
      Label0->setCaption(" The result is stored, but the list of matrices to view could not be written" +
                         WriteFailureSuffix(session_.folder()));
      return;
    }
    if (show) ShowMatrixForm("MatrixView", session_);
  }

  void OpenTraceText() {
    const fs::path path = GaussJordanTextPath(session_.workFolder);
    // The text is taken from the box as shown, not made again, and goes to the work folder. The
    // editor is opened only after the write has succeeded.
    if (!WriteGaussJordanText(session_.workFolder, Text1->text())) {
      Label0->setCaption(" Could not write " + path.string());
      return;
    }
    ShowInTextEditor(path.string());
  }

  MatrixSession session_;
  fs::path resultPath_;
  std::vector<fs::path> paths_;
  std::vector<StoredMatrix> matrices_;
  // The initial value is only a placeholder; ChooseOperation replaces it before any operand can be
  // picked.
  MatrixOperation op_ = MatrixOperation::Transpose;
  // Indices into matrices_ and paths_, empty until chosen. b_ stays empty for operations on one
  // matrix, and Store uses that to leave it out of the view list.
  std::optional<int> a_, b_;
  ui::Control *Label0, *Label1, *List3, *Label2, *Label3, *List1, *Frame1, *Text1, *Command3, *Command2, *Command1;
};

}  // namespace

std::unique_ptr<ui::Form> MakeMatrixCalc(const MatrixSession& session) { return std::make_unique<MatrixCalc>(session); }

}  // namespace tav
