/*
 * Builds and runs a column of clickable labels that acts as a menu. AddOptionLabels must come
 * first, since the other functions look the labels up by name and index and use them without a
 * check. BuildOptionLabels then fills and sizes the column, and the mouse handlers recolour it.
 * Indices 0 and 1 are the header and the separator, so option n of the offered list sits at index
 * n + 2, counting from 0.
 */
#include "forms/option_labels.h"

#include <algorithm>

#include "common/form_display.h"
#include "text/core/numtext.h"

namespace tav {
namespace {

constexpr const char* kLabels = "MenuLabel1";
constexpr double kLabelHeight = 255;
constexpr double kMargin = 30;
constexpr double kCaptionPadding = 60;

}  // namespace

void AddOptionLabels(ui::Form& form, ui::Control& panel, int count, double width, double step,
                     const std::function<void(int)>& run, ui::Color highlight) {
  for (int i = 0; i < count; ++i) {
    ui::Control& l = form.add(ui::Kind::Label, kLabels, 0, step * i, width, kLabelHeight, &panel, i);
    // Each handler keeps its own copy of run and i, but the mouse-move handler holds the form by
    // reference, so the form must outlive its labels.
    l.onClick = [run, i] { run(i); };
    l.onDblClick = [run, i] { run(i); };
    l.onMouseMove = [&form, i, count, highlight](int, int, double, double) {
      HighlightOptionLabel(form, i, count, highlight);
    };
  }
}

void BuildOptionLabels(ui::Form& form, const std::vector<std::string>& offered, int count, ui::Color highlight) {
  std::vector<std::string> captions = {" OPTIONS ", ""};
  for (const std::string& c : offered) captions.push_back(" " + std::string(TrimBlanks(c)) + " ");
  ui::Control& first = *form.find(kLabels, 0);
  double widest = 0;
  for (size_t i = 0; i < captions.size() && i < static_cast<size_t>(count); ++i) {
    ui::Control& l = *form.find(kLabels, static_cast<int>(i));
    // Bold is set before measuring because it changes the text width, and the separator below is
    // measured in the same font.
    l.setFontBold(true);
    widest = std::max(widest, l.textWidth(captions[i]) + kCaptionPadding);
  }
  const std::string dash = "\xE2\x80\x94";  // an em dash
  // Dashes are added until the line is as wide as the widest caption without its padding.
  std::string separator;
  while (first.textWidth(separator + dash) < widest - kCaptionPadding) separator += dash;
  captions[1] = separator;
  int shown = 0;
  for (int i = 0; i < count; ++i) {
    ui::Control& l = *form.find(kLabels, i);
    if (i >= static_cast<int>(captions.size())) {
      l.setVisible(false);
      continue;
    }
    l.setCaption(captions[static_cast<size_t>(i)]);
    l.move(0, kLabelHeight * i, widest, kLabelHeight);
    l.setBackColor(i == 0 ? highlight : kWhite);
    l.setForeColor(i == 0 ? kWhite : ui::Rgb(0, 0, 0));
    l.setVisible(true);
    ++shown;
  }
  // Three offered options, with enough labels, give 5 rows and a panel 5 * 255 + 30 = 1305 high,
  // its lower edge on that of the client area.
  form.find("Picture1")
      ->move(0, ui::FrameClientHeight() - kLabelHeight * shown - kMargin, widest + kMargin,
             kLabelHeight * shown + kMargin);
}

void HighlightOptionLabel(ui::Form& form, int index, int count, ui::Color highlight) {
  if (index < 2) return;
  // Repainting all option labels also clears the one highlighted before.
  for (int j = 2; j < count; ++j) {
    ui::Control& l = *form.find(kLabels, j);
    l.setBackColor(j == index ? highlight : kWhite);
    l.setForeColor(j == index ? kWhite : ui::Rgb(0, 0, 0));
  }
}

std::string ChosenOptionCaption(ui::Form& form, int index, int offeredCount) {
  // With 3 options offered, indices 2 to 4 give a caption and index 5 gives an empty string.
  if (index < 2 || index - 2 >= offeredCount) return {};
  return std::string(TrimBlanks(form.find(kLabels, index)->caption()));
}

}  // namespace tav
