#include "data/SHEETLOAD/csv0_form.h"

#include "common/form_display.h"
#include "common/session.h"
#include "common/system_decimal_mark.h"
#include "data/file_finder.h"
#include "data/import_state.h"
#include "data/installation.h"
#include "text/core/numtext.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

std::string ExampleRecords(const std::string& s) {
  auto join = [&s](const char* a, const char* b, const char* c) { return std::string(a) + s + b + s + c; };
  return "\"Variable name 1\"" + s + "\"Variable name 2\"" + s + "\".......\"" + s + "\"Variable name k\"\r\n" +
         join("x(1,1)", "x(1,2),....", "x(1,k)") + "\r\n" + ".........................\r\n" +
         join("x(n,1)", "x(n,2),....", "x(n,k)") + "\r\n\r\n";
}

class Csv0 : public ui::Form {
 public:
  Csv0() : Form("CSV0") {
    move(15, -90, 9450, 6390);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 7335, 255);
    Label0->setCaption(" About CSV files");
    Text1 = &add(Kind::TextBox, "Text1", 120, 600, 9000, 4935);
    Text1->setMultiLine(true);
    Text1->setScrollBars(2);
    Text1->setLocked(true);
    Command2 = &add(Kind::CommandButton, "Command2", 120, 5640, 2055, 375);
    Command2->setCaption("Cancel");
    Command1 = &add(Kind::CommandButton, "Command1", 7080, 5640, 2055, 375);
    Command1->setCaption("Continue");

    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      RememberInitialStartFolder();
      Import().SeparatorMismatch = 0;
      Text1->setText(CsvLayoutExplanation(DecimalCommaInUse() == 1));
    };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
    Command1->onClick = [this] {
      setMousePointer(11);
      Command1->setEnabled(false);
      FileFinderSettings& finder = FileFinder();
      finder.pattern = "*.CSV";
      finder.title = "Find a CSV file";
      finder.nextForm = "CSVDataType";
      finder.viewMode = 1;
      finder.answerFile.clear();
      ShowFormByName("FindFile");
    };
    Command2->onClick = [] { EndModule(); };
  }

 private:
  Control *Label0, *Text1, *Command1, *Command2;
};

}  // namespace

std::string CsvLayoutExplanation(bool decimalComma) {
  const char* yours = " (WHICH IS YOUR CASE):";
  const char* notYours = " (WHICH IS NOT YOUR CASE):";
  return std::string(
             "CSV files are comma (,) or semi-colon (;) delimited text files, which a spreadsheet program writes "
             "with 'File -> Save As...' and the CSV file type. "
             "Whether a comma or a semi-colon is used as data entry delimiter depends on whether your system's "
             "number format uses a dot (.) as decimal delimiter or a comma. \r\n\r\n"
             "A CSV file has the following structure if your system's number format uses a dot as decimal delimiter") +
         (decimalComma ? notYours : yours) + "\r\n\r\n" + ExampleRecords(",") +
         "and in countries where a decimal comma is used " + (decimalComma ? yours : notYours) + "\r\n\r\n" +
         ExampleRecords(";") +
         "where n is the number of observations, k the number of variables, and x(i,j) is the numerical data entry "
         "corresponding to observation i and variable j. "
         "Missing values, i.e., empty data entries in the original spreadsheet, are indicated by \",,\" or \";;\", "
         "respectively. Missing variable names are not allowed, because otherwise Tavolin cannot figure out the "
         "number of variables! \r\n\r\n"
         "If a variable name contains a comma or a semi-colon, respectively, a spreadsheet program places it between "
         "quotation marks (\") in the CSV file (but not in the spreadsheet itself). Some programs do that too if a "
         "variable name contains a blank. \r\n";
}

std::unique_ptr<ui::Form> MakeCsv0() { return std::make_unique<Csv0>(); }

void ShowCsvStart() {
  Import().SeparatorOverride.clear();
  ShowFormByName("CSV0");
}

}  // namespace tav
