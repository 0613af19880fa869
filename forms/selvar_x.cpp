// SelVarX: the user chooses the explanatory (X) variables, and in the
// programs with instruments the instruments in the same list, in the order
// of double-clicking; Selection OK puts them into the model and writes
// Z.TMP.
#include "common/form_display.h"
#include "common/model_session.h"
#include "common/model_settings.h"
#include "common/program_hooks.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "files/handover_lines.h"
#include "files/variable_file.h"
#include "forms/model_form_support.h"
#include "text/core/numtext.h"

namespace tav::model_forms {
namespace {

using ui::Control;
using ui::Kind;

const char* const kYSuffix = " (Y variable)";

class SelVarX : public ui::Form {
 public:
  SelVarX() : Form("SelVarX") {
    move(0, 0, 9480, 6495);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 375);
    Label0->setCaption(" Select the independent (X) variables");
    Label1 = &add(Kind::Label, "Label1", 120, 480, 8800, 615);
    Label1->setCaption(
        "Double click items to be selected . The selected items are sorted  in order of double-clicking, and are "
        "indicated by *. Double-click again to undo.");
    StyleNote(*Label1);
    List2 = &add(Kind::ListBox, "List2", 120, 1200, 8800, 3855);
    List1 = &add(Kind::ListBox, "List1", 120, 4200, 5055, 450);
    List1->setVisible(false);
    Label3 = &add(Kind::Label, "Label3", 120, 5160, 8800, 375);
    StyleNote(*Label3);
    Command2 = &add(Kind::CommandButton, "Command2", 120, 5640, 1500, 375);
    Command2->setCaption("Back");
    Command1 = &add(Kind::CommandButton, "Command1", 7420, 5640, 1500, 375);
    Command1->setCaption("Selection OK");

    onLoad = [this] { Guarded([this] { Form_Load(); }); };
    onActivate = [this] {
      if (FirstActivation()) Form_FirstActivate();
    };
    List2->onDblClick = [this] { Guarded([this] { ToggleXVariable(); }); };
    Command1->onClick = [this] { Guarded([this] { AcceptXVariables(); }); };
    Command2->onClick = [] { RestartVariableSelection(); };
  }

 private:
  void Form_Load() {
    const ModelSettings& set = ModelSet();
    ApplyStandardFontToForm(*this);
    ApplyListFont(*List2);
    Command1->setEnabled(false);
    ShowSelectionLimits();
    const int k = SelectedVariableCount();
    for (int j = 1; j <= k; ++j) List2->addItem(SelectedVariableName(j));
    List1->clear();
    std::string title;
    if (!CurrentModelTraits().likelihoodModel) {
      for (int e = 0; e < List2->listCount(); ++e)
        for (int i = 1; i <= IndexCount(); ++i)
          if (List2->list(e) == IndexedVariableName(i)) List2->setList(e, List2->list(e) + kYSuffix);
      for (int e = 0; e < List2->listCount(); ++e)
        if (!EndsWithYSuffix(List2->list(e))) Toggle(e);
      title = set.InstrumentsMode == 1 ? " Select the independent (X) and instrumental (Z) variables"
                                       : " Select the independent (X) variables";
      if (S().DataType > 0)
        title += std::string(" (no lagged variables") + (set.RefuseYAsX == 1 ? " or Y variables" : "") + ")";
      else if (set.RefuseYAsX == 1)
        title += " (no Y variables)";
    } else {
      title = " Variables in the maximum likelihood model";
      for (int e = 0; e < List2->listCount(); ++e) Toggle(e);
    }
    Label0->setCaption(title);
    if (set.MinXCount < 1) Command1->setEnabled(true);
    AlignRightEdges(*Command1, *List2);
  }

  void Form_FirstActivate() {
    if (ModelSet().InstrumentsMode == 1) Label0->setCaption(Label0->caption() + " and instruments");
    StyleTitleLabel(*this, *Label0);
    FitTitle(*Label0);
  }

  static bool EndsWithYSuffix(const std::string& entry) {
    const std::string suffix = kYSuffix;
    return entry.size() >= suffix.size() && entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) == 0;
  }

  void ToggleXVariable() {
    const int i = List2->listIndex();
    if (i >= 0 && i < List2->listCount()) Toggle(i);
  }

  void Toggle(int i) {
    const ModelSettings& set = ModelSet();
    const std::string entry = List2->list(i);
    if (set.RefuseYAsX == 1)
      for (int y = 1; y <= IndexCount(); ++y)
        if (entry == IndexedVariableName(y) + kYSuffix) return;
    if (!IsMarked(entry)) {
      List1->addItem(std::string(TrimBlanks(NumToText(i))));
      List2->setList(i, "* " + entry);
    } else {
      List2->setList(i, entry.substr(2));
      RemoveXOrderEntry(i);
    }
    int chosen = 0;
    for (int e = 0; e < List2->listCount(); ++e)
      if (IsMarked(List2->list(e))) ++chosen;
    if (chosen >= set.MinXCount) Command1->setEnabled(true);
    if (!Label3->visible()) return;
    ShowSelectionLimits();
    if (set.MaxXCount > 0 && chosen > set.MaxXCount) {
      Command1->setEnabled(false);
      Label3->setCaption(Label3->caption() + " Select" + NumToText(chosen - set.MaxXCount) + " less!");
    }
    if (set.MinXCount > 0 && chosen < set.MinXCount) {
      Command1->setEnabled(false);
      Label3->setCaption(Label3->caption() + " Select" + NumToText(set.MinXCount - chosen) + " more!");
    }
  }

  void RemoveXOrderEntry(int position) {
    for (int e = List1->listCount() - 1; e >= 0; --e) {
      const NumberReading r = ReadNumber(List1->list(e));
      if (r.valid && r.value == position) {
        List1->removeItem(e);
        return;
      }
    }
  }

  void ShowSelectionLimits() {
    selection_forms::ShowSelectionLimits(*Label3, *List2, ModelSet().MinXCount, ModelSet().MaxXCount);
  }

  void AcceptXVariables() {
    Command1->setEnabled(false);
    setMousePointer(11);
    ModelSpec& m = Model();
    m.x.clear();
    m.instrumentsMode = ModelSet().InstrumentsMode == 1;
    const std::string next = ModelSet().FormAfterX.Resolve();
    // A time series variable gives terms by its lags, which the lag form
    // chooses; where that form does not follow, the variable enters as it
    // is (lag 0), or a chosen X variable would silently leave the model.
    const bool asItIs = S().DataType > 0 && UpperCase(next) != "SELECTLAGS";
    for (int e = 0; e < List1->listCount(); ++e) {
      const int p = static_cast<int>(ReadNumber(List1->list(e)).value) + 1;
      m.x.push_back({p, SelectedVariableName(p), asItIs ? std::vector<int>{0} : std::vector<int>{}});
    }
    KeepModelInStores(m);
    WriteXAndZFiles(m);
    ShowFormByName(next);
  }

  static SeriesSet XSeries(const ModelSpec& m) {
    const int n = SelectedObservationCount();
    SeriesSet s{{}, Eigen::MatrixXd(n, static_cast<Eigen::Index>(m.x.size()))};
    for (size_t k = 0; k < m.x.size(); ++k) {
      s.names.push_back(m.x[k].name);
      // The variable's column at once where it holds the n observations;
      // else value by value (which reports the observations it lacks).
      const std::span<const double> column = n > 0 ? SelectedDataColumn(m.x[k].position) : std::span<const double>();
      if (n <= static_cast<int>(column.size()))
        s.values.col(static_cast<Eigen::Index>(k)) = Eigen::Map<const Eigen::VectorXd>(column.data(), n);
      else
        for (int t = 1; t <= n; ++t)
          s.values(t - 1, static_cast<Eigen::Index>(k)) = SelectedDataValue(t, m.x[k].position);
    }
    return s;
  }

  // X.TMP is not written here: every chain from this form writes it with
  // the model's regressors (the model summary, or the moment model's form)
  // before anyone reads it, and a million values are then turned into text
  // once. Z.TMP, which the instruments' form reads, is written from the
  // values in memory.
  static void WriteXAndZFiles(const ModelSpec& m) { WriteZFile(XSeries(m)); }

  // Z.TMP: for cross-section data the file X.TMP would be of these X
  // variables; for a time series the series of Y.TMP followed by them, as
  // the files hold them (their values read back as themselves).
  static void WriteZFile(const SeriesSet& x) {
    const auto zPath = DataFolderFile(kZFile);
    if (S().DataType <= 0) {
      if (!WriteVariableFile(zPath, x)) ReportUnwritten(kZFile);
      return;
    }
    const auto y = ReadVariableFile(DataFolderFile(kYFile), SelectedObservationCount());
    if (!y || !WriteJoinedVariableFile(zPath, *y, x)) ReportUnwritten(kZFile);
  }

  Control *Label0, *Label1, *List2, *List1, *Label3, *Command2, *Command1;
};

}  // namespace

std::unique_ptr<ui::Form> MakeSelVarX() { return std::make_unique<SelVarX>(); }

}  // namespace tav::model_forms
