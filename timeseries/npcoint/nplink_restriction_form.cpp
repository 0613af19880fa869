// NPLINK3: one test of x = Hy on the cointegrating vectors of the chosen r.
// The user turns the estimated vectors into H; a report is appended to the
// session text, a refusal is not. "Again" starts a new test, "Done" goes
// back to NPLINK4.
#include <memory>
#include <string>

#include "common/form_display.h"
#include "forms/command_button.h"
#include "forms/kept_on_leaving.h"
#include "platform/ui.h"
#include "text/core/restriction_matrix_reading.h"
#include "text/core/text_lines.h"
#include "text/unitroot/nplink_text.h"
#include "timeseries/npcoint/nplink_pass.h"
#include "timeseries/unitroot/unitroot_forms.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// Lets the user edit the estimated cointegrating vectors into H and tests that restriction once
// per visit. The first activation estimates the vectors again from the weighted sums and c in the
// pass, and fills the edit box with them. A test reads the box, checks it, runs, and adds its
// report to the session text in the pass. Because the pass goes on to the next form, reports pile
// up over repeated visits, while the writing to the output text is held back for whichever form
// the user finally leaves.
class Nplink3 : public ui::Form {
 public:
  explicit Nplink3(NplinkPass pass) : Form("NPLINK3"), pass_(std::move(pass)) {
    move(0, 0, 9480, 6480);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 375);
    Label0->setCaption(" Test of linear restrictions on cointegrating vectors");
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9240, 3195);
    Text1->setMultiLine(true);
    Text1->setLocked(true);
    Text1->setScrollBars(3);
    Text1->setBackColor(kWhite);
    Label1 = &add(Kind::Label, "Label1", 120, 3700, 9240, 375);
    Label1->setCaption(
        "Modify the matrix of estimated cointegrating vectors below into the matrix H, erasing the columns that you "
        "do not need:");
    Label1->setWordWrap(true);
    Text2 = &add(Kind::TextBox, "Text2", 120, 4080, 9240, 1695);
    Text2->setMultiLine(true);
    Text2->setScrollBars(3);
    Text2->setBackColor(kWhite);
    const auto button = [this](const char* name, const char* caption, double left, double width) {
      return &AddCommandButton(*this, name, caption, left, 5880, width);
    };
    Command2 = button("Command2", "Again", 120, 1575);
    Command1 = button("Command1", "Matrix H is O.K.", 3480, 2655);
    Command3 = button("Command3", "Done", 7560, 1800);
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      ApplyListFont(*Text2);
      Text1->setText("");
      Text2->setText("");
    };
    onActivate = [this] {
      // The estimation belongs to the first activation; later ones must not run it again, since
      // that would overwrite an H being edited.
      if (FirstActivation()) Prepare();
    };
    Command1->onClick = [this] { Test(); };
    // Each button goes on with the pass; the frame's close writes it as
    // the results' Done does.
    kept_.Hold([this] { AppendUnitRootText(pass_.sessionText); });
    Command2->onClick = [this] {
      setMousePointer(11);
      // Released before the next form takes over the same session text; otherwise that text would
      // be written here and once more by the form that ends the session.
      kept_.Release();
      ShowNplinkRestrictions(pass_);
    };
    Command3->onClick = [this] {
      setMousePointer(11);
      kept_.Release();
      ShowNplinkResults(pass_);
    };
  }

 private:
  // The number of series, which is also what the reading of H is checked against, together with r.
  int n() const { return static_cast<int>(pass_.series.names.size()); }
  bool vector() const { return pass_.rank == 1; }

  void Prepare() {
    StyleTitleLabel(*this, *Label0);
    setMousePointer(11);
    // The vectors themselves are not part of the pass. The same sums and the same c as in the test
    // form go in here.
    const CointegratingVectorsResult vectors = EstimateCointegratingVectors(pass_.sums, pass_.c);
    if (vectors.issue.failure != NonparametricFailure::None) {
      Text1->setText(NonparametricIssueMessage(vectors.issue, pass_.series.names) + kCrLf);
      // Without estimated vectors there is nothing to turn into H, so the test stays closed and
      // the two other buttons remain.
      Command1->setEnabled(false);
    } else {
      const Eigen::MatrixXd V = vectors.Vectors(pass_.rank);
      Text1->setText(RestrictionIntroductionText(V, pass_.series.names, pass_.c));
      Text2->setText(RestrictionMatrixEntry(V));
    }
    // With r = 1 there is a single column, so the captions speak of a vector.
    if (vector()) {
      Label1->setCaption("Modify the cointegrating vector below into the vector H:");
      Command1->setCaption("Vector H is O.K.");
    }
    setMousePointer(0);
    show();
    Text2->setFocus();
  }

  // A refusal: its message below the vectors, scrolled into view, for the
  // vectors fill the box; only "Again" and "Done" are left.
  void Refuse(const std::string& message) {
    Text1->setText(Text1->text() + message + kCrLf);
    Command1->setEnabled(false);
    setMousePointer(0);
    Text1->setFocus();
    Text1->setSelStart(static_cast<int>(Text1->text().size()));
  }

  // Every way out before the report goes through Refuse, which leaves pass_.sessionText alone. The
  // order matters: the matrix must be read without a problem before it is tested, and the result
  // must be free of a failure and of an internal error before it is reported.
  void Test() {
    setMousePointer(11);
    const RestrictionMatrixReading h = ReadRestrictionMatrix(Text2->text(), n());
    // An empty string means that H can be used.
    if (const std::string problem = RestrictionReadingProblem(h, n(), pass_.rank); !problem.empty())
      return Refuse(problem);
    const RestrictionTestResult result = RestrictionTest(pass_.sums, pass_.c, pass_.rank, h.H);
    if (result.failure != RestrictionFailure::None) {
      std::string message = RestrictionFailureMessage(result.failure);
      // The failure may rest on a trouble with the series themselves; its message is then added to
      // the first.
      if (result.issue.failure != NonparametricFailure::None)
        message += " " + NonparametricIssueMessage(result.issue, pass_.series.names);
      return Refuse(message);
    }
    if (!result.internalError.empty()) return Refuse(result.internalError);
    Text2->setVisible(false);
    Label1->setVisible(false);
    const std::string report = RestrictionReportText(result, h.H);
    Text1->setText(report);
    // The box now shows this report alone, while the session text grows: after one "Again" and a
    // second test it holds both reports in order.
    pass_.sessionText += kCrLf + report;
    // With the edit box and its label hidden, the text takes up 95% of the room above the buttons.
    // From the positions set above: 0.95 * (5880 - 480) = 5130 instead of 3195.
    Text1->move(Text1->left(), Text1->top(), Text1->width(), 0.95 * (Command1->top() - Text1->top()));
    Command1->setVisible(false);
    setMousePointer(0);
    Command3->setFocus();
  }

  NplinkPass pass_;
  Control *Label0, *Text1, *Label1, *Text2, *Command1, *Command2, *Command3;
  KeptOnLeaving kept_{*this};
};

}  // namespace

void ShowNplinkRestrictions(const NplinkPass& pass) {
  // Captured by value, since the caller may be an NPLINK3 that this very call replaces.
  ShowMainForm("NPLINK3", [pass] { return std::make_unique<Nplink3>(pass); });
}

}  // namespace tav
