#pragma once
// Drawing a plot on a picture box in the units of the plot (x from 0 at the
// left to the scale width, y from 0 at the top to the scale height), with a
// current position that printing moves to the start of the next line; and
// the numbered picture files the plot windows save in the data folder.
#include <optional>
#include <string>

#include "platform/ui.h"

namespace tav {

class ScaledPicture {
 public:
  ScaledPicture(ui::Control& box, double scaleWidth, double scaleHeight);

  ui::Control& box() const { return box_; }
  void clear() const { box_.cls(); }
  void line(double x1, double y1, double x2, double y2, ui::Color c, int width = 1) const;
  void rectangle(double x1, double y1, double x2, double y2, ui::Color c) const;
  void fillRectangle(double x1, double y1, double x2, double y2, ui::Color c) const;
  // A point drawn width pixels wide.
  void dot(double x, double y, ui::Color c, int width) const;
  // Prints at (x, y) (its top left corner); afterwards the current position
  // is at the start of the next line.
  void print(double x, double y, const std::string& text, ui::Color c);
  double textWidth(const std::string& text) const;
  double textHeight(const std::string& text) const;
  // The room at the right edge that a text must keep clear of to be seen
  // whole: what the box's width in twips has beyond its whole pixels, the
  // border line over the last pixel, and one pixel between it and the text.
  double edgeRoom() const;
  // Plot units from twips of the box, and back.
  double UnitsX(double twips) const;
  double UnitsY(double twips) const;

  double currentX = 0.0;
  double currentY = 0.0;

 private:
  double TwipsX(double x) const;
  double TwipsY(double y) const;
  ui::Control& box_;
  double sw_, sh_;
};

inline constexpr ui::Color kBlack = ui::Rgb(0, 0, 0);
inline constexpr ui::Color kDarkRed = ui::Rgb(128, 0, 0);

// The first name of the data folder's numbered pictures of a kind that no
// file takes: "TAVOLIN.DAT\" + prefix + five digits + ".BMP", counted from 1.
// nullopt when all 32767 numbers are taken.
std::optional<std::string> NextPictureName(const std::string& prefix);
// The path on disk of such a name (relative to the start-up folder).
std::string PicturePath(const std::string& shownName);
// Saves the box's picture under the name as a bitmap; false on failure.
bool SavePicture(const ui::Control& box, const std::string& shownName);
// The same at a path on the disk.
bool SavePictureFile(const ui::Control& box, const std::string& path);

}  // namespace tav
