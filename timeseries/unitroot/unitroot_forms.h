#pragma once
// PERSTEST's forms: after the shared selection of one series, a main menu of
// test families, one menu a family, and the form of the chosen test. Each
// family is one registration (UnitRootFamilies): its button on the main
// menu, its menu's rows, and what a row's button opens. The families whose
// tests take one lag or truncation parameter open the shared parameter form
// with a ParameterTest.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tav {

// What the program's forms pass along: the chosen series and what this run
// has done so far.
struct UnitRootInputs {
  std::string seriesName;
  std::vector<double> y;       // the chosen observations, in order
  bool outputWritten = false;  // a result of this run is in OUTPUT.TXT
};

// One row of a family menu: a test's button and its hypotheses.
struct UnitRootMenuRow {
  std::string button;
  std::string nullHypothesis;
  std::string alternative;
};

struct UnitRootFamily {
  std::string button;             // on the main menu: "ADF"
  std::string description;        // beside it
  bool stationarityNull = false;  // in the frame of the tests of the stationarity hypothesis
  bool researchOnly = false;      // disabled unless the research level's switch is on
  std::string menuForm;           // "UnitRMenuADF"
  std::string menuTitle;          // " Augmented Dickey-Fuller (ADF) unit root tests"
  std::string referencesCaption;  // "References"
  std::vector<std::string> references;
  bool zeroMeanNote = false;  // a row marked (*): the remark under the table
  bool testTypeHead = true;   // the "Test type:" head over the buttons
  std::vector<UnitRootMenuRow> rows;
  // A row's button: test is the row's number, from 1.
  std::function<void(const UnitRootInputs&, int test)> open;
};

// The families in the order of the main menu's buttons, unit root null
// first.
const std::vector<UnitRootFamily>& UnitRootFamilies();

// What one run of a parameter test gives back. A run that was abandoned has
// an abort reason; its text then is what was written before it.
struct UnitRootRun {
  std::string text;     // the results, lines ended by CR LF
  std::string abort;    // empty: completed
  std::string warning;  // empty: none
  // The statistic and parameter a p-value simulation starts from.
  std::optional<double> statistic;
  int parameter = 0;
};

struct ParameterTest {
  std::string title;           // the form's title label
  char letter = 'm';           // the parameter's name: 'p' for a lag order
  bool takesParameter = true;  // false: the form asks for none
  std::string description;     // shown when the form opens, lines ended by CR LF
  // The largest parameter the test's formulas serve for n observations;
  // a larger choice is refused before the test runs. Below 0: none serves.
  std::function<int(int n)> largestParameter;
  std::function<UnitRootRun(const std::vector<double>& y, const std::string& seriesName, int parameter)> run;
  // After a completed run, Done: empty goes back to the main menu.
  std::function<void(const UnitRootInputs&, const UnitRootRun&)> done;
};

void ShowUnitRootMenu(const UnitRootInputs& in);
void ShowUnitRootParameterForm(const UnitRootInputs& in, const ParameterTest& test);

// Appends a form's text to OUTPUT.TXT after the session header. True when it
// was; a failure is said to the user (SayUnappendedText).
bool AppendUnitRootText(const std::string& text);

void RegisterPerstestForms();
void StartPerstest();
void StartPerstestSession();

}  // namespace tav
