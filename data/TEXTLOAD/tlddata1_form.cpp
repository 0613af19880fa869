// TLDDATA1: the beginning of the chosen file, then the file read whole and
// staged in the work folder as INPUT1.RAN, INPUT2.RAN and INPUT.CSV.
#include <algorithm>
#include <filesystem>
#include <memory>

#include "common/dataset_files.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/number_entry.h"
#include "common/session.h"
#include "data/TEXTLOAD/textload_forms.h"
#include "data/import_state.h"
#include "data/installation.h"
#include "data/space_delimited_file.h"
#include "data/staged_data_set.h"
#include "data/stored_names.h"
#include "files/file_replace.h"
#include "forms/results_box.h"
#include "platform/app.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"

namespace tav {

namespace {

using ui::Control;
using ui::Kind;

const char* kFormatNote =
    "The first record should contain the number of variables (k), and the missing value code (m). If m = 0  then "
    "there are no missing values. The next k records should contain the variable names, and the remaining records "
    "should contain the data matrix entries x(i,j) in the order x(1,1) ... x(1,k)  x(2,1) ... x(2,k)  up to x(n,1) "
    "... x(n,k), where n is the sample size. The data entries should be separated by one or more blank spaces. ";

class TldData1 : public ui::Form {
 public:
  TldData1() : Form("TLDDATA1") {
    move(15, -90, 9480, 6840);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 6975, 255);
    Label0->setCaption(" Analyzing the data file");
    Label1 = &add(Kind::Label, "Label1", 120, 360, 9135, 255);
    Label1->setCaption("Contents of file .... ");
    Text1 = &add(Kind::TextBox, "Text1", 120, 660, 9135, 3615);
    Text1->setMultiLine(true);
    Text1->setScrollBars(3);
    Text1->setLocked(true);
    Label2 = &add(Kind::Label, "Label2", 120, 4380, 9135, 1695);
    Label2->setWordWrap(true);
    Label2->setBackColor(kWhite);
    Label2->setBorderStyle(1);
    LabelIs_k = &add(Kind::Label, "LabelIs_k", 120, 6240, 255, 255);
    LabelIs_m = &add(Kind::Label, "LabelIs_m", 480, 6240, 255, 255);
    LabelIs_k->setVisible(false);
    LabelIs_m->setVisible(false);
    Command2 = &add(Kind::CommandButton, "Command2", 120, 6240, 2055, 375);
    Command2->setCaption("Back");
    Command1 = &add(Kind::CommandButton, "Command1", 7200, 6240, 2055, 375);
    Command1->setCaption("Analyze further");
    Command3 = &add(Kind::CommandButton, "Command3", 7200, 6240, 2055, 375);
    Command3->setCaption("Continue");

    Command1->onClick = [this] { Convert(); };
    Command2->onClick = [] { ShowFormByName("TLDDATA0"); };
    Command3->onClick = [] { ShowFormByName("CheckInput"); };
    onLoad = [this] { FirstLook(); };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
  }

 private:
  // Shown as spelled: on this system a path in other case names another file.
  std::string File() const { return Import().CsvFilePath; }

  // At most k + 11 lines (50 while k is not known) are shown.
  void FirstLook() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    Command3->setVisible(false);
    Text1->setText("");
    // Only what the preview shows is read: a file of any size, or with a
    // line of any length, is looked at in the same time and memory.
    SpaceDelimitedPreview preview;
    std::string cause;
    const bool readable = ReadSpaceDelimitedPreview(File(), preview, &cause);
    const std::vector<std::string>& lines = preview.lines;
    const std::size_t count = lines.size();
    SpaceDelimitedHeader header;
    std::string shown;
    for (std::size_t i = 0; i < count; ++i) {
      if (i == 0) header = ReadSpaceDelimitedHeader(lines[0]);
      std::string untabbed(TrimBlanks(lines[i]));
      std::replace(untabbed.begin(), untabbed.end(), '\t', ' ');
      shown += untabbed + "\r\n";
    }
    // A zero byte on line 1, which no text shows, is named where it is, not
    // taken for a fault of the number it follows.
    const size_t zero = count > 0 && preview.encoding == TextStart::Plain ? lines[0].find('\0') : std::string::npos;
    // An m that is no number is met at once, with the retry dialogue; what
    // is typed there only lets the look go on: the conversion reads m anew.
    if (header.valid && !header.mAssumed && zero == std::string::npos) {
      std::string m = header.mText;
      if (ParseNumber(m).cancelled) return EndModule();
    }
    Text1->setText(shown);
    Label1->setCaption(preview.more ? "First" + NumToText(static_cast<double>(count)) + " records of file " + File()
                                    : "Contents of file " + File());
    std::string note = kFormatNote;
    if (!readable) {
      note += " WARNING: The file cannot be read (" + cause + ")!";
    } else if (preview.empty) {
      note += " WARNING: This file is empty!";
    } else if (preview.encoding != TextStart::Plain && preview.encoding != TextStart::Utf8Mark) {
      note += " WARNING: " + SpaceDelimitedEncodingMessage(preview.encoding, File());
    } else if (zero != std::string::npos) {
      SpaceDelimitedData at;
      at.status = SpaceDelimitedData::Status::ZeroByte;
      at.badLine = 1;
      at.badText = std::string(TrimBlanks(std::string_view(lines[0]).substr(0, zero)));
      note += " WARNING: " + SpaceDelimitedFailureMessage(at, File());
    } else if (!header.valid) {
      note += " WARNING: This file does not look as a valid Tavolin input file!";
    } else if (header.k < 1) {
      note += " WARNING: The number of variables k =" + NumToText(header.k) + " must be at least 1!";
    } else {
      note += " Read: k= " + header.kText + " and m = " + header.mText;
      if (header.mAssumed) note += " (The latter is assumed!)";
      LabelIs_k->setCaption(header.kText);
      LabelIs_m->setCaption(header.mText);
      Label2->setCaption(note);
      return;
    }
    Label2->setCaption(note);
    Command1->setEnabled(false);
  }

  void Fail(const std::string& report, const std::string& title) {
    Text1->setText(Text1->text() + report + "\r\n");
    setMousePointer(0);
    Label0->setCaption(title);
    Command2->setEnabled(true);
  }

  void Convert() {
    Command1->setVisible(false);
    Command2->setEnabled(false);
    setMousePointer(11);
    const std::string title = Label0->caption();
    // Read as it streams in; a text that is no number gets the suite's
    // retry dialogue, and a Cancel there ends the program.
    SpaceDelimitedData d;
    std::string cause;
    const bool readable = ReadSpaceDelimitedFile(
        File(), d,
        [](const std::string& text) -> std::optional<double> {
          std::string typed = text;
          const NumberEntry e = ParseNumber(typed);
          if (e.cancelled) EndModule();
          return e.value;
        },
        &cause);
    if (!readable) {
      Fail("The file " + File() + " cannot be read (" + cause + ").", title);
      return;
    }
    const std::size_t w = std::max<std::size_t>(LabelIs_k->caption().size(), 5);
    std::string report =
        "Missing value code =" + LabelIs_m->caption() + "\r\n" + PadLeft("Index", w) + ":     Variable names:\r\n";
    // The names as the data set stores them, and what that changed.
    const StoredNames names = MakeStoredNames(d.names);
    for (std::size_t j = 0; j < names.names.size(); ++j)
      report += PadLeft(std::string(TrimBlanks(NumToText(static_cast<double>(j + 1)))), w) + ":     " + names.names[j] +
                "\r\n";
    for (const std::string& warning : StoredNameWarnings(names)) report += WrapForTextBox(*Text1, warning);
    using Status = SpaceDelimitedData::Status;
    if (d.status == Status::Read || d.status == Status::NotWholeObservations ||
        d.status == Status::TooManyObservations || d.status == Status::NoObservations) {
      const double q = static_cast<double>(d.entries) / d.k;
      report += "Number of data entries counted =" + NumToText(static_cast<double>(d.entries)) + " =" + NumToText(d.k) +
                " x" + NumToText(q) + (d.status == Status::NotWholeObservations ? ": NOT OK!" : ": OK") + "\r\n";
    }
    Text1->setText(report);
    switch (d.status) {
      case Status::Read:
        break;
      case Status::TooManyObservations:
        Fail("Number of observations counted =" + NumToText(static_cast<double>(d.entries) / d.k) + "\r\n\r\n" +
                 SpaceDelimitedFailureMessage(d, File()) + " \r\nRecommendation:\r\nConvert file " + File() +
                 " to a CSV file in a text editor or a spreadsheet program, and then use the option \"Tools > "
                 "Spreadsheet tools > Take a subsample from a CSV file\".",
             title);
        return;
      default:
        Fail(SpaceDelimitedFailureMessage(d, File()), title);
        return;
    }
    Text1->setText(Text1->text() +
                   "Number of observations counted =" + NumToText(static_cast<double>(d.values.rows())) + "\r\n");
    DataSetHeader h = Import().Header;
    h.n = static_cast<int16_t>(d.values.rows());
    h.k = d.k;
    h.missingCode = d.missingCode;
    Import().MissingValueCode = d.missingCode;
    if (const std::string beyond = DatingBeyondLabels(h); !beyond.empty()) {
      Fail(beyond, title);
      return;
    }
    std::string why;
    // Staged whole or not at all: a failure keeps the data set staged before.
    NewStagedDataSet staged(S().WorkFolder);
    const bool written = staged.Write(
                             h, d.values, names.names, Import().DataSetComment,
                             [this](int percent) {
                               Label0->setCaption(" Writing the data set: " + std::to_string(percent) + "%");
                               ui::DoEvents();
                             },
                             why) &&
                         staged.WriteCsvCopy(why);
    const ReplaceOutcome outcome = written ? staged.Stage(why) : ReplaceOutcome::Unchanged;
    if (outcome != ReplaceOutcome::Replaced) {
      Fail(outcome == ReplaceOutcome::Pending ? PendingCommitMessage(S().WorkFolder, why, "new data set")
                                              : "The new data set cannot be written in folder " + S().WorkFolder +
                                                    (why.empty() ? std::string(".") : " (" + why + ").") +
                                                    " The files staged there before are as they were.",
           title);
      return;
    }
    Label0->setCaption(" Done");
    Import().CsvFilePath = StagedCsvFile().string();
    Text1->setText(Text1->text() +
                   "\r\nThe input file has been copied to the random access files INPUT1.RAN\r\nand INPUT2.RAN, and to "
                   "a CSV file, INPUT.CSV, \r\nin folder " +
                   S().WorkFolder + ".\r\n");
    setMousePointer(0);
    Command3->setVisible(true);
    Command2->setEnabled(true);
  }

  Control *Label0, *Label1, *Text1, *Label2, *LabelIs_k, *LabelIs_m, *Command1, *Command2, *Command3;
};

}  // namespace

std::unique_ptr<ui::Form> MakeTldData1() { return std::make_unique<TldData1>(); }

}  // namespace tav
