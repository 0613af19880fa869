#include "forms/dialog_scaling.h"

#include <array>
#include <cmath>
#include <vector>

#include "platform/app.h"
#include "text/core/numtext.h"

namespace tav {
namespace {

struct SavedDialogLayout {
  double width = 0, height = 0;
  // One row a control: font size, left, top, height, width.
  std::vector<std::array<double, 5>> table;
};
SavedDialogLayout gLayout;
double gFactor = 1;

// Whole twips, halves to the even neighbour, as the layout is kept.
double Whole(double v) { return std::nearbyint(v); }

}  // namespace

double DialogFactor() { return gFactor; }

void ScaleDialog(ui::Form& form, int mode) {
  const auto& controls = form.controls();
  if (mode > 0) {
    gLayout.width = form.width();
    gLayout.height = form.height();
    gLayout.table.assign(controls.size(), {0, 0, 0, 0, 0});
    for (size_t i = 0; i < controls.size(); ++i) {
      const ui::Control* c = controls[i];
      if (c->kind() == ui::Kind::Timer) continue;  // no font and no size
      gLayout.table[i] = {Whole(c->fontSize()), Whole(c->left()), Whole(c->top()), Whole(c->height()),
                          Whole(c->width())};
    }
  } else {
    gLayout.table.resize(controls.size(), {0, 0, 0, 0, 0});
    const double sw = ui::ScreenWidthTwips() / 9600.0, sh = ui::ScreenHeightTwips() / 7200.0;
    gFactor = MaxOf(1.0, MinOf(MaxOf(sw, 1.0), MaxOf(sh, 1.0)));
    double factor = gFactor;
    if (!(factor < 1.0001 && mode == 0)) {
      if (mode < 0) factor = 1;
      form.setWidth(factor * gLayout.width);
      form.setHeight(factor * gLayout.height);
      for (size_t i = 0; i < controls.size(); ++i) {
        ui::Control* c = controls[i];
        if (c->kind() == ui::Kind::Timer) continue;
        const auto& r = gLayout.table[i];
        if (c->hasFont() && r[0] > 0) c->setFontSize(factor * r[0]);
        c->move(factor * r[1], factor * r[2], factor * r[4], factor * r[3]);
      }
    }
  }
  CentreOnFrame(form);
}

void CentreOnFrame(ui::Form& form) {
  form.setTop((ui::FrameClientHeight() - form.height()) / 2);
  form.setLeft((ui::FrameClientWidth() - form.width()) / 2);
}

}  // namespace tav
