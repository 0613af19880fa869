// TLDAT2: what the chosen data folder holds; the choice confirmed, or a
// data set of the older two-file format converted.
#include <filesystem>
#include <memory>

#include "common/dataset_files.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/number_entry.h"
#include "common/session.h"
#include "data/SETFOLDER/setfolder_program.h"
#include "data/dataset_description.h"
#include "data/folder_history.h"
#include "data/installation.h"
#include "data/old_data_set.h"
#include "data/space_delimited_file.h"
#include "files/file_replace.h"
#include "platform/app.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"

namespace tav {

namespace {

namespace fs = std::filesystem;
using ui::Control;
using ui::Kind;

class Tldat2 : public ui::Form {
 public:
  Tldat2() : Form("TLDAT2") {
    move(15, -90, 9480, 6525);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 255);
    Label0->setCaption(" Current data file");
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9000, 5040);
    Text1->setMultiLine(true);
    Text1->setScrollBars(2);
    Text1->setLocked(true);
    Frame1 = &add(Kind::Frame, "Frame1", 120, 3000, 9000, 2535);
    Frame1->setCaption("Enter any comments you wish to add to the new input file (optional)");
    Text2 = &add(Kind::TextBox, "Text2", 120, 360, 8775, 2055, Frame1);
    Text2->setMultiLine(true);
    Text2->setScrollBars(2);
    Command2 = &add(Kind::CommandButton, "Command2", 120, 5760, 2895, 375);
    Command2->setCaption("Cancel");
    Command1 = &add(Kind::CommandButton, "Command1", 6240, 5760, 2895, 375);
    Command1->setCaption("Continue this session");

    Command2->onClick = [] { CancelInstallation(); };
    Command1->onClick = [this] { Act(); };
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      ApplyListFont(*Text2);
      Frame1->setVisible(false);
      std::string folder = S().StartFolder;
      if (folder.empty() || folder.back() != '/') folder += "/";
      Label0->setCaption(" Data in folder " + folder + "TAVOLIN.DAT");
      ShowCurrentDataFile();
    };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
  }

 private:
  void ShowCurrentDataFile() {
    if (CurrentDataSetExists() == 1) {
      Text1->setText(DescribeDataSetText(CurrentValuesFile(), CurrentNamesFile()).text);
      return;
    }
    old_ = LocateOldInputFiles(S().StartFolder);
    if (!old_.usable()) {
      std::string folder = S().StartFolder;
      if (folder.empty() || folder.back() != '/') folder += "/";
      Text1->setText("Input files in " + folder + "TAVOLIN.DAT are missing or corrupt!");
      Command1->setEnabled(false);
      return;
    }
    std::string t = "Contents of old type input file \r\n" + old_.input.string() + "\r\n";
    t += "Data type = " + OldDataTypeText(*old_.info) + "\r\n";
    t += "Missing value code =" + NumToText(old_.header->missingCode) + "\r\n";
    t += "\r\nVariables:\r\n";
    for (const auto& name : old_.header->names) t += name + "\r\n";
    t += "\r\n\r\nIf you choose to make new input files, the old type files will not be overwritten!\r\n";
    Text1->setText(t);
    Command1->setCaption("Make new input files");
  }

  void Act() {
    const std::string state = Command1->caption();
    if (state == "Continue this session" || state == "Done") {
      UpdateFolderHistory();
      EndModule();
    }
    if (state != "Make new input files") return;
    if (!Frame1->visible()) {
      Text1->setHeight(2280);
      Frame1->setVisible(true);
      Text2->setText("");
      Text2->setFocus();
      return;
    }
    Convert();
  }

  void Convert() {
    Frame1->setVisible(false);
    Text1->setHeight(5040);
    const std::string comment = Text2->text();
    const std::string title = Label0->caption();
    setMousePointer(11);
    const OldInputHeader& h = *old_.header;
    const std::size_t w = std::max<std::size_t>(NumToText(h.k).size(), 5);
    std::string report =
        "Missing value code =" + NumToText(h.missingCode) + "\r\n" + PadLeft("Index", w) + ":     Variable names:\r\n";
    for (std::size_t j = 0; j < h.names.size(); ++j)
      report +=
          PadLeft(std::string(TrimBlanks(NumToText(static_cast<double>(j + 1)))), w) + ":     " + h.names[j] + "\r\n";
    std::string bytes;
    ReadFileContents(old_.input, bytes);
    const SpaceDelimitedData d = ReadSpaceDelimitedText(bytes, [](const std::string& text) -> std::optional<double> {
      std::string typed = text;
      const NumberEntry e = ParseNumber(typed);
      if (e.cancelled) EndModule();
      return e.value;
    });
    using Status = SpaceDelimitedData::Status;
    const double q = static_cast<double>(d.entries) / h.k;
    report += "Number of data entries counted =" + NumToText(static_cast<double>(d.entries)) + " =" + NumToText(h.k) +
              " x" + NumToText(q) + (d.status == Status::NotWholeObservations ? ": NOT OK!" : ": OK") + "\r\n";
    auto refuse = [&](const std::string& why) {
      Text1->setText(report + why + "\r\n");
      Command1->setVisible(false);
      setMousePointer(0);
      Label0->setCaption(title);
    };
    if (d.status != Status::Read) {
      refuse(SpaceDelimitedFailureMessage(d, old_.input.string()));
      return;
    }
    report += "Number of observations counted =" + NumToText(static_cast<double>(d.values.rows())) + "\r\n";
    Command1->setCaption("Writing files");
    Text1->setText(report);
    ui::DoEvents();
    // Staged in the work folder and installed as one pair, as an import is.
    const DataSetHeader header =
        OldDataSetHeader(*old_.info, static_cast<int16_t>(d.values.rows()), h.k, d.missingCode);
    std::string why;
    setEnabled(false);
    const bool written = WriteVariableNames(StagedNamesFile(), d.names, comment, &why) &&
                         WriteDataMatrix(StagedValuesFile(), header, d.values, {}, &why);
    InstallOutcome installed;
    if (written) installed = InstallStagedDataSet();
    // A pair that could not be installed stays in the work folder, as the
    // installation's message says; one half written is of no use to anyone.
    if (!written || installed.ok) DeleteStagedFiles();
    setEnabled(true);
    setMousePointer(0);
    if (!written) {
      refuse("The new input files cannot be written" + (why.empty() ? std::string(".") : ": " + why));
      return;
    }
    if (!installed.ok) {
      refuse(installed.message);
      return;
    }
    Label0->setCaption(" Done");
    Text1->setText(
        report +
        "\r\nThe old input file has been copied to the random access files INPUT1.RAN and INPUT2.RAN, "
        "and to a CSV file, INPUT.CSV, in folder " +
        old_.dataFolder.string() +
        ". (If you view INPUT.CSV in a spreadsheet program, you may need to reformat the cells.) The old input files "
        "INPUT and DATINFO have not been removed.");
    Command1->setCaption("Done");
    Command2->setVisible(false);
  }

  Control *Label0, *Text1, *Frame1, *Text2, *Command2, *Command1;
  OldFormatFiles old_;
};

}  // namespace

std::unique_ptr<ui::Form> MakeTldat2() { return std::make_unique<Tldat2>(); }

}  // namespace tav
