#pragma once
// SHAPETST's forms, shown one at a time by name, each made for the one
// session value the chain shares:
//   ICMStart  the description of the test; reads the data set and the model
//   ICMInstr  the list of instruments: remove one, add one, accept
//   ICMtest1  the minimum lags (time series), c and the weight function
//   ICMTOPT   exact or Monte Carlo integrals, the exact one's time limit
//   ICMtest2  the test with exact integrals
//   ICMtest3  the test with Monte Carlo integrals in batches of m
#include "icm/shapetst/shapetst_session.h"

namespace tav {

void RegisterShapetstForms();

void ShowShapetstInstruments(const ShapetstShared& session);
void ShowShapetstChoices(const ShapetstShared& session);
void ShowShapetstOptions(const ShapetstShared& session);
void ShowShapetstExactTest(const ShapetstShared& session);
void ShowShapetstMonteCarloTest(const ShapetstShared& session);

// The layout every form of the program shares: the frame's width in twips,
// the title label, the running text box and the row of buttons.
inline constexpr double kShapetstWidth = 9480;
inline constexpr double kShapetstHeight = 6510;
void AddShapetstTitle(ui::Form& form, ui::Control*& label, const std::string& caption);

}  // namespace tav
