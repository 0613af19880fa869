// NPLINK2: the test on the weighted sums, the proposed r, its choice with
// "r down" and "r up", and the cointegrating vectors for the chosen r.
#include <algorithm>
#include <memory>

#include "common/form_display.h"
#include "common/program_hooks.h"
#include "files/handover_lines.h"
#include "files/weighted_sums_file.h"
#include "forms/command_button.h"
#include "forms/kept_on_leaving.h"
#include "forms/model_form_support.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"
#include "text/unitroot/nplink_text.h"
#include "timeseries/npcoint/nplink_pass.h"
#include "timeseries/unitroot/unitroot_forms.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// Runs the cointegration test on its first activation and lets the user settle r before going on.
// The series, standardized if asked, become weighted sums, and those together with c give the test
// result and a proposed r. The sums stay in the pass, where the estimation of the vectors here and
// in NPLINK3 takes them from. Confirming an r strictly between 0 and the number of series adds the
// vectors to the session text and opens the results; other values end the analysis here. From a
// successful test until the results open, the shown text is held for writing.
class Nplink2 : public ui::Form {
 public:
  explicit Nplink2(NplinkPass pass) : Form("NPLINK2"), pass_(std::move(pass)) {
    move(0, 0, 9480, 6435);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 6855, 375);
    Label0->setCaption(" Vanter's nonparametric cointegration test");
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9000, 5175);
    Text1->setMultiLine(true);
    Text1->setScrollBars(3);
    Text1->setLocked(true);
    Text1->setBackColor(kWhite);
    Label1 = &add(Kind::Label, "Label1", 120, 5760, 1440, 255);
    Label1->setCaption("Conclusion : r  =");
    rval = &add(Kind::Label, "rval", 1560, 5760, 495, 255);
    rval->setCaption(" 0");
    const auto button = [this](const char* name, const char* caption, double left, double width) {
      return &AddCommandButton(*this, name, caption, left, 5760, width);
    };
    rdown = button("rdown", "r down", 2640, 855);
    rup = button("rup", "r up", 3600, 855);
    Command1 = button("Command1", "Cancel", 4920, 1935);
    Command2 = button("Command2", "r OK", 7200, 1935);
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      Label1->setVisible(false);
      rval->setVisible(false);
    };
    onActivate = [this] {
      // The test needs to run once per form; coming back to the window must not repeat it and
      // reset the r the user has set.
      if (FirstActivation()) RunTest();
    };
    rdown->onClick = [this] { SetRank(ShownRank() - 1); };
    rup->onClick = [this] { SetRank(ShownRank() + 1); };
    Command1->onClick = [] { RestartVariableSelection(); };
    Command2->onClick = [this] { Confirm(); };
  }

 private:
  int n() const { return static_cast<int>(pass_.series.names.size()); }
  // The caption is where the current r lives; there is no member beside it, so whatever changes
  // the caption changes r.
  int ShownRank() const { return static_cast<int>(ReadNumber(rval->caption()).value); }
  // The limits are kept here and not in the buttons: with three series, "r up" at 3 stays at 3 and
  // "r down" at 0 stays at 0.
  void SetRank(int r) { rval->setCaption(NumToText(std::clamp(r, 0, n()))); }

  // A refusal ends the visit: its reason is the last line of the text and
  // only Cancel leads on.
  void Refuse(const std::string& text, const std::string& reason) {
    // The text is passed in by the caller, so what was reported before the refusal remains above
    // the reason. Both callers have disabled "r OK" and hidden the r buttons by now, which is what
    // leaves Cancel alone.
    Text1->setText(text + kCrLf + reason + kCrLf);
    setMousePointer(0);
    show();
    Command1->setFocus();
  }

  void RunTest() {
    StyleTitleLabel(*this, *Label0);
    setMousePointer(11);
    for (Control* c : {rdown, rup}) c->setVisible(false);
    Command2->setEnabled(false);
    std::string text = pass_.sessionText;
    Text1->setText(text);
    // A copy, so that the series in the pass keep their original values if z is standardized.
    Eigen::MatrixXd z = pass_.series.y;
    if (pass_.standardize) {
      StandardizedSeries s = StandardizeSeries(z);
      if (s.issue.failure != NonparametricFailure::None)
        return Refuse(text, NonparametricIssueMessage(s.issue, pass_.series.names));
      z = std::move(s.z);
    }
    WeightedSumsResult sums = CosineWeightedSums(z);
    if (sums.issue.failure != NonparametricFailure::None)
      return Refuse(text, NonparametricIssueMessage(sums.issue, pass_.series.names));
    // Kept before the test runs: Confirm and NPLINK3 start from these sums. They do not depend on
    // c, which enters with the test below.
    pass_.sums = std::move(sums.sums);
    // A file that cannot be written is reported and no more; the test goes on from the sums in
    // memory.
    if (!WriteWeightedSumsFile(DataFolderFile(kWeightedSumsFile), pass_.sums))
      model_forms::ReportUnwritten(kWeightedSumsFile);
    const NonparametricTestResult result = NonparametricCointegrationTest(pass_.sums, pass_.c);
    if (result.issue.failure != NonparametricFailure::None)
      return Refuse(text, NonparametricIssueMessage(result.issue, pass_.series.names));
    if (!result.internalError.empty()) return Refuse(text, result.internalError);
    text += NplinkTestText(result, pass_.series.names, pass_.standardize);
    Text1->setText(text);
    // A test that ends here (r = 0 or r = n, Cancel, the frame's close) is
    // kept as one that reaches the results is.
    kept_.Hold([this] { AppendUnitRootText(Text1->text()); });
    rval->setCaption(NumToText(result.proposal));
    for (Control* c : {Label1, rval, rdown, rup}) c->setVisible(true);
    setMousePointer(0);
    show();
    // Opened last, when pass_.sums and the shown r that Confirm relies on are both in place.
    Command2->setEnabled(true);
    Command2->setFocus();
  }

  void Confirm() {
    Command2->setEnabled(false);
    setMousePointer(11);
    Command1->setEnabled(true);
    rdown->setVisible(false);
    rup->setVisible(false);
    // Starts from the box, which holds the session text and the test's report; the pass still has
    // the shorter text.
    std::string text = Text1->text() + kCrLf + "Conclusion: r =" + rval->caption() + kCrLf;
    Text1->setText(text);
    const int r = ShownRank();
    pass_.rank = r;
    // With three series, r = 1 and r = 2 go on, while 0 and 3 stop here. The held text stays held
    // and is written when the user leaves.
    if (r <= 0 || r >= n()) {
      // No vectors to estimate: only Cancel leads on.
      Label1->setVisible(false);
      rval->setVisible(false);
      setMousePointer(0);
      Command1->setFocus();
      return;
    }
    const CointegratingVectorsResult vectors = EstimateCointegratingVectors(pass_.sums, pass_.c);
    if (vectors.issue.failure != NonparametricFailure::None)
      return Refuse(text, NonparametricIssueMessage(vectors.issue, pass_.series.names));
    // Assigned only once the vectors are there, so the pass never carries a conclusion without
    // them.
    pass_.sessionText = text + NplinkVectorsText(vectors, r, pass_.series.names, pass_.c);
    // From here the results form holds the text, vectors included; keeping this hold too would
    // write the test twice.
    kept_.Release();
    ShowNplinkResults(pass_);
  }

  NplinkPass pass_;
  Control *Label0, *Text1, *Label1, *rval, *rdown, *rup, *Command1, *Command2;
  KeptOnLeaving kept_{*this};
};

}  // namespace

void ShowNplinkTest(const NplinkPass& pass) {
  ShowMainForm("NPLINK2", [pass] { return std::make_unique<Nplink2>(pass); });
}

}  // namespace tav
