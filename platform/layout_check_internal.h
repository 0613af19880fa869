#pragma once
// The layout check's model of where a control paints its text; the
// platform's tests hold it against the pixels the style really paints.
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QRegion>

#include <optional>

#include "platform/ui.h"

namespace tav::ui {

struct TextPlacement {
  QString text;   // as shown, without the "&" of a mnemonic
  QRect ink;      // where its glyphs fall within each line's advance, in the control's pixels
  QRect glyphs;   // every pixel a glyph touches, side bearings included
  QRegion lines;  // the ink line by line
  QRect room;     // where the ink may fall without being cut off
};

// Nothing for the kinds whose text scrolls or lists (lists, text boxes of
// many lines, combo boxes) and for hidden password text.
std::optional<TextPlacement> PlaceText(const Control& c);

}  // namespace tav::ui
