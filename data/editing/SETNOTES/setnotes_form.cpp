#include "data/editing/SETNOTES/setnotes_form.h"

#include <filesystem>
#include <memory>
#include <string>

#include "common/dataset_files.h"
#include "common/dataset_rewrite.h"
#include "common/form_display.h"
#include "common/read_failure.h"
#include "common/session.h"
#include "common/session_header.h"
#include "data/dataset_description.h"
#include "files/fit_series_files.h"
#include "forms/model_form_support.h"
#include "forms/unappended_text.h"
#include "num/editing/variable_names.h"
#include "platform/app.h"
#include "platform/ui.h"
#include "text/core/text_lines.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

constexpr const char* kFormName = "SETNOTESmentEdit";

class CommentForm : public ui::Form {
 public:
  CommentForm() : Form(kFormName) {
    move(30, 255, 9480, 7425);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 375);
    Label0->setCaption(" Edit data comments....WAIT...");
    Label1 = &add(Kind::Label, "Label1", 240, 480, 4000, 255);
    Label1->setCaption("Current data file:");
    Text1 = &add(Kind::TextBox, "Text1", 240, 780, 9000, 2415);
    Text1->setMultiLine(true);
    Text1->setScrollBars(3);
    Text1->setLocked(true);
    Label2 = &add(Kind::Label, "Label2", 240, 3300, 9000, 255);
    Label2->setCaption("Edit the comments on the current data file, and click 'Accept changes' when done");
    Text2 = &add(Kind::TextBox, "Text2", 240, 3600, 9000, 1815);
    Text2->setMultiLine(true);
    Text2->setScrollBars(2);
    Command1 = &add(Kind::CommandButton, "Command1", 240, 5640, 2055, 495);
    Command1->setCaption("Accept changes");
    Command1->setEnabled(false);
    Command2 = &add(Kind::CommandButton, "Command2", 2460, 5640, 1575, 495);
    Command2->setCaption("Cancel");
    Command3 = &add(Kind::CommandButton, "Command3", 4200, 5640, 5040, 495);
    Command3->setCaption("Write comments to TAVOLIN.DAT/OUTPUT.TXT");
    Text2->onChange = [this] {
      Command1->setEnabled(true);
      // The output text gets the comment the data set holds, never one that
      // has not been stored.
      Command3->setEnabled(writable_ && Text2->text() == stored_);
    };
    Command1->onClick = [this] { Accept(); };
    Command2->onClick = [] { EndModule(); };
    Command3->onClick = [this] { WriteToOutputText(); };
    onLoad = [this] { Load(); };
    onActivate = [this] {
      if (FirstActivation()) LoadComments();
    };
  }

 private:
  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    ApplyListFont(*Text2);
    Command1->setEnabled(false);
    std::error_code ec;
    if (!std::filesystem::exists(CurrentValuesFile(), ec) || !std::filesystem::exists(CurrentNamesFile(), ec))
      EndModule();
  }

  // The description into Text1; false, with the text saying so and the
  // comment closed to editing, when the data set cannot be read.
  bool DescribeCurrentDataSet() {
    const auto described = DescribeDataSet(CurrentValuesFile(), CurrentNamesFile(), *this);
    if (described) return true;
    if (described.failure().kind == ReadFailure::Kind::Comment) EndOnReadFailure(described.failure());
    Text1->setText("Error in reading input!");
    Command1->setEnabled(false);
    Text2->setEnabled(false);
    ui::SetScreenMousePointer(0);
    return false;
  }

  void LoadComments() {
    StyleTitleLabel(*this, *Label0);
    ui::SetScreenMousePointer(11);
    if (!DescribeCurrentDataSet()) return;
    const auto comment = ReadComment(CurrentNamesFile());
    if (!comment) EndOnReadFailure(comment.failure());
    stored_ = *comment;
    Text2->setText(stored_);
    Text2->setFocus();
    ui::SetScreenMousePointer(0);
    Command1->setEnabled(false);
    Label0->setCaption(" Edit data comments");
  }

  // The comment replaces the data set's through the pair commit: names,
  // values and header are written back as they are stored.
  void Accept() {
    setEnabled(false);
    Command1->setEnabled(false);
    Text2->setEnabled(false);
    ui::SetScreenMousePointer(11);
    const std::string comment = TrimmedName(Text2->text());
    auto set = ReadDataSetContents(CurrentValuesFile(), CurrentNamesFile());
    if (!set) EndOnReadFailure(set.failure());
    set->comment = comment;
    const bool stored =
        ReportDataSetReplacement(ReplaceDataSet(CurrentValuesFile().parent_path(), S().WorkFolder, *set));
    setEnabled(true);
    if (!stored) {
      Text2->setEnabled(true);
      Command1->setEnabled(true);
      ui::SetScreenMousePointer(0);
      return;
    }
    stored_ = comment;
    writable_ = true;
    if (!DescribeCurrentDataSet()) return;
    Label2->setVisible(false);
    Text2->setVisible(false);
    Text1->setHeight(Text2->top() + Text2->height() - Text1->top());
    Command1->setVisible(false);
    Command2->setCaption("Done");
    Label1->setCaption("Updated comments");
    Command3->setEnabled(true);
    ui::SetScreenMousePointer(0);
  }

  // The stored comment, after a session header, as one piece.
  void WriteToOutputText() {
    const OutputAppend appended = AppendSessionText(SessionTextBytes(SplitResultLines(stored_ + "\r\n")));
    SayUnappendedText(appended, "The text", "Module " + ProgramName());
    writable_ = false;
    Command3->setEnabled(false);
  }

  Control *Label0, *Label1, *Text1, *Label2, *Text2, *Command1, *Command2, *Command3;
  std::string stored_;    // the comment the data set holds
  bool writable_ = true;  // the stored comment may go to the output text once more
};

}  // namespace

void RegisterSetNotesForms() {
  ui::RegisterForm(kFormName, [] { return std::make_unique<CommentForm>(); });
}

}  // namespace tav
