#include "data/editing/SHEETCUT/sheetcut_form.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/browser.h"
#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/random_numbers.h"
#include "common/session.h"
#include "data/csv_reader.h"
#include "data/csv_subsample.h"
#include "data/folder_lists.h"
#include "data/intake_routines.h"
#include "files/file_replace.h"
#include "files/session_file_names.h"
#include "forms/long_work.h"
#include "num/editing/subsample_draw.h"
#include "platform/process.h"
#include "platform/ui.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using ui::Control;
using ui::Kind;

constexpr const char* kFormName = "SHEETCUT1";
constexpr int64_t kMinimumSize = 100;
constexpr int64_t kMaximumSize = 32767;

std::string Title() { return "Tavolin module " + ProgramName(); }

// The whole number at the start of the text (after blanks), 0 when there is
// none or it is beyond a data set's count.
int64_t LeadingCount(const std::string& text) {
  std::size_t i = text.find_first_not_of(' ');
  int64_t v = 0;
  for (; i != std::string::npos && i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    v = v * 10 + (text[i] - '0');
    if (v > kMaximumSize) return 0;
  }
  return v;
}

// What a pass over the file (the count, the writing) gives the form.
struct PassResult {
  bool done = false;
  std::string cause;
  CsvRecordCount count;
};
using PassWork = LongWork<PassResult, int64_t>;

class SheetCutForm : public ui::Form {
 public:
  SheetCutForm() : Form(kFormName) {
    move(0, 0, 9480, 6675);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 375);
    Label0->setCaption(" Subsample of a CSV file that is too large for Tavolin");
    WarningFrame = &add(Kind::Frame, "WarningFrame", 120, 420, 9240, 555);
    WarningFrame->setCaption("WARNING:");
    TSWARNING = &add(Kind::Label, "TSWARNING", 120, 240, 9000, 255, WarningFrame);
    TSWARNING->setCaption("DO NOT USE THIS MODULE FOR CSV FILES CONTAINING TIME SERIES!");
    TSWARNING->setForeColor(kTextRed);
    TSWARNING->setAlignment(2);

    Frame1 = &add(Kind::Frame, "Frame1", 120, 1020, 9240, 4815);
    Frame1->setCaption("Select a CSV file to be sub-sampled");
    Drive1 = &add(Kind::DriveListBox, "Drive1", 120, 300, 4335, 420, Frame1);
    Dir1 = &add(Kind::DirListBox, "Dir1", 120, 840, 4335, 3855, Frame1);
    Label1 = &add(Kind::Label, "Label1", 4680, 300, 4395, 255, Frame1);
    Label1->setCaption("CSV file(s) in the current folder:");
    File1 = &add(Kind::FileListBox, "File1", 4680, 600, 4395, 3375, Frame1);
    Label2 = &add(Kind::Label, "Label2", 4680, 4020, 4395, 255, Frame1);
    Label2->setCaption("Double click a CSV file to select");
    Command5 = &add(Kind::CommandButton, "Command5", 7200, 4320, 1875, 375, Frame1);
    Command5->setCaption("Cancel");
    for (Control* l : {Drive1, Dir1, File1}) l->setBackColor(kWhite);

    Frame2 = &add(Kind::Frame, "Frame2", 120, 1020, 9240, 4815);
    Frame2->setCaption("Selected CSV file");
    Frame2->setVisible(false);
    Text1 = &add(Kind::TextBox, "Text1", 120, 300, 9000, 375, Frame2);
    Text1->setLocked(true);
    Frame6 = &add(Kind::Frame, "Frame6", 120, 780, 9000, 1575, Frame2);
    Frame6->setCaption("First two lines of the CSV file:");
    Text4 = &add(Kind::TextBox, "Text4", 120, 300, 8760, 675, Frame6);
    Text4->setMultiLine(true);
    Text4->setLocked(true);
    Label9 = &add(Kind::Label, "Label9", 120, 1140, 2055, 255, Frame6);
    Label9->setCaption("Data entry separator:");
    Check3 = &add(Kind::CheckBox, "Check3", 2280, 1140, 1695, 255, Frame6);
    Check3->setCaption("Comma (,)");
    Check4 = &add(Kind::CheckBox, "Check4", 4080, 1140, 2055, 255, Frame6);
    Check4->setCaption("Semi-colon (;)");
    Command8 = &add(Kind::CommandButton, "Command8", 7080, 1080, 1800, 375, Frame6);
    Command8->setCaption("Cancel");
    Command1 = &add(Kind::CommandButton, "Command1", 120, 2460, 4335, 375, Frame2);
    Command1->setCaption("Read the number of observations");
    Label3 = &add(Kind::Label, "Label3", 120, 2460, 4815, 255, Frame2);
    Label3->setCaption("Number of observations:");
    Nobs1 = &add(Kind::Label, "Nobs1", 5040, 2460, 1935, 255, Frame2);
    Label8 = &add(Kind::Label, "Label8", 120, 2730, 4815, 255, Frame2);
    Label8->setCaption("Number of observations without missing values:");
    Nobs0 = &add(Kind::Label, "Nobs0", 5040, 2730, 1935, 255, Frame2);
    Label6 = &add(Kind::Label, "Label6", 120, 3000, 4815, 255, Frame2);
    Label6->setCaption("Subsample size:");
    Nobs2 = &add(Kind::Label, "Nobs2", 5040, 3000, 1935, 255, Frame2);
    for (Control* c : {Label3, Nobs1, Label8, Nobs0, Label6, Nobs2}) c->setVisible(false);
    Command6 = &add(Kind::CommandButton, "Command6", 7080, 2460, 2040, 375, Frame2);
    Command6->setCaption("Cancel");

    Frame3 = &add(Kind::Frame, "Frame3", 120, 3360, 9000, 1335, Frame2);
    Frame3->setCaption("Sub-sample size (between 100 and 32767)");
    Frame3->setVisible(false);
    Label4 = &add(Kind::Label, "Label4", 120, 360, 2415, 255, Frame3);
    Label4->setCaption("Enter the subsample size: ");
    Text2 = &add(Kind::TextBox, "Text2", 2640, 300, 1215, 375, Frame3);
    Label5 = &add(Kind::Label, "Label5", 3960, 360, 975, 255, Frame3);
    Label5->setCaption("and click:");
    Command2 = &add(Kind::CommandButton, "Command2", 5040, 300, 2055, 375, Frame3);
    Command2->setCaption("Subsample size OK");
    Label7 = &add(Kind::Label, "Label7", 7200, 360, 1695, 255, Frame3);
    Label7->setCaption("or hit the enter key");
    Label10 = &add(Kind::Label, "Label10", 120, 360, 8760, 255, Frame3);
    Label10->setCaption("A file this small is imported whole, without a subsample.");
    Label10->setVisible(false);
    Check2 = &add(Kind::CheckBox, "Check2", 120, 840, 4335, 255, Frame3);
    Check2->setCaption("Skip records with missing values");
    Check2->setValue(1);

    Frame4 = &add(Kind::Frame, "Frame4", 120, 3360, 9000, 1335, Frame2);
    Frame4->setCaption("Options:");
    Frame4->setVisible(false);
    Option1 = &add(Kind::OptionButton, "Option1", 120, 300, 4335, 255, Frame4);
    Option1->setCaption("Select the first ? observations");
    Option2 = &add(Kind::OptionButton, "Option2", 120, 660, 4335, 255, Frame4);
    Option2->setCaption("Select a random subsample");
    Option2->setValue(1);
    Command3 = &add(Kind::CommandButton, "Command3", 6600, 420, 2175, 375, Frame4);
    Command3->setCaption("Option OK");

    Frame5 = &add(Kind::Frame, "Frame5", 120, 3360, 9000, 1335, Frame2);
    Frame5->setCaption("Subsample saved as:");
    Frame5->setVisible(false);
    Text3 = &add(Kind::TextBox, "Text3", 120, 300, 8760, 375, Frame5);
    Text3->setLocked(true);
    Check1 = &add(Kind::CheckBox, "Check1", 120, 840, 6255, 255, Frame5);
    Check1->setCaption("Open this path in the text editor as a reminder when done");
    Command4 = &add(Kind::CommandButton, "Command4", 6960, 780, 1800, 375, Frame5);
    Command4->setCaption("Done");

    Command7 = &add(Kind::CommandButton, "Command7", 120, 5940, 4560, 375);
    Command7->setCaption("View via the text editor");
    Command9 = &add(Kind::CommandButton, "Command9", 4800, 5940, 4560, 375);
    Command9->setCaption("View via the spreadsheet program");
    Command7->setVisible(false);
    Command9->setVisible(false);

    drives_ = std::make_unique<DriveList>(*Drive1);
    folders_ = std::make_unique<FolderList>(*Dir1);
    drives_->onChange = [this] { DriveChanged(); };
    folders_->onChange = [this] { ListCsvFiles(); };
    File1->onDblClick = [this] { ChooseFile(); };
    Check3->onClick = [this] { SeparatorTicked(*Check3, *Check4); };
    Check4->onClick = [this] { SeparatorTicked(*Check4, *Check3); };
    Command1->onClick = [this] { CountRecords(); };
    Check2->onClick = [this] { ShowSizeBounds(); };
    Text2->onChange = [this] {
      Command2->setDefault(true);
      Command2->setFontUnderline(true);
    };
    Command2->onClick = [this] { AcceptSize(); };
    Command3->onClick = [this] { WriteSubsample(); };
    Command4->onClick = [this] { Finish(); };
    for (Control* c : {Command5, Command6, Command8}) c->onClick = [this] { Cancel(); };
    Command7->onClick = [this] { ShowInTextEditor(chosen_, Command7); };
    Command9->onClick = [this] {
      if (OpenInExcel(chosen_) == 0) {
        ShowMessage("Unable to open " + chosen_ + " in a spreadsheet program.", 0, "Oops!");
        Command9->setVisible(false);
      }
    };
    onLoad = [this] { Load(); };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
  }

 private:
  // The lists open on the start-up folder, where the user's files are.
  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text4);
    TSWARNING->setFontBold(true);
    const std::string folder = S().StartFolder;
    drives_->Fill(DriveOf(folder));
    if (!folders_->SetPath(folder)) folders_->SetPath(FirstWritableDrive());
  }

  void DriveChanged() {
    const std::string drive = drives_->drive();
    if (DriveIsWritable(drive) == 0 || !folders_->SetPath(drive)) {
      ShowMessage("The folder " + drive + " cannot be written to!", 0, "Oops!");
      drives_->Select(DriveOf(folders_->path()));
    }
  }

  void ListCsvFiles() {
    File1->clear();
    for (const auto& name : MatchingFiles(folders_->path(), "*.csv")) File1->addItem(name);
    Label2->setVisible(File1->listCount() > 0);
  }

  void ChooseFile() {
    const int i = File1->listIndex();
    if (i < 0 || i >= File1->listCount()) return;
    fileName_ = File1->list(i);
    folder_ = folders_->path();
    chosen_ = (fs::path(folder_) / fileName_).string();
    Text1->setText(chosen_);
    Frame1->setVisible(false);
    Frame2->setVisible(true);
    std::vector<std::string> lines;
    if (!ReadCsvRecords(chosen_, 2, lines)) ReadCsvRecords(chosen_, 1, lines);
    std::string shown;
    for (const auto& l : lines) shown += l + "\r\n";
    Text4->setText(shown);
    Command1->setEnabled(false);
    Command7->setVisible(true);
    Command9->setVisible(true);
  }

  // One of the two is always ticked.
  void SeparatorTicked(Control& ticked, Control& other) {
    other.setValue(ticked.value() == 1 ? 0 : 1);
    separator_ = Check3->value() == 1 ? ',' : ';';
    Command1->setEnabled(true);
  }

  std::string CopyPath() const { return (fs::path(S().WorkFolder) / kSheetCutCopyFile).string(); }

  // The file is copied once, then counted from the copy, off the window's
  // thread: a file too large to import may take a while.
  void CountRecords() {
    Command1->setEnabled(false);
    Frame6->setVisible(false);
    setMousePointer(11);
    // The running count takes the button's place.
    Command1->setVisible(false);
    Label3->setVisible(true);
    Nobs1->setCaption("0");
    Nobs1->setVisible(true);
    const std::string from = chosen_, copy = CopyPath();
    const char separator = separator_;
    pass_.Start({},
                [from, copy, separator](PassWork::Task& task) {
                  PassResult result;
                  std::error_code ec;
                  fs::copy_file(from, copy, fs::copy_options::overwrite_existing, ec);
                  if (ec) {
                    result.cause = ec.message();
                    return result;
                  }
                  result.done = CountCsvRecords(copy, separator, result.count, [&task](int64_t records) {
                    task.report(records);
                    return !task.cancelled();
                  });
                  return result;
                },
                {[this](const int64_t& records) { Nobs1->setCaption(std::to_string(records)); },
                 {},
                 [this](PassResult&& result) { Counted(std::move(result)); }});
  }

  void Counted(PassResult&& result) {
    setMousePointer(0);
    if (cancelling_) Cancel();
    if (!result.done) {
      ShowMessage("The file " + chosen_ + " cannot be read" + (result.cause.empty() ? "" : ": " + result.cause) + ".",
                  0, Title());
      Cancel();
    }
    count_ = std::move(result.count);
    Nobs1->setCaption(std::to_string(count_.records));
    Nobs0->setCaption(std::to_string(count_.complete.size()));
    ShowSizeBounds();
    for (Control* c : {Label8, Nobs0}) c->setVisible(true);
    Frame3->setVisible(true);
    Text2->setText("");
    (SourceRecords() < kMinimumSize ? Check2 : Text2)->setFocus();
  }

  bool Skipping() const { return Check2->value() == 1; }
  int64_t SourceRecords() const { return Skipping() ? static_cast<int64_t>(count_.complete.size()) : count_.records; }

  // Fewer records than the smallest subsample leave no size to take: the
  // frame says so instead of bounds the wrong way round, and the entry is
  // gone until the records counted are enough again.
  void ShowSizeBounds() {
    const int64_t c = SourceRecords();
    const bool tooFew = c < kMinimumSize;
    if (!tooFew)
      Frame3->setCaption("Subsample size (between 100 and " + std::to_string(std::min(c, kMaximumSize)) + ")");
    else if (Skipping())
      Frame3->setCaption("No subsample: only " + std::to_string(c) + " records have no missing values, fewer than " +
                         std::to_string(kMinimumSize));
    else
      Frame3->setCaption("No subsample: the file has only " + std::to_string(c) + " records, fewer than " +
                         std::to_string(kMinimumSize));
    for (Control* entry : {Label4, Text2, Label5, Command2, Label7}) entry->setVisible(!tooFew);
    Label10->setVisible(tooFew);
  }

  void AcceptSize() {
    const int64_t s = LeadingCount(Text2->text());
    const int64_t c = std::min(SourceRecords(), kMaximumSize);
    if (s > c || s < kMinimumSize) {
      Text2->setText("");
      Text2->setFocus();
      return;
    }
    size_ = s;
    Nobs2->setCaption(std::to_string(s));
    Label6->setVisible(true);
    Nobs2->setVisible(true);
    Frame3->setVisible(false);
    Option1->setCaption("Select the first " + std::to_string(s) + " observations");
    Option2->setCaption("Select a random subsample of size " + std::to_string(s));
    Frame4->setVisible(true);
  }

  // The records written are numbered in the chosen file: a random draw
  // among the complete records keeps each one's own number.
  void WriteSubsample() {
    Command3->setEnabled(false);
    setMousePointer(11);
    target_ = fs::path(folder_) / FreeSubsampleName(folder_, fileName_);
    Text3->setText(target_.string());
    CsvSubsample sub;
    sub.separator = separator_;
    sub.trimmed = Skipping();
    sub.numbered = Option1->value() != 1;
    const auto n = static_cast<std::size_t>(size_);
    if (!sub.numbered) {
      if (Skipping()) {
        sub.records.assign(count_.complete.begin(), count_.complete.begin() + static_cast<std::ptrdiff_t>(n));
      } else {
        for (int64_t r = 1; r <= size_; ++r) sub.records.push_back(r);
      }
    } else {
      SeededUniform uniform(FreshSeed());
      for (const int64_t p : DrawSubsample(SourceRecords(), size_, uniform))
        sub.records.push_back(Skipping() ? count_.complete[static_cast<std::size_t>(p - 1)] : p);
    }
    pass_.Start({},
                [copy = CopyPath(), target = target_, sub = std::move(sub)](PassWork::Task& task) {
                  PassResult result;
                  result.done = WriteCsvSubsample(copy, target, sub, &result.cause,
                                                  [&task](int64_t) { return !task.cancelled(); });
                  return result;
                },
                {{}, {}, [this](PassResult&& result) { Written(result); }});
  }

  void Written(const PassResult& result) {
    setMousePointer(0);
    if (cancelling_) Cancel();
    if (!result.done) {
      ShowMessage("The subsample cannot be written to " + target_.string() +
                      (result.cause.empty() ? "" : ": " + result.cause) + ".",
                  0, Title());
      Command3->setEnabled(true);
      return;
    }
    RemoveCopy();
    Frame4->setVisible(false);
    Command6->setVisible(false);
    Frame5->setVisible(true);
  }

  void Finish() {
    if (Check1->value() == 1) {
      const std::string path = Text3->text();
      const std::string reminder = path + ".TXT";
      std::string cause;
      const bool written = ReplaceFileContents(reminder, path + "\r\n", {}, &cause);
      if (!written) {
        // The subsample is written all the same: the user is told where.
        ShowMessage("The reminder " + reminder + " cannot be written" + (cause.empty() ? "" : ": " + cause) +
                        ". The subsample is written to " + path + ".",
                    0, Title());
        RefuseReminder("The reminder could not be written");
        return;
      }
      // The program ends once the reminder has been shown.
      ShowInTextEditor(reminder, Command4, {}, [this](bool shown) {
        if (!shown) return RefuseReminder("No text editor could open the reminder");
        S().ReturnModule = "SHEETLOAD";
        EndModule();
      });
      return;
    }
    S().ReturnModule = "SHEETLOAD";
    EndModule();
  }

  // The tick box is greyed with the reason the reminder cannot be shown.
  void RefuseReminder(const std::string& why) {
    Check1->setValue(0);
    Check1->setCaption(why);
    Check1->setEnabled(false);
  }

  void RemoveCopy() const {
    std::error_code ec;
    fs::remove(CopyPath(), ec);
  }

  // A pass under way is stopped first; the program ends when it has.
  void Cancel() {
    if (pass_.Running()) {
      cancelling_ = true;
      pass_.Cancel();
      return;
    }
    RemoveCopy();
    EndModule();
  }

  Control *Label0, *WarningFrame, *TSWARNING, *Frame1, *Drive1, *Dir1, *Label1, *File1, *Label2, *Command5;
  Control *Frame2, *Text1, *Frame6, *Text4, *Label9, *Check3, *Check4, *Command8, *Command1;
  Control *Label3, *Nobs1, *Label8, *Nobs0, *Label6, *Nobs2, *Command6;
  Control *Frame3, *Label4, *Text2, *Label5, *Command2, *Label7, *Label10, *Check2;
  Control *Frame4, *Option1, *Option2, *Command3, *Frame5, *Text3, *Check1, *Command4, *Command7, *Command9;
  std::unique_ptr<DriveList> drives_;
  std::unique_ptr<FolderList> folders_;
  std::string chosen_, folder_, fileName_;
  char separator_ = ',';
  CsvRecordCount count_;
  int64_t size_ = 0;
  fs::path target_;
  bool cancelling_ = false;
  PassWork pass_;  // last: a form that goes away stops its pass first
};

}  // namespace

void RegisterSheetCutForms() {
  ui::RegisterForm(kFormName, [] { return std::make_unique<SheetCutForm>(); });
}

}  // namespace tav
