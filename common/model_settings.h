#pragma once
// How a regression program runs the shared model forms (dependent variable,
// X variables, lags, constant terms, time polynomials, model summary): the
// form that follows each step, the hook that starts the program's own work,
// and the captions and limits its start routine sets; and the traits by
// which the forms adapt to the program. Forms never compare program names.
#include <functional>
#include <string>

#include "platform/ui.h"

namespace tav {

// The form that follows a step: a fixed name, or a rule that picks it when
// the step ends (the data type and the level switches are not known yet
// when the program's start routine runs).
struct NextForm {
  NextForm() = default;
  NextForm(std::string formName) : name(std::move(formName)) {}                 // NOLINT: a name is a fixed choice
  NextForm(const char* formName) : name(formName) {}                            // NOLINT
  NextForm(std::function<std::string()> chooser) : rule(std::move(chooser)) {}  // NOLINT

  std::string Resolve() const { return rule ? rule() : name; }

  std::string name;
  std::function<std::string()> rule;
};

// After the X form: the lag form for time-series data when the level switch
// given is 1 (0: for every time series), else the constant terms form.
NextForm LagsForTimeSeries(int levelSwitch = 0);
// After the constant terms form: the time polynomial form for time-series
// data when the level switch is 1, else the model summary.
NextForm TimePolynomialsForTimeSeries(int levelSwitch);

struct ModelSettings {
  NextForm FormAfterY = "SelvarYInfo";
  NextForm FormAfterX = "SelectConstants";
  NextForm FormAfterLags = "SelectConstants";
  NextForm FormAfterConstants = "ModelForY1";
  NextForm FormAfterPolynomials;     // empty: ModelForY1
  NextForm FormAfterModelSummary;    // empty: ContinueAfterModelSummary runs
  NextForm FormAfterModelVariables;  // after SelModVar, the model-variables summary
  // Starts the program's own work after the model summary, given the
  // summary's text box.
  std::function<void(ui::Control& modelText)> ContinueAfterModelSummary;

  std::string YFormCaption;  // title of the Y form; empty keeps the default
  int RefuseYAsX = 1;        // 1: a dependent variable cannot be an X variable
  int InstrumentsMode = 0;   // 1: the X list takes the instruments too
  int MinXCount = 0;         // 0 or less: no limit
  int MaxXCount = 0;

  // The display switches of the least-squares program, set on the model
  // summary and read by its result text.
  int FloatingPointDisplay = 0;
  int NoVarianceMatrices = 0;
};

// The running program's model settings.
ModelSettings& ModelSet();

// How the shared model forms adapt to a program of the suite.
struct ModelTraits {
  // The maximum likelihood program: the first selected variable is the
  // dependent one without asking, every variable starts as a model variable,
  // the forms speak of "model variables" (Z(1), Z(2), ...) and show no
  // dependent variable, and the first variable's lags are skipped.
  bool likelihoodModel = false;
  // The constant terms form adds the intercept when it opens.
  bool interceptByDefault = true;
  // The intercept cannot be removed (the nonlinear programs' models always hold it).
  bool interceptAlways = false;
  // The model summary offers the display switches above the novice level.
  bool displaySwitches = false;
  // The name of the model file when it is not the program's name and
  // "MOD.TMP" (the least-squares program writes its model as a nonlinear one).
  std::string modelFileName;
};

const ModelTraits& CurrentModelTraits();
void SetCurrentModelTraits(const ModelTraits& traits);

}  // namespace tav
