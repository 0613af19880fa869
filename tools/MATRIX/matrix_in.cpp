// MatrixIn: a name, then the matrix typed one row a line, shown as read and
// stored as the store's next matrix.
#include <memory>
#include <vector>

#include "common/form_display.h"
#include "common/number_entry.h"
#include "common/session.h"
#include "text/core/numtext.h"
#include "text/linalg/matrix_text.h"
#include "tools/MATRIX/matrix_forms.h"
#include "tools/matrix_calculator/typed_matrix.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using ui::Kind;

constexpr const char* kFirstPrompt = "Enter the name of the matrix or vector, and hit the enter key or click 'Name OK'";

// The form works in steps on the same area: NameOK accepts a name, MatrixOK shows the typed matrix
// as read, and Store writes it. Steps advance by hiding one set of controls and showing the next,
// so the visible buttons decide what can be called. There is no step back; Cancel returns to
// Matrix1 with nothing stored.
class MatrixIn : public ui::Form {
 public:
  explicit MatrixIn(MatrixSession session) : Form("MatrixIn"), session_(std::move(session)) {
    move(15, -90, 9480, 6525);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 255);
    Label0->setCaption(" Enter a matrix or a vector");
    Label1 = &add(Kind::Label, "Label1", 120, 420, 9135, 495);
    Label1->setWordWrap(true);
    Label1->setCaption(kFirstPrompt);
    NameText = &add(Kind::TextBox, "NameText", 120, 1020, 4455, 375);
    Command1 = &add(Kind::CommandButton, "Command1", 4800, 1020, 2055, 375);
    Command1->setCaption("Name OK");
    Command1->setDefault(true);
    Command2 = &add(Kind::CommandButton, "Command2", 7200, 1020, 2055, 375);
    Command2->setCaption("Cancel");
    Label2 = &add(Kind::Label, "Label2", 120, 1500, 9135, 495);
    Label2->setWordWrap(true);
    Label2->setForeColor(kTextRed);
    Label3 = &add(Kind::Label, "Label3", 120, 2040, 9135, 255);
    Label3->setCaption("Names of the matrices already stored:");
    List1 = &add(Kind::ListBox, "List1", 120, 2340, 9135, 3735);
    // Frame1 covers the place of the name box and the list, and Text2 has the same rectangle as
    // Frame1, so just one of these groups may be visible at a time.
    Frame1 = &add(Kind::Frame, "Frame1", 120, 1020, 9135, 4575);
    Frame1->setCaption("Enter a matrix or a vector");
    // Text1 is placed inside Frame1 and is shown and hidden with it, which is why NameOK and
    // MatrixOK switch the frame alone.
    Text1 = &add(Kind::TextBox, "Text1", 120, 300, 8895, 4155, Frame1);
    Text1->setMultiLine(true);
    Text1->setScrollBars(3);
    Text2 = &add(Kind::TextBox, "Text2", 120, 1020, 9135, 4575);
    Text2->setMultiLine(true);
    Text2->setScrollBars(3);
    Command3 = &add(Kind::CommandButton, "Command3", 120, 5880, 2055, 375);
    Command3->setCaption("Matrix OK");
    Command5 = &add(Kind::CommandButton, "Command5", 2400, 5880, 2535, 375);
    Command5->setCaption("Store this matrix");
    Command4 = &add(Kind::CommandButton, "Command4", 7200, 5880, 2055, 375);
    Command4->setCaption("Cancel");

    Command1->onClick = [this] { NameOK(); };
    Command2->onClick = [this] { ShowMatrixForm("Matrix1", session_); };
    Command4->onClick = [this] { ShowMatrixForm("Matrix1", session_); };
    Command3->onClick = [this] { MatrixOK(); };
    Command5->onClick = [this] { Store(); };
    onLoad = [this] { Load(); };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
  }

 private:
  void Load() {
    ApplyStandardFontToForm(*this);
    for (ui::Control* c : {List1, NameText, Text2, Text1}) ApplyListFont(*c);
    for (ui::Control* c : {Label2, Frame1, Text2, Command3, Command4, Command5}) c->setVisible(false);
    // Renumbering comes first because it yields both the files to read and the free path that
    // Store writes to later.
    const MatrixStoreRenumbering store = RenumberMatrixFiles(session_.folder(), session_.rename);
    nextFree_ = store.nextFree;
    for (const fs::path& f : store.files) {
      // A file that cannot be read is left out of the list, and its name then takes no part in the
      // duplicate check.
      const ReadResult<StoredMatrix> m = ReadMatrixFile(f);
      if (m) names_.push_back(m->name);
    }
    // NONE goes into the list box but not into names_, so it does not count as a taken name.
    if (names_.empty())
      List1->addItem("NONE");
    else
      List1->addItems(names_);
  }

  // NameOK checks and Store writes the name through this one function, so both see the same
  // trimmed text; the box is hidden between the two.
  std::string Name() const { return std::string(TrimBlanks(NameText->text())); }

  // Empties the box and puts the cursor back, so the user starts the name afresh. With an empty
  // message the red label is shown without text.
  void Refuse(const std::string& message) {
    Label2->setCaption(message);
    Label2->setVisible(true);
    NameText->setText("");
    NameText->setFocus();
  }

  void NameOK() {
    const std::string name = Name();
    Label2->setVisible(false);
    if (name.empty()) return Refuse("");
    // A name is one line of the matrix file; a pasted break would split it.
    if (!IsValidMatrixName(name)) return Refuse("A name is one line: type it without a line break. Try again.");
    // Names are compared without regard to case: with "Beta" stored, "BETA" is refused.
    for (const std::string& n : names_)
      if (UpperCase(n) == UpperCase(name)) return Refuse("Name " + name + " already exists. Try again.");
    Label1->setCaption("Enter the matrix or vector " + name + ", and click 'Matrix OK'");
    for (ui::Control* c : {NameText, Command1, Command2, List1, Label3}) c->setVisible(false);
    // The name step is over, so its button must no longer answer the Enter key, which now ends
    // rows in the multi-line Text1.
    Command1->setDefault(false);
    for (ui::Control* c : {Frame1, Command3, Command4}) c->setVisible(true);
    Text1->setFocus();
  }

  // The typed text read anew: what is stored is what Text1 holds.
  TypedMatrix Read() {
    // The piece arrives as const, so TextToNum works on a copy. An entry the user cancels is
    // handed back as no value rather than as a number.
    TypedMatrix t = ReadTypedMatrix(Text1->text(), kMaxTypedRows, kMaxTypedColumns, [](const std::string& piece) {
      std::string text = piece;
      const NumberEntry e = TextToNum(text);
      return e.cancelled ? std::nullopt : std::optional<double>(e.value);
    });
    // A cancel reported by the reader ends the whole module, not just this form.
    if (t.cancelled) EndModule();
    return t;
  }

  // Returns true after showing the message when there are too many rows. Text1 is left untouched
  // so the user can shorten it instead of typing it again.
  bool Refused(const TypedMatrix& t) {
    if (!t.tooManyRows) return false;
    Label2->setCaption("The text holds " + std::to_string(t.rows) + " rows; a matrix may have at most " +
                       std::to_string(kMaxTypedRows) + ". Shorten it and click 'Matrix OK' again.");
    Label2->setVisible(true);
    return true;
  }

  void MatrixOK() {
    const TypedMatrix t = Read();
    // The sum is 0 only when neither a row nor a column was read; the form then stays at the
    // typing step.
    if (t.rows + t.cols == 0) {
      Command4->setVisible(true);
      return;
    }
    if (Refused(t)) return;
    Label2->setVisible(false);
    // The matrix is laid out without a name, since the caption above it carries the name. Two
    // lines of three numbers give "(Size = 2x3)" there.
    Text2->setText(MatrixText("", t.values));
    Frame1->setVisible(false);
    Text2->setVisible(true);
    Label1->setCaption("Matrix " + NameText->text() + "  (Size = " + std::to_string(t.rows) + "x" +
                       std::to_string(t.cols) + ")");
    // The two buttons change places, so Store can be clicked only after MatrixOK has accepted a
    // text.
    Command3->setVisible(false);
    Command5->setVisible(true);
  }

  void Store() {
    const TypedMatrix t = Read();
    if (Refused(t) || t.values.size() == 0) return;
    std::string cause;
    // On failure the form stays as it is with the path and cause shown, so the click can be
    // repeated; Matrix1 is opened only after a successful write.
    if (!WriteMatrixFile(nextFree_, {Name(), t.values}, &cause)) {
      Label2->setCaption("Could not write " + nextFree_.string() + (cause.empty() ? "" : ": " + cause));
      Label2->setVisible(true);
      return;
    }
    ShowMatrixForm("Matrix1", session_);
  }

  MatrixSession session_;
  // Set once in Load and used by Store; the path is not looked up again in between.
  fs::path nextFree_;
  std::vector<std::string> names_;
  ui::Control *Label0, *Label1, *NameText, *Command1, *Command2, *Label2, *Label3, *List1, *Frame1, *Text1, *Text2,
      *Command3, *Command5, *Command4;
};

}  // namespace

std::unique_ptr<ui::Form> MakeMatrixIn(const MatrixSession& session) { return std::make_unique<MatrixIn>(session); }

}  // namespace tav
