// MEDICM2, the start form: the candidate instruments, the scale d of the
// arctangent and the preparation of the work files; MEDICM1, the reference
// of the test beside it; and the program's form registry and way back.
//
// The candidates are the columns of Z.TMP that are variables of the data set
// (so no constant and, for a time series, no lagged column), compared as
// whole names, each listed once and never the dependent variable. The kept
// instruments go to ZMED.TMP only: Z.TMP stays as the estimation program
// wrote it for every later reader.
#include <cmath>
#include <ctime>
#include <memory>

#include "common/browser.h"
#include "common/dataset_files.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/module_start.h"
#include "common/read_failure.h"
#include "common/session.h"
#include "files/estimation_handover.h"
#include "files/handover_lines.h"
#include "files/observation_flags_file.h"
#include "files/quantile_icm_files.h"
#include "files/quantile_options_file.h"
#include "files/variable_file.h"
#include "files/write_failure.h"
#include "forms/simplex_options.h"
#include "icm/SHAPEMED/shapemed_forms.h"
#include "num/icm/quantile_icm.h"
#include "platform/ui.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"
#include "text/core/text_lines.h"

namespace tav {

// Lets the user pick the instruments of the ICM test and turns the estimation's hand-over files
// into work files for the later forms. Loading MEDICM2 reads the data set header, the quantile and
// the columns of Z.TMP and fills the list. The first OK collects the unmarked entries, cuts the
// data to the estimation sample, bounds the instruments and writes four files; the next click
// hands in_ to the bounds form. candidates_ and the list run in step by position, and prepared_
// tells the two clicks apart. A failed preparation changes nothing on the form, so OK can be
// clicked again.
bool ShapemedInputs::median() const { return IcmQuantilePercent(q) == 50; }
std::string ShapemedInputs::modelWord() const { return median() ? "median" : "quantile"; }

void ReturnToPostfit() { StartModule("POSTFIT"); }

// Decides whether the text is a finite number and nothing more; the range is the caller's to test,
// as d and c must be above 0 and m at least 1.
std::optional<double> BoxNumber(const std::string& text) {
  // A blank box is refused here, so the answer does not depend on what ReadNumber makes of a text
  // without digits.
  if (Trimmed(text).empty()) return std::nullopt;
  const NumberReading r = ReadNumber(text);
  // Infinity would pass a caller's test such as "greater than 0", so values that are not finite
  // are turned away before they reach one.
  if (!r.valid || !std::isfinite(r.value)) return std::nullopt;
  return r.value;
}

namespace {

using ui::Control;
using ui::Kind;

// What the paper on the test is about, and its address under
// the suite's home address; only a web address is handed to the browser.
constexpr const char* kShapemedPaper = "ICM_MEDIAN.PDF";

// Holds no data of the test and writes no file, so it can be opened and closed beside MEDICM2
// without touching the selection made there.
class Medicm1 : public ui::Form {
 public:
  Medicm1() : Form(kShapemedReferenceForm) {
    move(0, 0, 6315, 2895);
    setFontBold(true);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 6315, 375);
    Label0->setCaption(" Integrated Conditional Moment (ICM) Test");
    Label1 = &add(Kind::Label, "Label1", 120, 480, 6075, 1560);
    Label1->setBackColor(kWhite);
    Label1->setForeColor(kTextRed);
    Label1->setBorderStyle(1);
    Label1->setWordWrap(true);
    Command1 = &add(Kind::CommandButton, "Command1", 120, 2160, 1455, 495);
    Command1->setCaption("Clear");
    Command2 = &add(Kind::CommandButton, "Command2", 3840, 2160, 2355, 495);
    Command2->setCaption("Download the paper");
    Command1->onClick = [this] { unload(); };
    Command2->onClick = [this] { Download(); };
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      Label1->setCaption(std::string("The paper on the test:") + kCrLf +
                         "Vanter's integrated conditional moment test of quantile regression models, which "
                         "extends the ICM test of the conditional mean to the conditional median and other "
                         "quantiles.");
    };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
  }

 private:
  void Download() {
    const std::string address = HomeAddress() + kShapemedPaper;
    if (address.rfind("https://", 0) != 0 && address.rfind("http://", 0) != 0) {
      ShowMessage("The address of the paper, " + address +
                      ", is not a web address. The home address of Tavolin is the first line of the file URLNWT.TXT "
                      "in its main folder.",
                  0, "Oops");
      Label0->setCaption(" Oops!");
      Command2->setEnabled(false);
      return;
    }
    // The two callbacks share out the outcomes. The form closes itself through opened; ended acts
    // when its flag is false, and then marks the title and switches the button off in the same way
    // as the refusal above.
    AroundOpen around;
    around.minimize = true;
    around.opened = [this] { unload(); };
    around.ended = [this](bool shown) {
      if (shown) return;
      Label0->setCaption(" Oops!");
      Command2->setEnabled(false);
    };
    OpenWithBrowser(this, address, std::move(around));
  }

  Control *Label0, *Label1, *Command1, *Command2;
};

// One candidate: its name and its column of Z.TMP.
struct ShapemedCandidate {
  std::string name;
  // Zero-based and counted over all columns of Z.TMP, skipped ones included, so that it indexes
  // the value matrix directly. With columns Y, X1, a constant and X2, where Y is the dependent
  // variable, X2 is the second entry of the list but keeps column 3.
  int column = 0;
};

// Passes through two states. Until the work files are written, the list shows candidates that can
// be marked and OK prepares; afterwards it shows the labels of the transformed instruments and the
// same button continues to the bounds.
class Medicm2 : public ui::Form {
 public:
  Medicm2() : Form(kShapemedStartForm) {
    move(0, 0, 9480, 6480);
    setFontBold(true);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 375);
    Label0->setCaption(" Selection of the instruments for the ICM test of the median model");
    Label1 = &add(Kind::Label, "Label1", 120, 480, 4500, 600);
    Label1->setCaption("List of current instrumental variables:");
    Label1->setWordWrap(true);
    List1 = &add(Kind::ListBox, "List1", 120, 1080, 4500, 4560);
    Label2 = &add(Kind::Label, "Label2", 4800, 480, 4560, 2520);
    Label2->setBackColor(kWhite);
    Label2->setForeColor(kTextRed);
    Label2->setBorderStyle(1);
    Label2->setWordWrap(true);
    Label2->setCaption(
        "Double click the instrumental variables that can be deleted, such that the sigma-field generated by the "
        "remaining instruments is the same as the sigma-field generated by the variables in the above list. For "
        "example, nonrandom variables and variables which also appear in say square form do not contribute to the "
        "sigma-field involved. The deleted variables are indicated by *.");
    Label3 = &add(Kind::Label, "Label3", 4800, 3120, 4560, 2040);
    Label3->setBackColor(kWhite);
    Label3->setForeColor(kTextNavy);
    Label3->setBorderStyle(1);
    Label3->setWordWrap(true);
    Label3->setCaption(
        "The instrumental variables will be standardized by taking them in deviation of their sample means and then "
        "dividing them by their sample standard errors. Next, 'd' times these standardized instruments will be "
        "transformed into bounded random variables, using the arctangens (ATN) transformation. You may change 'd' "
        "now:");
    Label4 = &add(Kind::Label, "Label4", 4800, 5280, 600, 300);
    Label4->setCaption("d =");
    d = &add(Kind::TextBox, "d", 5400, 5235, 1200, 345);
    d->setText("1");
    Command3 = &add(Kind::CommandButton, "Command3", 120, 5820, 1815, 495);
    Command3->setCaption("Cancel ICM test");
    Command4 = &add(Kind::CommandButton, "Command4", 2520, 5820, 2100, 495);
    Command4->setCaption("About the ICM test");
    Command2 = &add(Kind::CommandButton, "Command2", 6240, 5820, 1455, 495);
    Command2->setCaption("Oops");
    Command1 = &add(Kind::CommandButton, "Command1", 7905, 5820, 1455, 495);
    Command1->setCaption("OK");
    Command1->setDefault(true);

    List1->onDblClick = [this] { MarkDeleted(); };
    Command1->onClick = [this] { Command1_Click(); };
    Command2->onClick = [] { ShowMainForm(kShapemedStartForm); };
    Command3->onClick = [] { ReturnToPostfit(); };
    Command4->onClick = [] { ShowSideFormByName(kShapemedReferenceForm); };
    onLoad = [this] { Form_Load(); };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
  }

 private:
  static std::string Title() { return "Tavolin module " + ProgramName(); }

  // The order of the reads matters: the header supplies k for the variable names and n for the
  // rows of Y.TMP and Z.TMP. The quantile read in between goes into in_, which the later forms
  // receive.
  void Form_Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*List1);
    const auto header = ReadDataSetHeader(CurrentValuesFile());
    // The lines below use header without testing it again, so this branch must not fall through:
    // it relies on EndModule not coming back.
    if (!header) {
      ShowMessage("Error encountered while reading file TAVOLIN.DAT/INPUT1.RAN", 0, Title());
      EndModule();
    }
    const auto names = ReadVariableNames(CurrentNamesFile(), header->k);
    if (!names) {
      ShowMessage("Error encountered while reading files TAVOLIN.DAT/INPUT1.RAN and TAVOLIN.DAT/INPUT2.RAN", 0,
                  Title());
      EndModule();
    }
    const auto options = ReadQuantileOptions(DataFolderFile(kQuantileOptionsFileName));
    if (!options) EndOnReadFailure(options.failure());
    in_.q = options->q;
    // The caption set in the constructor is worded for the median, so it is replaced for other
    // quantiles only.
    if (!in_.median())
      Label0->setCaption(" Selection of the instruments for the ICM test of the " + Whole(IcmQuantilePercent(in_.q)) +
                         "% quantile model");
    const auto y = ReadVariableFile(DataFolderFile(kYFile), header->n);
    if (!y) EndOnReadFailure(y.failure());
    const auto z = ReadVariableFile(DataFolderFile(kZFile), header->n);
    if (!z) EndOnReadFailure(z.failure());
    const std::string yName = y->names.empty() ? std::string() : Trimmed(y->names[0]);
    // A column has to pass three tests: it is not the dependent variable, its name occurs in the
    // data set, and the name is not listed yet. Names are trimmed on both sides before they are
    // compared, so padding in one file does not hide a match. Of two columns with the same name
    // the first one wins, and its column number is the one kept.
    for (int j = 0; j < static_cast<int>(z->names.size()); ++j) {
      const std::string name = Trimmed(z->names[static_cast<size_t>(j)]);
      if (name == yName) continue;
      bool inDataSet = false;
      for (const std::string& v : *names) inDataSet = inDataSet || Trimmed(v) == name;
      bool listed = false;
      for (const ShapemedCandidate& c : candidates_) listed = listed || c.name == name;
      if (!inDataSet || listed) continue;
      // Both lists grow in the same step. Command1_Click later takes the entry at position i of
      // List1 for candidates_[i], so sorting the list or adding to one of the two alone would pair
      // names with wrong columns.
      candidates_.push_back({name, j});
      List1->addItem(name);
    }
    if (header->dataType > 0)
      Label1->setCaption(
          "Current list of unlagged instrumental variables, exclusive the dependent variable. Double click the "
          "variable that you want to remove from this list.");
    // With nothing to choose from, OK, "Oops" and the explanations disappear, and "Cancel ICM
    // test" and "About the ICM test" remain. The latter moves to where OK ended: 7905 + 1455 -
    // 2100 puts its left edge at 7260.
    if (candidates_.empty()) {
      Label0->setCaption(" The ICM test requires instrumental variables!");
      for (Control* c : {Command1, Command2, Label2, Label3, Label4, d}) c->setVisible(false);
      Command4->setLeft(Command1->left() + Command1->width() - Command4->width());
    }
  }

  // Deletion is a mark in the text of the entry, "X1" becoming "* X1"; the entry stays in its
  // place so that positions keep matching candidates_. A second double click changes nothing, and
  // no handler takes a mark off again: "Oops" is the way back.
  void MarkDeleted() {
    const int i = List1->listIndex();
    // The index is negative when no entry is selected. Once prepared_ is set the list holds
    // labels, which must not be marked.
    if (i < 0 || prepared_) return;
    const std::string entry = List1->list(i);
    if (entry.rfind("* ", 0) != 0) List1->setList(i, "* " + entry);
  }

  // Serves both states of the button. In the first, a usable d and at least one unmarked
  // instrument are required before any file is read or written.
  void Command1_Click() {
    if (prepared_) return ShowShapemedBounds(in_);
    const std::optional<double> scale = BoxNumber(d->text());
    // A d of zero would turn each product, and so each arctangent, into zero and leave the
    // instruments without any variation. Such a value, like an unreadable one, puts the box back
    // to 1 and waits for the next click.
    if (!scale || !(*scale > 0)) {
      d->setText("1");
      d->setFocus();
      return;
    }
    std::vector<ShapemedCandidate> kept;
    // Position i in the list is position i in candidates_. If X1, X2 and X3 are listed and X2 is
    // marked, kept holds the candidates at 0 and 2 together with their columns of Z.TMP.
    for (int i = 0; i < List1->listCount(); ++i)
      if (List1->list(i).rfind("* ", 0) != 0) kept.push_back(candidates_[static_cast<size_t>(i)]);
    // Since marks cannot be taken off, a list that is marked throughout can never give a valid
    // selection, and the button is switched off for good.
    if (kept.empty()) {
      Command1->setEnabled(false);
      return;
    }
    // The form changes its state only after the files have been written. When Prepare returns
    // false the list and its marks stand, so that a constant instrument can be marked and OK
    // clicked again.
    if (Prepare(*scale, kept)) Prepared(*scale);
  }

  // The work files; false (after a message, nothing written) when the
  // instruments cannot be standardised.
  bool Prepare(double scale, const std::vector<ShapemedCandidate>& kept) {
    // The files are read afresh, because Form_Load keeps no data, only the names and column
    // numbers of the candidates.
    const auto header = ReadDataSetHeader(CurrentValuesFile());
    if (!header) EndOnReadFailure(header.failure());
    const int n = header->n;
    const auto obs = ReadObservationFlagsFile(DataFolderFile(kObservationFlagsFile));
    if (!obs) EndOnReadFailure(obs.failure());
    const auto y = ReadVariableFile(DataFolderFile(kYFile), n);
    if (!y) EndOnReadFailure(y.failure());
    const auto x = ReadVariableFile(DataFolderFile(kXFile), n);
    if (!x) EndOnReadFailure(x.failure());
    const auto z = ReadVariableFile(DataFolderFile(kZFile), n);
    if (!z) EndOnReadFailure(z.failure());
    const auto wald = ReadWaldInputs(DataFolderFile(kWaldFileName));
    if (!wald) EndOnReadFailure(wald.failure());
    // Guards the indexing below: the sample loop reads one flag for each t below n, and the
    // estimates are written as the parameters that belong to the columns of X, so there must be
    // one for each column.
    if (static_cast<int>(obs->flags.size()) != n || wald->estimates.size() != x->values.cols()) {
      ShowMessage(
          "The hand-over files of the estimation disagree in the number of observations or of parameters. "
          "Estimate the model again.",
          0, Title());
      return false;
    }
    // Holds the zero-based rows whose flag c is 1, in their original order. Flags 0, 1, 1, 0, 1
    // give the rows 1, 2 and 4, so N is 3 and row 0 of the work data comes from row 1 of the
    // estimation files.
    std::vector<int> sample;
    for (int t = 0; t < n; ++t)
      if (obs->flags[static_cast<size_t>(t)].c == 1) sample.push_back(t);
    const auto N = static_cast<Eigen::Index>(sample.size());
    QuantileIcmData data;
    data.yName = Trimmed(y->names[0]);
    for (const std::string& name : x->names) data.xNames.push_back(Trimmed(name));
    data.y.resize(N);
    data.X.resize(N, x->values.cols());
    // Column j belongs to kept[j], whatever its place in Z.TMP. The transformed matrix, the labels
    // and the list of constant columns all rely on this order.
    Eigen::MatrixXd raw(N, static_cast<Eigen::Index>(kept.size()));
    for (Eigen::Index i = 0; i < N; ++i) {
      const int t = sample[static_cast<size_t>(i)];
      data.y(i) = y->values(t, 0);
      data.X.row(i) = x->values.row(t);
      for (size_t j = 0; j < kept.size(); ++j) raw(i, static_cast<Eigen::Index>(j)) = z->values(t, kept[j].column);
    }
    // A single observation has no spread, so there would be no standard error to divide by; an
    // empty sample ends here as well.
    if (N < 2) {
      ShowMessage("The estimation sample holds fewer than two observations: the instruments cannot be standardized.", 0,
                  Title());
      return false;
    }
    const IcmInstruments v = BoundedIcmInstruments(raw, scale);
    if (v.status != NumericStatus::Success) {
      std::string which;
      // The numbers in v.constant are columns of raw and therefore positions in kept, not columns
      // of Z.TMP.
      for (int j : v.constant) which += (which.empty() ? "" : ", ") + kept[static_cast<size_t>(j)].name;
      ShowMessage("The instrument" + std::string(v.constant.size() > 1 ? "s " : " ") + which +
                      (v.constant.size() > 1 ? " are" : " is") +
                      " constant over the estimation sample and cannot be standardized (its standard error is "
                      "zero). A constant adds nothing to the conditioning information: mark it deleted "
                      "(double click) and click OK again.",
                  0, Title());
      return false;
    }
    QuantileIcmInstruments instruments;
    // A scale of 1 is left out of the label: X1 becomes "ATN[X1 (standardized)]", and with d = 2
    // "ATN[2*X1 (standardized)]".
    const std::string factor = scale == 1 ? std::string() : Trimmed(NumToText(scale)) + "*";
    for (const ShapemedCandidate& c : kept) instruments.labels.push_back("ATN[" + factor + c.name + " (standardized)]");
    instruments.v = v.v;
    QuantileIcmOptions options;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Seconds since local midnight: 14:05:09 gives 50400 + 300 + 9 = 50709. The seed is stored
    // with the options and MEDICM4 takes it from there, so its runs share one seed until the
    // instruments are prepared again.
    options.seed = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    // The chain stops at the first write that fails, so files later in the order are then not
    // touched. prepared_ stays false in that case, and the next OK writes all four again.
    if (!WriteQuantileIcmData(DataFolderFile(kQuantileIcmDataFile), data) ||
        !WriteQuantileIcmInstruments(DataFolderFile(kQuantileIcmInstrumentFile), instruments) ||
        !WriteQuantileIcmParameters(DataFolderFile(kQuantileIcmParameterFile), wald->estimates) ||
        !WriteQuantileIcmOptions(DataFolderFile(kQuantileIcmOptionsFile), options)) {
      ShowMessage("The work files of the ICM test could not be written to the folder TAVOLIN.DAT" +
                      WriteFailureSuffix(DataFolderPath()) + ".",
                  0, Title());
      return false;
    }
    // Kept back until the files are written, because Prepared shows these labels in place of the
    // candidates.
    labels_ = instruments.labels;
    return true;
  }

  // From here on the positions in List1 no longer correspond to candidates_. Setting prepared_ is
  // what keeps MarkDeleted and the selection loop of Command1_Click away from the new entries.
  void Prepared(double scale) {
    prepared_ = true;
    List1->clear();
    for (const std::string& label : labels_) List1->addItem(label);
    Label1->setCaption("Instrumental variables:");
    Label2->setCaption(
        "The instruments have been standardized by taking them in deviation of their sample means and dividing "
        "them by their sample standard errors. The ATN transformation is the arctangens, which is a bounded "
        "one-to-one mapping and therefore does not affect the sigma-field. Boundedness of the instruments is "
        "necessary for the ICM test.");
    Label3->setCaption(std::string("The instrumental variables are standardized by taking them in deviation of "
                                   "their sample means and then dividing them by their sample standard errors. "
                                   "Next, ") +
                       (scale == 1 ? std::string("these") : Trimmed(NumToText(scale)) + " times these") +
                       " standardized instruments are transformed into bounded random variables, using the "
                       "arctangens (ATN) transformation.");
    // The scale is now part of the written instruments, so d can no longer be edited; a different
    // d needs "Oops" and a new preparation.
    Label4->setVisible(false);
    d->setVisible(false);
    Command1->setCaption("Continue");
    Command1->setFocus();
  }

  // Carries the quantile from Form_Load to the bounds form.
  ShapemedInputs in_;
  std::vector<ShapemedCandidate> candidates_;  // in the order of List1
  std::vector<std::string> labels_;
  // Goes from false to true once and is not reset on this form.
  bool prepared_ = false;
  Control *Label0, *Label1, *List1, *Label2, *Label3, *Label4, *d, *Command1, *Command2, *Command3, *Command4;
};

}  // namespace

// These two forms need no arguments, so a factory under a fixed name is enough to show them from
// anywhere. MEDICM4 needs the quantile and brings its own factory each time it is shown.
void RegisterShapemedForms() {
  ui::RegisterForm(kShapemedReferenceForm, [] { return std::make_unique<Medicm1>(); });
  ui::RegisterForm(kShapemedStartForm, [] { return std::make_unique<Medicm2>(); });
}

}  // namespace tav
