// TLDDATA0: what a space-delimited text data file looks like, and how to
// look for one.
#include <memory>

#include "common/form_display.h"
#include "common/session.h"
#include "data/TEXTLOAD/textload_forms.h"
#include "data/file_finder.h"
#include "data/installation.h"
#include "text/core/numtext.h"

namespace tav {

namespace {

using ui::Control;
using ui::Kind;

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

class TldData0 : public ui::Form {
 public:
  TldData0() : Form("TLDDATA0") {
    move(15, -90, 9480, 6840);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 6975, 255);
    Label0->setCaption(" Tavolin space delimited text format");
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9135, 3975);
    Text1->setMultiLine(true);
    Text1->setScrollBars(2);
    Text1->setLocked(true);
    Frame1 = &add(Kind::Frame, "Frame1", 120, 4560, 3135, 1095);
    Frame1->setCaption("Search for files by");
    List1 = &add(Kind::ListBox, "List1", 120, 300, 2895, 660, Frame1);
    Frame2 = &add(Kind::Frame, "Frame2", 3480, 4560, 5775, 1095);
    Frame2->setCaption("Enter file name or file pattern ");
    Text2 = &add(Kind::TextBox, "Text2", 120, 300, 4215, 330, Frame2);
    Command2 = &add(Kind::CommandButton, "Command2", 4440, 300, 1215, 330, Frame2);
    Command2->setCaption("OK");
    Label1 = &add(Kind::Label, "Label1", 120, 720, 5535, 255, Frame2);
    Label1->setCaption("and click OK when done, or hit the enter key");
    Command4 = &add(Kind::CommandButton, "Command4", 120, 6240, 2055, 375);
    Command4->setCaption("Cancel");
    Command1 = &add(Kind::CommandButton, "Command1", 7200, 6240, 2055, 375);
    Command1->setCaption("Start search");

    List1->onClick = [this] { ChooseWay(); };
    List1->onDblClick = [this] { ChooseWay(); };
    Command2->onClick = [this] {
      Text2->setText(Upper(std::string(TrimBlanks(Text2->text()))));
      if (Text2->text() == "*.*") {
        Frame2->setVisible(false);
        List1->setListIndex(0);
        Text2->setText("");
      } else if (!Text2->text().empty()) {
        StartFileSearch();
      } else {
        Text2->setFocus();
      }
    };
    Command1->onClick = [this] { StartFileSearch(); };
    Command4->onClick = [] { EndModule(); };
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      ApplyListFont(*Text2);
      RememberInitialStartFolder();
      Text1->setText(TextFormatExplanation());
      List1->clear();
      List1->addItem("browsing your folders");
      List1->addItem("file name or pattern");
      List1->setListIndex(0);
      Frame2->setVisible(false);
      Text2->setText("");
    };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
  }

 private:
  void ChooseWay() {
    Text2->setText("");
    if (List1->listIndex() == 1) {
      Frame2->setVisible(true);
      Text2->setFocus();
      Command1->setDefault(false);
      Command2->setDefault(true);
      Command1->setEnabled(false);
    } else {
      Frame2->setVisible(false);
      Command1->setEnabled(true);
    }
  }

  void StartFileSearch() {
    const int mode = List1->listIndex() == 1 ? 1 : 0;
    if (mode == 0) Text2->setText("*.*");
    const std::string pattern(TrimBlanks(Text2->text()));
    if (pattern.empty()) return;
    FileFinderSettings& finder = FileFinder();
    finder.pattern = Upper(pattern);
    finder.title = " Find a data file in Tavolin text format";
    finder.nextForm = "TLDDataType";
    finder.viewMode = mode;
    finder.answerFile.clear();
    ShowFormByName("FindFile");
  }

  Control *Label0, *Text1, *Frame1, *List1, *Frame2, *Text2, *Command2, *Label1, *Command1, *Command4;
};

}  // namespace

std::string TextFormatExplanation() {
  const std::string nl = "\r\n";
  return "Data files in Tavolin space delimited text format have the following structure:" + nl + "        " + nl +
         "        k m" + nl + "        Name of variable 1" + nl + "        Name of variable 2" + nl +
         "        .............." + nl + "        Name of variable k" + nl + "        x(1,1) x(1,2) .... x(1,k)" + nl +
         "        x(2,1) x(2,2) .... x(2,k)" + nl + "        ........................." + nl +
         "        x(n,1) x(n,2) .... x(n,k)" + nl + nl +
         "where 'k' is the number of variables, 'm' is the missing value code, 'n' "
         "is the number of observations, and x() is the data matrix. Numerical data are "
         "separated by one or more spaces. The data matrix x() may also be entered in "
         "vector form, with each data point x(t,i) on a separate line, or on one line "
         "only, as long as the order x(1,1)  x(1,2) ...  x(1,k) ...... x(n,1)  x(n,2) .... x(n,k) is preserved. "
         "The missing value code 'm' should be such that "
         "x(i,j) = m only if data point x(i,j) is a missing value, for example, set "
         "m =" +
         std::string(TrimBlanks(NumToText(-99999.99))) +
         ". Set m = 0 if and only if there are no missing values. In the "
         "time series case missing values are only allowed at the beginning or the end "
         "of the time series. In the cross-section case missing values are allowed "
         "anywhere. The variable names may contain blanks, numbers, etc." +
         nl + nl +
         "This data format used to be the old default format of Tavolin data files. Therefore, this module is "
         "called TEXTLOAD." +
         nl + nl +
         "There are two ways to search for data files of this type: by browsing your folders manually, or by file "
         "name or pattern. In the latter case you can scan the folders of this computer automatically for "
         "files with this name or pattern." +
         nl;
}

std::unique_ptr<ui::Form> MakeTldData0() { return std::make_unique<TldData0>(); }

}  // namespace tav
