// IRECODELinComb and IRECODEMulComb, twins: one coefficient (or power) per
// chosen variable in the order of the selection, then the name of the new
// variable, proposed from the formula when it is short. The definition is
// written to RECODE's own scratch file before anything is computed and
// goes to the output text once the new variable is in the data set. A
// power that cannot be taken at some observation refuses the whole
// combination.
#include <Eigen/Dense>

#include "common/dataset_files.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/number_entry.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "data/recode/append_variables.h"
#include "data/recode/recode_forms.h"
#include "files/file_replace.h"
#include "files/fit_series_files.h"
#include "files/session_file_names.h"
#include "num/recode/derived_variables.h"
#include "text/core/numtext.h"
#include "text/recode/derived_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// What the twins say differently.
struct CombinationWords {
  const char* formName;
  const char* title;
  const char* variablesHeading;
  const char* heading;
  const char* entryPrompt;
  const char* kind;  // "linear", "multiplicative"
};

constexpr CombinationWords kLinear = {"IRECODELINCOMB",
                                      " Linear combination of variables",
                                      "Variables in the linear combination:",
                                      "Linear combination:",
                                      "Enter the coefficient of the following variable:",
                                      "linear"};
constexpr CombinationWords kMultiplicative = {"IRECODEMULCOMB",
                                              " Multiplicative  combination of variables",
                                              "Variables in the multiplicative combination:",
                                              "Multiplicative combination:",
                                              "Enter the power of the following variable:",
                                              "multiplicative"};

// A formula text longer than this is not proposed as the name.
constexpr std::size_t kLongestProposedName = 60;

class IrecodeComb : public ui::Form {
 public:
  IrecodeComb(const RecodeState& state, CombinationKind kind)
      : Form(Words(kind).formName), state_(state), kind_(kind), words_(Words(kind)) {
    move(0, 0, 9480, 6530);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 375);
    Label0->setCaption(words_.title);
    List1 = &add(Kind::ListBox, "List1", 120, 480, 9120, 300);
    List2 = &add(Kind::ListBox, "List2", 120, 840, 9120, 3300);
    List3 = &add(Kind::ListBox, "List3", 120, 4260, 9120, 300);
    List4 = &add(Kind::ListBox, "List4", 120, 4620, 5400, 300);
    Text3 = &add(Kind::TextBox, "Text3", 120, 4620, 9120, 360);
    Text1 = &add(Kind::TextBox, "Text1", 5640, 4620, 3600, 360);
    Command2 = &add(Kind::CommandButton, "Command2", 120, 5640, 2055, 375);
    Command2->setCaption("Cancel");
    Command1 = &add(Kind::CommandButton, "Command1", 7185, 5640, 2055, 375);
    Command1->setCaption("O.K.");
    Command3 = &add(Kind::CommandButton, "Command3", 7185, 5640, 2055, 375);
    Command3->setCaption("O.K.");

    onLoad = [this] { Form_Load(); };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
    Command1->onClick = [this] { TakeEntry(); };
    Command3->onClick = [this] { TakeName(); };
    Command2->onClick = [this] {
      setMousePointer(11);
      ShowRecodeForm("IRECODE", state_);
    };
  }

 private:
  static const CombinationWords& Words(CombinationKind kind) {
    return kind == CombinationKind::Linear ? kLinear : kMultiplicative;
  }
  std::string Prompt(const char* what) const { return std::string(what) + " this " + words_.kind + " combination"; }

  void Form_Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*List2);
    for (int j = 1; j <= SelectedVariableCount(); ++j) List2->addItem(SelectedVariableName(j));
    List1->addItem(words_.variablesHeading);
    List3->addItem(words_.entryPrompt);
    if (List2->listCount() > 0) List4->addItem(List2->list(0));
    Text1->setText("");
    Text3->setVisible(false);
    Command3->setVisible(false);
    Command1->setDefault(true);
    Text1->setFocus();
  }

  void TakeEntry() {
    std::string text = Text1->text();
    const NumberEntry c = TextToNum(text);
    if (c.cancelled) return;  // the box waits for another number
    const std::string normalised(TrimBlanks(NumToText(c.value)));
    Text1->setText(normalised);
    const int i = static_cast<int>(entries_.size());
    entries_.push_back(normalised);
    const std::string term = CombinationTerm(kind_, i == 0, c.value, List2->list(i));
    terms_.push_back(term);
    List2->setList(i, term);
    formula_ += term;
    if (i + 1 < List2->listCount()) {
      List4->setList(0, List2->list(i + 1));
      List1->setList(0, words_.heading);
      Text1->setText("");
      Text1->setFocus();
      return;
    }
    Command1->setVisible(false);
    Command1->setEnabled(false);
    Command3->setVisible(true);
    Command3->setDefault(true);
    Text1->setVisible(false);
    List4->setVisible(false);
    Text3->setVisible(true);
    const bool propose = formula_.size() <= kLongestProposedName;
    Text3->setText(propose ? formula_ : "");
    List3->setList(0, Prompt(propose ? "Enter or edit the name of" : "Enter the name of"));
    Text3->setFocus();
  }

  void TakeName() {
    const std::string name = Text3->text();
    const auto header = ReadDataSetHeader(CurrentValuesFile());
    const auto existing = header ? ReadVariableNames(CurrentNamesFile(), header->k) : header.failure();
    // A blank name, or one the data set holds, is said in the prompt and the
    // box waits for another.
    if (const std::string refusal = existing ? NameRefusal(*existing, {name}) : std::string(); !refusal.empty()) {
      List3->setList(0, refusal);
      Text3->setFocus();
      return;
    }
    Command3->setEnabled(false);
    List1->setList(0, name + " =");
    std::vector<double> values;
    for (const std::string& e : entries_) values.push_back(ReadNumber(e).value);
    Combine(name, values);
  }

  void Combine(const std::string& name, const std::vector<double>& values) {
    const std::vector<std::string> definition = CombinationDefinition(name, terms_);
    const auto folder = CurrentValuesFile().parent_path();
    ReplaceFileContents(folder / kCombinationDefinitionFile, SessionTextBytes(definition));
    std::vector<std::span<const double>> x;
    for (int j = 1; j <= SelectedVariableCount(); ++j) x.push_back(SelectedDataColumn(j));
    const double m = S().MissingValueCode;
    const auto y =
        kind_ == CombinationKind::Linear ? LinearCombination(x, values, m) : MultiplicativeCombination(x, values, m);
    if (!y) {
      Command3->setVisible(false);
      Command3->setEnabled(false);
      Text3->setText(kind_ == CombinationKind::Linear ? LinearOverflowMessage() : FailedPowerMessage());
      Command2->setFocus();
      return;
    }
    const int n = static_cast<int>(y->size());
    const Eigen::MatrixXd column = Eigen::Map<const Eigen::MatrixXd>(y->data(), n, 1);
    MergeDataFiles(*this, *Label0, {name}, column, m, definition);
    setMousePointer(11);
    ShowRecodeForm("IRECODE", state_);
  }

  RecodeState state_;
  CombinationKind kind_;
  const CombinationWords& words_;
  std::vector<std::string> entries_;  // the normalised texts, as shown
  std::vector<std::string> terms_;
  std::string formula_;
  Control *Label0, *List1, *List2, *List3, *List4, *Text1, *Text3, *Command1, *Command2, *Command3;
};

}  // namespace

std::unique_ptr<ui::Form> MakeIrecodeLinComb(const RecodeState& state) {
  return std::make_unique<IrecodeComb>(state, CombinationKind::Linear);
}
std::unique_ptr<ui::Form> MakeIrecodeMulComb(const RecodeState& state) {
  return std::make_unique<IrecodeComb>(state, CombinationKind::Multiplicative);
}

}  // namespace tav
