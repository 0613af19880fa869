#pragma once
// Scaling of the message and input boxes in full-size mode: one factor for
// both directions and for fonts, always applied to the layout recorded last,
// so scaling twice does not compound and restoring gives the layout back.
#include "platform/ui.h"

namespace tav {

// mode > 0 records the dialog's layout, 0 scales it by the screen scale
// factor, < 0 restores the recorded layout; the dialog is then centred.
void ScaleDialog(ui::Form& form, int mode);
void CentreOnFrame(ui::Form& form);
// The factor last computed by ScaleDialog.
double DialogFactor();

}  // namespace tav
