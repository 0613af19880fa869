#pragma once
// The forms after the choice of the nonstructural analysis: VARIR2 (the
// innovation responses with their standard errors), VARDECOMP (the
// forecast error variance decomposition) and VIRPlot2 (the response plots).
// Each takes the chain's value from the form before it and passes it on.
#include <functional>
#include <string>

#include "forms/plot_window.h"
#include "timeseries/var/var_road.h"

namespace tav {

inline constexpr const char* kVarResponseForm = "VARIR2";
inline constexpr const char* kVarDecompositionForm = "VARDECOMP";
inline constexpr const char* kVarResponsePlotForm = "VIRPlot2";

struct VarResponseChain {
  VarModel model;
  // VARIR2's Back: the form the responses were asked for from.
  std::function<void(const VarModel&)> back;
  // VIRPlot2's Done; empty: a new selection of the variables.
  std::function<void()> done;
  // Where VIRPlot2 notes a saved picture; empty: in the output text at once.
  PictureNote notePicture;
  // What VIRPlot2 keeps when the frame is closed on it: the host's write of
  // the text it carries. Empty: the plots' own notes went out at once.
  std::function<void()> keepOnLeaving;
};

void ShowVarResponses(const VarResponseChain& chain);
void ShowVarDecomposition(const VarResponseChain& chain);
void ShowVarResponsePlots(const VarResponseChain& chain);

}  // namespace tav
