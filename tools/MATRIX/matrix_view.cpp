// MatrixView: the matrices VIEW.TMP names; one of them can be renamed or
// deleted, or the whole store deleted.
#include <memory>
#include <vector>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "text/core/numtext.h"
#include "text/linalg/matrix_text.h"
#include "tools/MATRIX/matrix_forms.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using ui::Kind;

// The number of paths in VIEW.TMP sets the mode. Exactly one allows that matrix to be deleted or
// renamed; any other number, none included, offers only deletion of the whole store.
class MatrixView : public ui::Form {
 public:
  explicit MatrixView(MatrixSession session) : Form("MatrixView"), session_(std::move(session)) {
    move(15, -90, 9480, 6525);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 255);
    Label0->setCaption(" View a matrix");
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9135, 5175);
    Text1->setMultiLine(true);
    Text1->setScrollBars(3);
    Label1 = &add(Kind::Label, "Label1", 120, 5700, 4455, 255);
    Command1 = &add(Kind::CommandButton, "Command1", 120, 5880, 2055, 375);
    Command1->setCaption("Delete");
    Command3 = &add(Kind::CommandButton, "Command3", 2400, 5880, 2055, 375);
    Command3->setCaption("Rename");
    Command2 = &add(Kind::CommandButton, "Command2", 7200, 5880, 2055, 375);
    Command2->setCaption("Continue");

    Command1->onClick = [this] { paths_.size() == 1 ? DeleteOne() : DeleteAll(); };
    // The button's caption is the state of the renaming: RenameStart sets it to "OK", and from
    // then on a click goes to RenameOK. Changing either text means changing this test.
    Command3->onClick = [this] { Command3->caption() == "OK" ? RenameOK() : RenameStart(); };
    Command2->onClick = [this] { ShowMatrixForm("Matrix1", session_); };
    onLoad = [this] { Load(); };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
  }

 private:
  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    Label1->setVisible(false);
    paths_ = ReadMatrixViewList(session_.folder());
    std::string text;
    for (const fs::path& p : paths_) {
      const ReadResult<StoredMatrix> m = ReadMatrixFile(p);
      if (!m) {
        // The title becomes the error message and reading stops at the first unreadable file;
        // matrices read before it are still shown.
        Label0->setCaption(" " + p.string() + " cannot be read");
        break;
      }
      // The matrix is kept only when it is alone, because RenameOK writes it back from memory.
      if (paths_.size() == 1) {
        name_ = m->name;
        matrix_ = *m;
      }
      text += MatrixText(std::string(TrimBlanks(m->name)) + " = ", m->values) + "\r\n";
    }
    Text1->setText(text);
    // The title doubles as a flag: it still equals the constructor's text only if no file failed.
    // The two strings must stay identical, or the error message and the plural title get mixed up.
    const bool shown = Label0->caption() == " View a matrix";
    if (paths_.size() != 1) {
      if (shown) Label0->setCaption(" View matrices");
      Command1->setCaption("Delete all");
      Command3->setVisible(false);
    } else {
      // Label1 stays hidden; its caption just carries the old name to RenameStart.
      Label1->setCaption(std::string(TrimBlanks(name_)) + " =");
      // A file that could not be read is deleted, never renamed.
      if (matrix_.values.size() == 0) Command3->setVisible(false);
    }
  }

  // Reached with a single path, so the loop runs once. The result of the deletion is not used: the
  // view list is removed and Matrix1 opened in either case.
  void DeleteOne() {
    // Only a file of the store itself: VIEW.TMP may name any path.
    for (const fs::path& p : paths_) (void)DeleteStoredMatrix(session_.folder(), p);
    RemoveViewList();
    ShowMatrixForm("Matrix1", session_);
  }

  // The count comes from the store, not from the view: with two matrices shown out of five stored,
  // the question says "all 5 matrices".
  void DeleteAll() {
    const size_t matrices = ListMatrixFiles(session_.folder()).size();
    const std::string what = matrices == 1 ? "the one matrix" : "all " + std::to_string(matrices) + " matrices";
    const int answer = MessageBox("Delete " + what + " stored in the folder " + session_.folder().string() +
                                      ", not only those shown here? They cannot be recovered.",
                                  4, "Delete all matrices");
    if (answer != kYes) return;
    const std::vector<fs::path> kept = DeleteAllStoredMatrices(session_.folder());
    // Several files may remain, but only the first is named.
    if (!kept.empty()) ShowMessage("Could not delete " + kept.front().string(), 16, "Delete all matrices");
    ShowMatrixForm("Matrix1", session_);
  }

  // Text1 turns from display into input box. Clearing it loses nothing, as the values are in
  // matrix_. Command2 still leads to Matrix1 and now serves as the cancel.
  void RenameStart() {
    Label0->setCaption(" Old name = " + Label1->caption() + " Enter new name and click 'OK'");
    Text1->setText("");
    Text1->setFocus();
    Command3->setCaption("OK");
    Command1->setVisible(false);
    Command2->setCaption("Cancel");
  }

  void RenameOK() {
    std::string name(TrimBlanks(Text1->text()));
    // Enter in the multi-line box leaves a line break at the end. One is removed, then blanks
    // before it are trimmed: "B \r\n" becomes "B " and then "B". A break inside the name is left
    // for the validity check to refuse.
    if (name.size() >= 2 && name.compare(name.size() - 2, 2, "\r\n") == 0) name.erase(name.size() - 2);
    name = std::string(TrimBlanks(name));
    if (name.empty()) {
      Text1->setText("");
      Text1->setFocus();
      return;
    }
    if (!IsValidMatrixName(name)) {
      Label0->setCaption(" A name is one line: type the new name without a line break and click 'OK'");
      Text1->setFocus();
      return;
    }
    // VIEW.TMP may name a file outside the store, so the path is resolved before anything is
    // written; an empty result means no store file matches.
    const fs::path own = StoreFileFor(session_.folder(), paths_.front());
    if (own.empty()) {
      Label0->setCaption(" Only a matrix of the store can be renamed");
      return;
    }
    matrix_.name = name;
    std::string cause;
    // Renaming rewrites the whole file at the same path with the values read in Load; the file's
    // own name does not change.
    if (!WriteMatrixFile(own, matrix_, &cause)) {
      Label0->setCaption(" Could not rename: " + cause);
      return;
    }
    RemoveViewList();
    ShowMatrixForm("Matrix1", session_);
  }

  // The error code form of remove does not throw, so a list that is missing or cannot be removed
  // does not stop the return to Matrix1.
  void RemoveViewList() {
    std::error_code ec;
    fs::remove(MatrixViewListPath(session_.folder()), ec);
  }

  MatrixSession session_;
  std::vector<fs::path> paths_;
  std::string name_;
  // Remains without values if the file could not be read, which Load uses to hide the rename
  // button.
  StoredMatrix matrix_;
  ui::Control *Label0, *Text1, *Label1, *Command1, *Command3, *Command2;
};

}  // namespace

std::unique_ptr<ui::Form> MakeMatrixView(const MatrixSession& session) { return std::make_unique<MatrixView>(session); }

}  // namespace tav
