// Matrix1: the stored matrices, and the way to entering, viewing and
// computing.
#include <memory>
#include <vector>

#include "common/form_display.h"
#include "common/session.h"
#include "text/core/numtext.h"
#include "tools/MATRIX/matrix_forms.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using ui::Kind;

// The list shows one line for each entry of files_, in the same order, and that shared index is
// what a double click uses. The other forms receive only the session, so a choice of matrices is
// handed to MatrixView through a list written to the store folder.
class Matrix1 : public ui::Form {
 public:
  explicit Matrix1(MatrixSession session) : Form("Matrix1"), session_(std::move(session)) {
    move(15, -90, 9480, 6525);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 255);
    Label0->setCaption(" Matrix calculations");
    Label1 = &add(Kind::Label, "Label1", 120, 420, 9135, 495);
    Label1->setWordWrap(true);
    Label1->setCaption("Matrices stored in folder");
    List1 = &add(Kind::ListBox, "List1", 120, 960, 9135, 4215);
    Label2 = &add(Kind::Label, "Label2", 120, 5250, 9135, 495);
    Label2->setWordWrap(true);
    Label2->setCaption("Double click to view, delete or rename");
    Command1 = &add(Kind::CommandButton, "Command1", 120, 5880, 2055, 375);
    Command1->setCaption("Enter a matrix");
    Command3 = &add(Kind::CommandButton, "Command3", 2400, 5880, 2055, 375);
    Command3->setCaption("Compute");
    Command4 = &add(Kind::CommandButton, "Command4", 4680, 5880, 2055, 375);
    Command4->setCaption("View all");
    Command2 = &add(Kind::CommandButton, "Command2", 7200, 5880, 2055, 375);
    Command2->setCaption("Cancel");

    Command1->onClick = [this] { ShowMatrixForm("MatrixIn", session_); };
    Command3->onClick = [this] { ShowMatrixForm("MatrixCalc", session_); };
    Command4->onClick = [this] { View(files_); };
    Command2->onClick = [] { EndModule(); };
    List1->onDblClick = [this] {
      const int i = List1->listIndex();
      // The check against files_ also covers the line "NONE" of an empty store, which has an index
      // but no file.
      if (i >= 0 && i < static_cast<int>(files_.size())) View({files_[i]});
    };
    onLoad = [this] { Load(); };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
  }

 private:
  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*List1);
    // Computing needs at least one matrix that can be read, so the button stays hidden until the
    // loop below finds one.
    Command3->setVisible(false);
    // Renumbering may rename files, so it has to come before files_ is filled and before any file
    // is read; paths taken earlier could be out of date.
    const MatrixStoreRenumbering store = RenumberMatrixFiles(session_.folder(), session_.rename);
    files_ = store.files;
    Label1->setCaption(Label1->caption() + "\r\n" + session_.folder().string());
    const int n = static_cast<int>(files_.size());
    // Counts unreadable files too, as they are part of files_ and can be viewed.
    Command4->setVisible(n > 1);
    std::vector<std::string> lines;
    std::vector<std::string> unreadable;
    for (const fs::path& f : files_) {
      const ReadResult<StoredMatrix> m = ReadMatrixFile(f);
      if (!m) {
        // A damaged file is the user's matrix still: it stays in the store,
        // at its place in the list, for the user to look at or delete.
        unreadable.push_back(f.filename().string());
        lines.push_back(f.filename().string() + ": not readable, kept in the store");
        continue;
      }
      Command3->setVisible(true);
      lines.push_back(m->name + " (" + std::to_string(m->values.rows()) + "x" + std::to_string(m->values.cols()) + ")");
    }
    if (n > 0) {
      List1->addItems(lines);
    } else {
      List1->addItem("NONE");
      List1->setEnabled(false);
      Label2->setVisible(false);
    }
    // A failed renumbering takes precedence over unreadable files, as the label holds one message.
    // Of several unreadable files only the first is named, followed by "and others"; the rest can
    // be found by their lines in the list.
    if (!store.complete)
      Label2->setCaption("The store could not be renumbered (" + fs::path(store.failure).filename().string() +
                         " could not be renamed); every matrix is kept under its present name.");
    else if (!unreadable.empty())
      Label2->setCaption("Not readable: " + unreadable.front() + (unreadable.size() > 1 ? " and others" : "") +
                         ". Double click to view, delete or rename");
  }

  void View(const std::vector<fs::path>& files) {
    // The list must be written before the form is shown, because it is the only thing here that
    // tells MatrixView which files were chosen.
    WriteMatrixViewList(session_.folder(), files);
    ShowMatrixForm("MatrixView", session_);
  }

  MatrixSession session_;
  // The files in store order under their names after renumbering, including those that could not
  // be read.
  std::vector<fs::path> files_;
  ui::Control *Label0, *Label1, *List1, *Label2, *Command1, *Command3, *Command4, *Command2;
};

}  // namespace

std::unique_ptr<ui::Form> MakeMatrix1(const MatrixSession& session) { return std::make_unique<Matrix1>(session); }

}  // namespace tav
