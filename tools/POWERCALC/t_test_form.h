#pragma once
// The one form of POWERCALC, t_test: m and n, the plot of the t statistic's
// densities under m = 0 and under m with the 5 percent critical values,
// and the legends.
#include <memory>

#include "num/demos/t_power_density.h"
#include "platform/ui.h"

namespace tav {

std::unique_ptr<ui::Form> MakeTTestForm();

// Draws the curve table into the picture box: the null density in dark
// blue, the density under m in dark red over it, the markers as black
// vertical lines over the box's height, the box, and the labels of the
// interval's ends centred under its corners. The common maximum lies 5
// percent of the box's height below its top, 0 on its bottom edge.
void PlotCurveTable(ui::Control& picture, const TCurveTable& table, const std::string& leftLabel,
                    const std::string& rightLabel);

}  // namespace tav
