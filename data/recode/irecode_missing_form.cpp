// IRECODEMissing: each chosen variable with missing values becomes two new
// ones without: a dummy that is 0 where it is missing and 1 elsewhere, and
// the variable with its missing values set to 0. O.K. is offered only when
// every chosen variable has a missing value and the data set can take the
// new names.
#include <Eigen/Dense>

#include "common/dataset_files.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "data/recode/append_variables.h"
#include "data/recode/recode_forms.h"
#include "num/editing/variable_names.h"
#include "num/recode/derived_variables.h"
#include "text/recode/derived_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// Loading builds the new names, two per chosen variable, and decides whether O.K. is offered;
// Append then computes the columns in the same order. The two must keep to that order, since names
// and columns are matched by position alone.
class IrecodeMissing : public ui::Form {
 public:
  explicit IrecodeMissing(const RecodeState& state) : Form("IRECODEMISSING"), state_(state) {
    move(0, 0, 9480, 6450);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 375);
    Label0->setCaption(" Transformation: x = missing value -> dummy = 0, x = 0");
    Label2 = &add(Kind::Label, "Label2", 120, 480, 3000, 255);
    Label2->setCaption("New variables:");
    List1 = &add(Kind::ListBox, "List1", 120, 780, 9120, 1695);
    Text1 = &add(Kind::TextBox, "Text1", 120, 2580, 9120, 3135);
    Text1->setMultiLine(true);
    Text1->setScrollBars(2);
    Text1->setLocked(true);
    Command1 = &add(Kind::CommandButton, "Command1", 120, 5880, 2055, 375);
    Command1->setCaption("Cancel");
    Command2 = &add(Kind::CommandButton, "Command2", 7185, 5880, 2055, 375);
    Command2->setCaption("O.K.");
    Command2->setEnabled(false);

    onLoad = [this] { Form_Load(); };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    Command1->onClick = [this] { ShowRecodeForm("IRECODE", state_); };
    Command2->onClick = [this] { Append(); };
  }

 private:
  // Goes through the selected variables once, collecting names, list rows and explanation
  // together, and then checks the names against the data set.
  void Form_Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    ApplyListFont(*List1);
    // This is the code the menu stored in the session when it loaded.
    const double m = S().MissingValueCode;
    const int k = SelectedVariableCount();
    std::string explanation;
    int withMissing = 0;
    for (int i = 1; i <= k; ++i) {
      const std::string x = TrimmedName(SelectedVariableName(i));
      const bool has = HasMissingValues(SelectedDataColumn(i), m);
      const std::string mark = has ? "" : " (*)";
      // Variable i, counted from 1, puts its dummy at index 2i - 2 and its zero-filled copy at 2i
      // - 1: variable 2 has entries 2 and 3.
      names_.push_back(NotMissingName(x));
      names_.push_back(MissingIsZeroName(x));
      // The mark for a variable without missing values goes into the list row only; the name in
      // names_ stays bare, as it is what the data set will receive.
      List1->addItem(names_[names_.size() - 2] + mark);
      List1->addItem(names_.back() + mark);
      explanation += MissingDummiesExplanation(x, m, has);
      if (has) ++withMissing;
    }
    // The same variable chosen again would give names the data set holds:
    // said now, before anything is computed.
    const auto header = ReadDataSetHeader(CurrentValuesFile());
    // A failed header is passed on as the failure of the names. In either case there is no refusal
    // here, so the names count as unchecked and not as refused.
    const auto existing = header ? ReadVariableNames(CurrentNamesFile(), header->k) : header.failure();
    const std::string refusal = existing ? NameRefusal(*existing, names_) : std::string();
    // The refusal goes on top, so that the reason for the disabled button is read first.
    if (!refusal.empty()) explanation = refusal + "\r\n\r\n" + explanation;
    Text1->setText(explanation);
    // With three variables chosen and only two having missing values, 2 is not 3 and the button
    // stays off. The test k > 0 is needed because 0 == 0 would otherwise pass with nothing chosen.
    Command2->setEnabled(k > 0 && withMissing == k && refusal.empty());
  }

  // Runs only after Form_Load has offered O.K., so names_ holds 2k names here.
  void Append() {
    Command2->setEnabled(false);
    setMousePointer(11);
    const int n = SelectedObservationCount(), k = SelectedVariableCount();
    const double m = S().MissingValueCode;
    Eigen::MatrixXd values(n, 2 * k);
    for (int i = 1; i <= k; ++i) {
      const MissingValueReplacements r = ReplaceMissingValues(SelectedDataColumn(i), m);
      for (int t = 0; t < n; ++t) {
        // The column numbers repeat the order of names_: for variable 1 the dummy is column 0 and
        // the zero-filled copy column 1.
        values(t, 2 * i - 2) = r.notMissing[static_cast<std::size_t>(t)];
        values(t, 2 * i - 1) = r.missingIsZero[static_cast<std::size_t>(t)];
      }
    }
    MergeDataFiles(*this, *Label0, names_, values, m);
    // Any code of 0 or more makes the menu show "Done" instead of "Cancel".
    state_.code = 100;
    ShowRecodeForm("IRECODE", state_);
  }

  RecodeState state_;
  // Filled once, while loading, and handed unchanged to the merge.
  std::vector<std::string> names_;
  Control *Label0, *Label2, *List1, *Text1, *Command1, *Command2;
};

}  // namespace

std::unique_ptr<ui::Form> MakeIrecodeMissing(const RecodeState& state) {
  return std::make_unique<IrecodeMissing>(state);
}

}  // namespace tav
