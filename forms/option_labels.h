#pragma once
// The panel of option labels of a what-next form (POSTFIT's menu, VOLFIT's
// GARCH menu): the form keeps its options as captions and shows the ones on
// offer as a column of clickable labels "MenuLabel1" inside its picture box
// "Picture1", under a header and a separator line. One module, so that every
// what-next form looks and answers the mouse alike.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace tav {

// The colour of the header and of the option under the mouse, unless the
// form asks for another.
inline constexpr ui::Color kOptionBlue = ui::Rgb(0, 0, 128);

// Adds the labels MenuLabel1(0 .. count - 1) to the panel: a click or a
// double click on one runs `run` with its index, the mouse over it
// highlights it. The labels are placed afresh whenever the panel is built.
// The highlight colours the header and the option under the mouse.
void AddOptionLabels(ui::Form& form, ui::Control& panel, int count, double width, double step,
                     const std::function<void(int)>& run, ui::Color highlight = kOptionBlue);

// Fills the labels with the header, the separator and the offered captions
// (trimmed of blanks), hides the labels left over and moves the panel to the
// bottom left of the frame's client area. The panel stays hidden: the caller
// shows it.
void BuildOptionLabels(ui::Form& form, const std::vector<std::string>& offered, int count,
                       ui::Color highlight = kOptionBlue);

// Highlights option label `index`; the header and the separator (indices 0
// and 1) are never highlighted.
void HighlightOptionLabel(ui::Form& form, int index, int count, ui::Color highlight = kOptionBlue);

// The caption of option label `index`, trimmed of blanks; empty for the
// header, the separator and a label that holds no option.
std::string ChosenOptionCaption(ui::Form& form, int index, int offeredCount);

}  // namespace tav
