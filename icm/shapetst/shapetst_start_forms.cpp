// ICMStart and ICMInstr: the description of the test, the reading of the
// data set and of the estimation's hand-over files, and the list of
// instruments, edited in the program's own file.
#include <memory>
#include <utility>

#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/read_failure.h"
#include "common/session.h"
#include "files/estimation_handover.h"
#include "files/fit_series_files.h"
#include "files/icm_test_files.h"
#include "files/observation_flags_file.h"
#include "files/write_failure.h"
#include "icm/shapetst/shapetst_forms.h"
#include "num/icm/icm_sample.h"
#include "text/core/numtext.h"
#include "text/core/output_text.h"
#include "text/core/text_lines.h"
#include "text/icm/shapetst_text.h"

namespace tav {

using ui::Control;
using ui::Kind;

// Sets the caller's pointer through the reference, so each form can pass its own Label0 member and
// go on using it.
void AddShapetstTitle(ui::Form& form, Control*& label, const std::string& caption) {
  label = &form.add(Kind::Label, "Label0", 0, 0, kShapetstWidth, 375);
  label->setCaption(caption);
}

namespace {

const std::string kShapetstModuleTitle = "Tavolin module SHAPETST";

// Callers dereference the header straight after this call, so they rely on EndModule not
// returning.
void EndOnDataSetHeader() {
  ShowMessage("Error encountered while reading file TAVOLIN.DAT/INPUT1.RAN", 0, kShapetstModuleTitle);
  EndModule();
}

// The variable file of the data folder over the data set's N observations;
// the program cannot go on without it.
SeriesSet NeededSeries(const char* name, int observations) {
  auto r = ReadVariableFile(ShapetstDataFile(name), observations);
  // The dereference below relies on EndOnReadFailure not returning.
  if (!r) EndOnReadFailure(r.failure());
  return std::move(*r);
}

// Works in two steps. Loading reads only the header, because the description depends on the type
// of data, and starts the session text. The button then reads the data and the files of the last
// estimation, fills the shared session and opens the instrument list. Problems the user can
// resolve by estimating again leave the form open with only Cancel enabled; unreadable files end
// the module.
class IcmStart : public ui::Form {
 public:
  explicit IcmStart(ShapetstShared session) : Form("ICMStart"), session_(std::move(session)) {
    move(0, 0, kShapetstWidth, kShapetstHeight);
    setFontBold(true);
    AddShapetstTitle(*this, Label0, " Vanter's ICM test");
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9240, 5280);
    Text1->setMultiLine(true);
    Text1->setScrollBars(2);
    Text1->setLocked(true);
    Command2 = &add(Kind::CommandButton, "Command2", 120, 5880, 1815, 495);
    Command2->setCaption("Cancel");
    Command1 = &add(Kind::CommandButton, "Command1", 7545, 5880, 1815, 495);
    Command1->setCaption("Start ICM test");
    Command1->onClick = [this] { Command1_Click(); };
    Command2->onClick = [this] { ExitShapetstToPostfit(*session_); };
    onLoad = [this] { Form_Load(); };
    onActivate = [this] {
      if (FirstActivation()) StyleTitleLabel(*this, *Label0);
    };
  }

 private:
  void Form_Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    const auto header = ReadDataSetHeader(CurrentValuesFile());
    if (!header) EndOnDataSetHeader();
    session_->header = *header;
    // Assigns rather than appends: the description opens a new session text, and saving it
    // replaces whatever TMP.TMP held before.
    session_->text = ShapetstDescription(session_->timeSeries(), 70);
    if (!SaveShapetstText(*session_))
      ShowMessage("TAVOLIN.DAT/TMP.TMP could not be written" +
                      WriteFailureSuffix(ShapetstDataFile(kIcmSessionTextFile)) +
                      ". The session text stays in the windows.",
                  0, kShapetstProgram);
    Text1->setText(session_->text);
  }

  void Command1_Click() {
    // Both buttons are off while the files are read, so a second click cannot start the work
    // again. Command2 is switched on again only where the form stays open; Command1 stays off.
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    const std::string caption = Label0->caption();
    Label0->setCaption(caption + ": Wait for storing data ....");
    // Repaints at once, since the reading below keeps the form busy and the waiting caption might
    // otherwise not appear in time.
    refresh();
    setMousePointer(11);
    ShapetstSession& s = *session_;
    // The header is read again, so that it describes the same file contents as the matrix and
    // names read next.
    const auto header = ReadDataSetHeader(CurrentValuesFile());
    if (!header) EndOnDataSetHeader();
    s.header = *header;
    const auto data = ReadDataMatrix(CurrentValuesFile());
    // The names are read only once the matrix has been read. Otherwise its failure is carried over
    // into names, so that both results exist and a single test covers the two files.
    const auto names =
        data ? ReadVariableNames(CurrentNamesFile(), s.header.k) : ReadResult<std::vector<std::string>>(data.failure());
    if (!data || !names) {
      setMousePointer(0);
      ShowMessage("Error encountered while reading files TAVOLIN.DAT/INPUT1.RAN and TAVOLIN.DAT/INPUT2.RAN", 0,
                  kShapetstModuleTitle);
      EndModule();
    }
    s.data = *data;
    s.variableNames = *names;
    setMousePointer(0);
    Label0->setCaption(caption);
    // Must come before ReadModel, which ends the module when a file cannot be read. Checking first
    // lets the user see which file is missing and return by Cancel.
    if (const std::string missing = MissingHandOverFile(); !missing.empty()) {
      // No estimation on the current data set left its files.
      Text1->setText(Text1->text() + kCrLf + "ICM test cannot be conducted: the file TAVOLIN.DAT/" + missing +
                     " of the last estimation is missing. Estimate the model first." + kCrLf);
      Text1->setSelStart(static_cast<int>(Text1->text().size()));  // the reason in view, below the description
      Command2->setEnabled(true);
      Command2->setFocus();
      return;
    }
    ReadModel();
    if (s.effect.status != NumericStatus::Success) {
      Label0->setCaption(" Attempt to invert a singular matrix (A)!");
      Command2->setEnabled(true);
      Command2->setFocus();
      // Makes Cancel leave without appending anything to the main output, as no test has been
      // computed.
      s.resultsReady = false;
      return;
    }
    ShowShapetstInstruments(session_);
  }

  // The first of the estimation's files that the test needs and cannot find.
  static std::string MissingHandOverFile() {
    for (const char* name : {kObservationFlagsFile, kResidualFile, kDerivativeFile, kZFile, kYFile})
      if (FileExists(ShapetstDataFile(name).string()) == 0) return name;
    return {};
  }

  // The estimation sample, its residuals and derivatives, the matrices of
  // the estimation effect, and the instrument list begun from Z.TMP.
  void ReadModel() {
    ShapetstSession& s = *session_;
    auto flags = ReadObservationFlagsFile(ShapetstDataFile(kObservationFlagsFile));
    if (!flags) EndOnReadFailure(flags.failure());
    s.flags = flags->flags;
    // One flag stands for one observation of the data set. Each file below is read for this same
    // n, so row t means the same observation in all of them.
    const int n = static_cast<int>(s.flags.size());
    const SeriesSet u = NeededSeries(kResidualFile, n);
    // A least-squares model's derivatives are its regressors.
    const auto route = ReadModelRoute(ShapetstDataFile(kRouteFileName));
    // When the route cannot be read the keyword is empty, and the model is treated as one that is
    // not least squares, with its derivatives taken from the derivative file. Upper case makes the
    // comparison independent of how the keyword was written.
    const std::string keyword = route ? UpperCase(*route) : std::string();
    const bool leastSquares = keyword == "OLS" || keyword == "LINFIT";
    const SeriesSet dg = NeededSeries(leastSquares ? kXFile : kDerivativeFile, n);
    const SeriesSet y = NeededSeries(kYFile, n);
    s.dependentName = y.names.empty() ? std::string() : y.names[0];
    // The list is begun from Z.TMP only while the session holds no instruments, so a list that
    // already has columns is not overwritten.
    if (s.instruments.names.empty() && s.instruments.values.size() == 0) {
      s.instruments = NeededSeries(kZFile, n);
      if (!WriteVariableFile(ShapetstDataFile(kIcmInstrumentFile), s.instruments))
        ShowMessage("TAVOLIN.DAT/ICMZ.TMP could not be written" +
                        WriteFailureSuffix(ShapetstDataFile(kIcmInstrumentFile)) +
                        ". The list of instruments is kept in memory.",
                    0, kShapetstProgram);
    }
    // The matrix with n rows and no columns leaves the instruments out of this call. The user can
    // still change them, so BoundShapetstInstruments picks their sample rows later, when the list
    // is accepted.
    const IcmSampleResult sample = SelectIcmSample(s.flags, u.values, Eigen::MatrixXd(n, 0), dg.values,
                                                   IcmSampleRule::EstimationFlag, IcmStandardisation::WholeSample);
    if (sample.fault != IcmSampleFault::None) {
      const char* why = sample.fault == IcmSampleFault::TooLarge
                            ? "The estimation sample or the model is too large for the ICM test (at most 32767)."
                            : "The residuals or derivatives of the last estimation are not complete numbers.";
      ShowMessage(why, 16, "Fatal error");
      EndModule();
    }
    if (sample.sample.n() < 2) {
      ShowMessage("The estimation sample is too small for the ICM test.", 16, "Fatal error");
      EndModule();
    }
    // The length of this vector is the number of sample rows that BoundShapetstInstruments later
    // expects to find among the flags.
    s.residuals = sample.sample.residual;
    s.derivatives = sample.sample.derivative;
    // A failure is not reported here: Command1_Click looks at effect.status and keeps the form
    // open when the matrix cannot be inverted.
    s.effect = IcmEstimationEffectMatrices(s.residuals, s.derivatives);
  }

  ShapetstShared session_;
  Control *Label0, *Text1, *Command1, *Command2;
};

// Command1 serves three actions, and its caption says which: accept the list, remove a variable or
// add one. A double click puts the form into the marked state, where only that one edit can be
// confirmed, dropped with Oops, or left by cancelling the test. After each edit the form is shown
// again, so Form_Load rebuilds both lists from the session.
class IcmInstr : public ui::Form {
 public:
  explicit IcmInstr(ShapetstShared session) : Form("ICMInstr"), session_(std::move(session)) {
    move(0, 0, kShapetstWidth, kShapetstHeight);
    setFontBold(true);
    AddShapetstTitle(*this, Label0, " Choice of instruments for the ICM test");
    Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9240, 1800);
    Text1->setMultiLine(true);
    Text1->setScrollBars(2);
    Text1->setLocked(true);
    Label1 = &add(Kind::Label, "Label1", 120, 2340, 4560, 660);
    Label1->setWordWrap(true);
    Label1->setCaption(kRemoveCaption);
    List1 = &add(Kind::ListBox, "List1", 120, 3060, 4560, 2640);
    Label2 = &add(Kind::Label, "Label2", 4800, 2340, 4560, 660);
    Label2->setWordWrap(true);
    Label2->setCaption(kAddCaption);
    List2 = &add(Kind::ListBox, "List2", 4800, 3060, 4560, 2640);
    Command3 = &add(Kind::CommandButton, "Command3", 120, 5880, 1935, 495);
    Command3->setCaption("Cancel ICM test");
    ICMHelp = &add(Kind::CommandButton, "ICMHelp", 2175, 5880, 2175, 495);
    ICMHelp->setCaption("About the ICM test");
    Command2 = &add(Kind::CommandButton, "Command2", 5610, 5880, 1815, 495);
    Command2->setCaption("Oops");
    Command1 = &add(Kind::CommandButton, "Command1", 7545, 5880, 1815, 495);
    Command1->setCaption("Current list OK");
    List1->onDblClick = [this] {
      Mark(*List1, *Label1, "Remove the variable indicated by * from the list of instrumental variables", "Remove");
    };
    List2->onDblClick = [this] {
      Mark(*List2, *Label2, "Add the variable indicated by * to the list of instrumental variables", "Add");
    };
    Command1->onClick = [this] { Command1_Click(); };
    // A mark exists only in the controls and not in the session, so showing the form again is
    // enough to drop it.
    Command2->onClick = [this] { ShowShapetstInstruments(session_); };
    Command3->onClick = [this] { ExitShapetstToPostfit(*session_); };
    ICMHelp->onClick = [this] { OpenShapetstHelp(*this, *ICMHelp); };
    onLoad = [this] { Form_Load(); };
    onActivate = [this] {
      if (FirstActivation()) {
        Label0->setCaption(" Choice of instruments for the ICM test");
        StyleTitleLabel(*this, *Label0);
      }
    };
  }

 private:
  static constexpr const char* kRemoveCaption =
      "Current list of instrumental variables. Double click a variable to mark it, then click Remove to take it out.";
  static constexpr const char* kAddCaption =
      "Double click a variable in the list below to mark it, then click Add to put it in the list of instruments.";

  void Form_Load() {
    ApplyStandardFontToForm(*this);
    for (Control* c : {List1, List2, Text1}) ApplyListFont(*c);
    const ShapetstSession& s = *session_;
    Text1->setText(s.text);
    // The dependent variable is left out of the visible list, so it cannot be marked and removed,
    // though it may still be among the session's instruments.
    const std::vector<std::string> listed = ShapetstListedInstruments(s);
    List1->setItems(listed);
    if (s.timeSeries())
      Label1->setCaption(
          "Current list of unlagged instrumental variables, EXCLUSIVE the dependent variable. Double click a "
          "variable to mark it, then click Remove.");
    std::vector<std::string> candidates;
    for (const std::string& name : s.variableNames) {
      // The dependent variable is never offered for adding, whether or not the list holds it.
      if (name == s.dependentName) continue;
      bool inList = false;
      for (const std::string& l : s.instruments.names) inList = inList || l == name;
      if (!inList) candidates.push_back(name);
    }
    List2->setItems(candidates);
    Label2->setVisible(!candidates.empty());
    List2->setVisible(!candidates.empty());
    // For a time series the lagged dependent variable is always an instrument.
    Command1->setEnabled(!listed.empty() || s.timeSeries());
    Command2->setVisible(false);
  }

  // Switches the form to the marked state. Disabling both lists keeps it to one mark at a time,
  // which MarkedName relies on, and the action text becomes the caption that Command1_Click reads.
  void Mark(Control& list, Control& label, const std::string& caption, const std::string& action) {
    const int i = list.listIndex();
    // A negative index means that the double click hit no item, so nothing changes.
    if (i < 0) return;
    list.setList(i, "* " + list.list(i));
    label.setCaption(caption);
    Command1->setCaption(action);
    // Needed when the list was empty and Form_Load had disabled the button; without this the first
    // variable could not be added.
    Command1->setEnabled(true);
    List1->setEnabled(false);
    List2->setEnabled(false);
    Command2->setVisible(true);
  }

  // Finds the variable by the "* " that Mark put in front: "* X1" gives "X1". The result is empty
  // when no item is marked, and the edit then leaves the set as it was.
  static std::string MarkedName(const Control& list) {
    for (int i = 0; i < list.listCount(); ++i) {
      const std::string item = list.list(i);
      if (item.rfind("* ", 0) == 0) return std::string(TrimBlanks(item.substr(2)));
    }
    return {};
  }

  void Command1_Click() {
    ShapetstSession& s = *session_;
    const std::string action = Command1->caption();
    if (action == "Current list OK") {
      // On failure the message has already been shown and the form stays, so the user can remove
      // the instrument concerned.
      if (!BoundShapetstInstruments(s)) return;
      ShowShapetstChoices(session_);
      return;
    }
    // The edit is made on a copy. The session keeps its old list until the size has been checked
    // and the file written or its failure reported.
    SeriesSet edited = s.instruments;
    if (action == "Remove") edited = WithoutInstrument(s.instruments, MarkedName(*List1));
    if (action == "Add") edited = WithInstrument(s.instruments, s.variableNames, s.data, MarkedName(*List2));
    // A list of exactly 32767 names still passes; one more is refused and the session's list stays
    // unchanged.
    if (edited.names.size() > 32767) {
      ShowMessage("The list holds as many instruments as the ICM test takes.", 0, kShapetstProgram);
      return;
    }
    if (!WriteVariableFile(ShapetstDataFile(kIcmInstrumentFile), edited))
      ShowMessage("TAVOLIN.DAT/ICMZ.TMP could not be written" +
                      WriteFailureSuffix(ShapetstDataFile(kIcmInstrumentFile)) +
                      ". The list of instruments is kept in memory.",
                  0, kShapetstProgram);
    // The bounded values in the session may now belong to the former list. They need no clearing,
    // because BoundShapetstInstruments compares the names before it reuses them.
    s.instruments = std::move(edited);
    ShowShapetstInstruments(session_);
  }

  ShapetstShared session_;
  Control *Label0, *Text1, *Label1, *List1, *Label2, *List2, *Command1, *Command2, *Command3, *ICMHelp;
};

}  // namespace

void ShowShapetstInstruments(const ShapetstShared& session) {
  ShowMainForm("ICMInstr", [session] { return std::make_unique<IcmInstr>(session); });
}

void RegisterShapetstForms() {
  // Each start form gets a new, empty session. The later forms receive the same pointer from the
  // form before them, which is how answers travel along the chain.
  ui::RegisterForm("ICMStart", [] { return std::make_unique<IcmStart>(std::make_shared<ShapetstSession>()); });
}

}  // namespace tav
