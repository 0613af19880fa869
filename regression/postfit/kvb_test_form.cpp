// KVBTest: the KVB test of linear restrictions on the stochastic regressors
// of the last least-squares model on time series. The data are read from the
// hand-over files, detrended and reduced to b and B once per program run;
// every later window and test fetches them. The dialogue follows the Wald
// window's: mark parameters, then test them jointly or type restrictions.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/form_display.h"
#include "common/number_entry.h"
#include "common/text_box_output.h"
#include "files/estimation_handover.h"
#include "files/handover_lines.h"
#include "files/observation_flags_file.h"
#include "files/variable_file.h"
#include "forms/model_form_support.h"
#include "num/regression/kvb_test.h"
#include "platform/app.h"
#include "platform/ui.h"
#include "regression/postfit/handover_inputs.h"
#include "regression/postfit/list_items.h"
#include "regression/postfit/postfit_windows.h"
#include "regression/postfit/restriction_dialogue.h"
#include "text/core/numtext.h"
#include "text/regression/kvb_test_text.h"
#include "text/regression/restriction_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

constexpr const char* kKvbTitle = " KVB test of linear parameter restrictions";
constexpr const char* kPrompt = "Double click to select parameters to be tested. Selected items are indicated by (*)";
// The message as the suite has always shown it.
constexpr const char* kSingularPreparation = "Attempt to invert a singulat matrix!";
constexpr const char* kSingularTest = "The KVB test could not be conducted because of singularity!";

struct KvbSession {
  bool prepared = false;
  int testsWritten = 0;
  KvbPreparation data;
};
KvbSession& KvbState() {
  static KvbSession s;
  return s;
}

// The regressor names of X.TMP; empty when it cannot be read.
std::vector<std::string> RegressorNames() {
  auto x = ReadVariableFile(DataFolderFile(kXFile));
  return x ? x->names : std::vector<std::string>{};
}

// The estimation sample of Y.TMP, X.TMP and OBS.TMP (observations whose
// third flag is 1, in file order); nullopt when a file cannot be read or the
// files disagree.
std::optional<KvbSample> ReadKvbSample() {
  auto obs = ReadObservationFlagsFile(DataFolderFile(kObservationFlagsFile));
  if (!obs) return std::nullopt;
  const int N = static_cast<int>(obs->flags.size());
  auto y = ReadVariableFile(DataFolderFile(kYFile), N);
  auto x = ReadVariableFile(DataFolderFile(kXFile), N);
  if (!y || !x || y->names.empty() || x->names.empty()) return std::nullopt;
  int n = 0;
  for (const ObservationFlag& f : obs->flags) n += f.c == 1;
  KvbSample s;
  s.y.resize(n);
  s.X.resize(n, x->values.cols());
  for (int t = 0, row = 0; t < N; ++t) {
    if (obs->flags[static_cast<size_t>(t)].c != 1) continue;
    s.y(row) = y->values(t, y->values.cols() - 1);
    s.X.row(row) = x->values.row(t);
    ++row;
  }
  s.yName = y->names.back();
  s.names = x->names;
  return s;
}

RestrictionDialogueLayout Layout() {
  RestrictionDialogueLayout l;
  l.formName = kKvbTestForm;
  l.title = kKvbTitle;
  l.height = 7320;
  l.storesTop = 7500;
  l.jointCaption = "Test (joint) significance";
  return l;
}

class KvbTestForm : public RestrictionDialogue {
 public:
  explicit KvbTestForm(KvbFormOptions options) : RestrictionDialogue(Layout()), opt_(std::move(options)) {
    onLoad = [this] { Load(); };
    onActivate = [this] {
      if (FirstActivation()) {
        Label0->setCaption(kKvbTitle);
        StyleTitleLabel(*this, *Label0);
      }
    };
    Command1->onClick = [this] { JointTest(); };
    Command3->onClick = [this] { StartRestrictions(); };
    Command4->onClick = [this] { AcceptRestriction(); };
    Command6->onClick = [this] { RestrictionTest(); };
    Command5->onClick = [] { ShowFormByName(kKvbTestForm); };
    Command8->onClick = [] { ShowFormByName(kKvbTestForm); };
    Command7->onClick = [this] { Back(); };
    Command2->onClick = [this] { Back(); };
  }

 private:
  void Load() {
    ApplyStandardFontToForm(*this);
    for (Control* c : {Text1, Text3, List1}) ApplyListFont(*c);
    Command4->setFontUnderline(true);
    Command8->setEnabled(false);
    Text1->setText("");
    ui::SetScreenMousePointer(11);
    for (Control* c : {Label1, Text3, List2, ParameterNames, NoStar}) c->setVisible(false);
    Label2->setCaption("");
    for (Control* c : {Command1, Command2, Command3, Command4, Command5, Command6}) c->setVisible(false);

    auto inputs = ReadLastWaldInputs();
    if (!inputs) {
      ui::Post([menu = opt_.showMenu] {
        if (menu) menu();
      });
      return;
    }
    for (const std::string& label : inputs->labels) ParameterNames->addItem(ShortParameterName(label));

    KvbSession& session = KvbState();
    if (!session.prepared) {
      std::optional<KvbSample> sample = ReadKvbSample();
      if (!sample) {
        Text1->setText("The data of the last model cannot be read from the data folder.");
        ui::SetScreenMousePointer(0);
        return;
      }
      session.data = PrepareKvbData(*sample);
      if (session.data.status != NumericStatus::Success) {
        Text1->setText(kSingularPreparation);
        ui::SetScreenMousePointer(0);
        return;
      }
      session.prepared = true;
    }
    const KvbPreparation& d = session.data;
    Text1->setText(KvbHeaderText(d.yName, d.names, d.b, d.n));
    AppendMatrixToTextBox(*Text1, d.B, d.k(), d.k(), "B:");
    for (const std::string& line : KvbListLines(KvbParameterLines(d.names, d.b))) List1->addItem(line);
    Label2->setCaption(kPrompt);
    ui::SetScreenMousePointer(0);
  }

  int TestableCount() const { return TestableRegressorCount(RegressorNames()); }

  static std::string ToBeTested(size_t m) {
    return m == 1 ? "(*): Parameter to be tested" : "(*): Parameters to be tested";
  }

  void JointTest() {
    NoStar->setCaption("1");
    Command2->setVisible(true);
    for (Control* c : {Command1, Command3, Command7}) c->setVisible(false);
    Label2->setCaption("Test results:");
    const std::vector<int> sel = MarkedPositions(ListLines());
    Add(ToBeTested(sel.size()));
    if (sel.empty()) {
      Add("");
      Add("No parameters to test!");
      return EndWithoutResult();
    }
    const KvbPreparation& d = KvbState().data;
    const KvbStatistic F = ComputeKvbStatistic(d.n, d.b, d.B, JointZeroRestrictions(d.k(), sel));
    Add("");
    if (F.status != NumericStatus::Success) {
      Add("");
      Add(kSingularTest);
      return EndWithoutResult();
    }
    Add("");
    Add("Null hypothesis:");
    Add(JointHypothesisLine(ShortNames(sel)));
    Add("");
    Add(KvbResultLines(F.value, F.m));
    WriteOutput();
    Command8->setEnabled(true);
  }

  void StartRestrictions() {
    NoStar->setCaption("1");
    for (Control* c : {Command1, Command3, Command7}) c->setVisible(false);
    const std::vector<int> sel = MarkedPositions(ListLines(), TestableCount());
    if (sel.empty()) {
      Add("");
      Add("No parameters to test!");
      SelectLast();
      Label2->setCaption("Test results:");
      Command2->setVisible(true);
      Command8->setEnabled(true);
      return;
    }
    Add(ToBeTested(sel.size()));
    for (Control* c : {Label1, Text3, Command4, Command5}) c->setVisible(true);
    Command4->setDefault(true);
    Command4->setFontUnderline(true);
    Text3->setText("");
    Text3->setFocus();
    const RestrictionPrompt p = RestrictionEntryPrompt(ShortNames(sel), 'c');
    Label2->setCaption(p.pattern);
    Label1->setCaption(p.prompt);
    List2->clear();
  }

  void RestrictionTest() {
    Label2->setCaption("Test results:");
    for (Control* c : {Label1, Text3, Command4, Command5, Command6}) c->setVisible(false);
    Command2->setVisible(true);
    const int m = List2->listCount();
    if (m == 0) {
      Add("No parameter restrictions to test");
      return EndWithoutResult();
    }
    const std::vector<int> sel = MarkedPositions(ListLines(), TestableCount());
    if (sel.empty()) {
      Add("");
      Add("No parameters to test!");
      return EndWithoutResult();
    }
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < m; ++i) {
      std::vector<double> numbers;
      int16_t count = 0;
      // The stored texts were written by NumToText and always read back.
      (void)ParseNumberList(List2->list(i), numbers, count, static_cast<int16_t>(sel.size() + 1));
      numbers.resize(sel.size() + 1, 0.0);
      rows.push_back(numbers);
    }
    const KvbPreparation& d = KvbState().data;
    const LinearRestrictions r = RestrictionsOnMarked(d.k(), sel, rows);
    Add("");
    Add(KvbMatrixFormLines(r.R, r.c));
    const KvbStatistic F = ComputeKvbStatistic(d.n, d.b, d.B, r);
    if (F.status != NumericStatus::Success) {
      Add("");
      Add(kSingularTest);
      return EndWithoutResult();
    }
    Add("");
    Add("Test of the null hypothesis that the linear parameter restrictions hold:");
    Add(KvbResultLines(F.value, F.m));
    WriteOutput();
    Command8->setEnabled(true);
  }

  void EndWithoutResult() {
    SelectLast();
    Label2->setCaption("Test results:");
    Command1->setVisible(false);
    Command2->setVisible(true);
    Command8->setEnabled(true);
  }

  void WriteOutput() {
    SelectLast();
    KvbSession& session = KvbState();
    ++session.testsWritten;
    std::vector<std::string> out{""};
    if (session.testsWritten == 1) {
      out.push_back(Text1->text());
      out.push_back("");
    }
    out.push_back("KVB test:");
    out.push_back("");
    for (const std::string& line : ListLines()) out.push_back(line);
    if (!AppendToSessionOutput(out)) model_forms::ReportUnwritten(kSessionTextFile);
  }

  void Back() {
    ui::SetScreenMousePointer(11);
    if (opt_.showMenu) opt_.showMenu();
  }

  KvbFormOptions opt_;

 public:
};

}  // namespace

void RegisterKvbTestForm(const KvbFormOptions& options) {
  ui::RegisterForm(kKvbTestForm, [options] { return std::make_unique<KvbTestForm>(options); });
}

void ResetKvbSession() { KvbState() = KvbSession{}; }

}  // namespace tav
