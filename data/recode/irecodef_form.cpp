// IRECODEF: the executor of the transformations of chosen variables. It
// names the transformation, proposes one new name per chosen variable, and
// on O.K. computes every new variable, refuses them all when one fails, and
// otherwise appends them all at once. Either way the menu follows.
#include <variant>

#include "common/dataset_files.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "data/recode/append_variables.h"
#include "data/recode/recode_forms.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

class IrecodeF : public ui::Form {
 public:
  explicit IrecodeF(const RecodeState& state) : Form("IRECODEF"), state_(state) {
    move(0, 0, 9480, 6450);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 375);
    Label1 = &add(Kind::Label, "Label1", 120, 480, 3000, 255);
    Label1->setCaption("New variables:");
    List2 = &add(Kind::ListBox, "List2", 120, 840, 9120, 4215);
    Text3 = &add(Kind::TextBox, "Text3", 120, 5160, 9120, 285);
    Text3->setBorderStyle(0);
    Text3->setLocked(true);
    Text4 = &add(Kind::TextBox, "Text4", 120, 5460, 9120, 285);
    Text4->setBorderStyle(0);
    Text4->setLocked(true);
    Command2 = &add(Kind::CommandButton, "Command2", 120, 5880, 2055, 375);
    Command2->setCaption("Cancel");
    Command1 = &add(Kind::CommandButton, "Command1", 7185, 5880, 2055, 375);
    Command1->setCaption("O.K.");

    onLoad = [this] { Form_Load(); };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    Command1->onClick = [this] { Compute(); };
    Command2->onClick = [this] {
      setMousePointer(11);
      ShowRecodeForm("IRECODE", state_);
    };
  }

 private:
  void Form_Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*List2);
    Text3->setText("");
    Text4->setText("");
    Label0->setCaption(TransformationTitle(state_.choice));
    std::vector<std::string> proposed;
    for (int j = 1; j <= SelectedVariableCount(); ++j) {
      proposed.push_back(ProposedName(state_.choice, SelectedVariableName(j)));
      List2->addItem(proposed.back());
    }
    // A name the data set holds already (the same lag taken twice) is said
    // now, before anything is computed.
    const auto header = ReadDataSetHeader(CurrentValuesFile());
    const auto existing = header ? ReadVariableNames(CurrentNamesFile(), header->k) : header.failure();
    if (existing) {
      const std::string refusal = NameRefusal(*existing, proposed);
      if (!refusal.empty()) {
        Text3->setText(refusal);
        Text4->setText("Go back with Cancel and choose another transformation.");
        Command1->setEnabled(false);
      }
    }
    setMousePointer(0);
  }

  void Compute() {
    Command1->setEnabled(false);
    setMousePointer(11);
    const int k = List2->listCount();
    const int n = SelectedObservationCount();
    const double M = S().MissingValueCode;
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(k));
    for (int j = 0; j < k; ++j) names.push_back(List2->list(j));

    // A formula that passed its entry parses again here.
    std::optional<Formula> formula;
    if (state_.choice.code == RecodeCode::Custom) {
      auto parsed = Formula::Parse(state_.choice.formula);
      if (auto* f = std::get_if<Formula>(&parsed)) formula = std::move(*f);
    }
    const RecodeTransformation tr{state_.choice.code, state_.choice.a, state_.choice.m, formula ? &*formula : nullptr};
    Eigen::MatrixXd values(n, k);
    std::vector<std::string> failed;
    bool allMissing = true;  // every failed variable was left without a value
    for (int j = 0; j < k; ++j) {
      const NewVariable v = TransformVariable(tr, SelectedDataColumn(j + 1), M);
      if (v.failure != RecodeFailure::None) {
        failed.push_back(names[static_cast<std::size_t>(j)]);
        allMissing = allMissing && v.failure == RecodeFailure::AllMissing;
        continue;
      }
      for (int t = 0; t < n; ++t) values(t, j) = v.values[static_cast<std::size_t>(t)];
    }
    if (!failed.empty()) {
      setMousePointer(0);
      ShowMessage(
          FailureMessage(state_.choice, k, failed, n, allMissing ? RecodeFailure::AllMissing : RecodeFailure::NoValue),
          48, FailureTitle(k));
    } else if (k > 0) {
      MergeDataFiles(*this, *Label0, names, values, M);
    }
    ShowRecodeForm("IRECODE", state_);
  }

  RecodeState state_;
  Control *Label0, *Label1, *List2, *Text3, *Text4, *Command1, *Command2;
};

}  // namespace

std::unique_ptr<ui::Form> MakeIrecodeF(const RecodeState& state) { return std::make_unique<IrecodeF>(state); }

}  // namespace tav
