#include "common/plot_picture.h"

#include "common/dataset_files.h"
#include "common/folders.h"
#include "files/file_replace.h"
#include "platform/app.h"
#include "platform/files.h"

namespace tav {

ScaledPicture::ScaledPicture(ui::Control& box, double scaleWidth, double scaleHeight)
    : box_(box), sw_(scaleWidth), sh_(scaleHeight) {}

double ScaledPicture::TwipsX(double x) const { return x / sw_ * box_.width(); }
double ScaledPicture::TwipsY(double y) const { return y / sh_ * box_.height(); }
double ScaledPicture::UnitsX(double twips) const { return twips / box_.width() * sw_; }
double ScaledPicture::UnitsY(double twips) const { return twips / box_.height() * sh_; }

void ScaledPicture::line(double x1, double y1, double x2, double y2, ui::Color c, int width) const {
  box_.drawLine(TwipsX(x1), TwipsY(y1), TwipsX(x2), TwipsY(y2), c, width);
}

void ScaledPicture::rectangle(double x1, double y1, double x2, double y2, ui::Color c) const {
  line(x1, y1, x2, y1, c);
  line(x2, y1, x2, y2, c);
  line(x2, y2, x1, y2, c);
  line(x1, y2, x1, y1, c);
}

void ScaledPicture::fillRectangle(double x1, double y1, double x2, double y2, ui::Color c) const {
  box_.fillPolygon(
      {{TwipsX(x1), TwipsY(y1)}, {TwipsX(x2), TwipsY(y1)}, {TwipsX(x2), TwipsY(y2)}, {TwipsX(x1), TwipsY(y2)}}, c);
}

void ScaledPicture::dot(double x, double y, ui::Color c, int width) const {
  const double half = width * 15.0 / 2.0;
  const double px = TwipsX(x), py = TwipsY(y);
  box_.fillPolygon({{px - half, py - half}, {px + half, py - half}, {px + half, py + half}, {px - half, py + half}}, c);
}

void ScaledPicture::print(double x, double y, const std::string& text, ui::Color c) {
  box_.drawText(TwipsX(x), TwipsY(y), text, c);
  currentX = 0.0;
  currentY = y + textHeight(text);
}

double ScaledPicture::textWidth(const std::string& text) const { return UnitsX(box_.textWidth(text)); }
double ScaledPicture::textHeight(const std::string& text) const { return UnitsY(box_.textHeight(text)); }

double ScaledPicture::edgeRoom() const {
  const int clear = ui::ToPixels(box_.width()) - (box_.borderStyle() == 1 ? 2 : 1);
  return UnitsX(box_.width() - ui::ToTwips(clear));
}

std::optional<std::string> NextPictureName(const std::string& prefix) {
  for (int k = 1; k <= 32767; ++k) {
    std::string digits = "00000" + std::to_string(k);
    digits = digits.substr(digits.size() - 5);
    std::string name = std::string(kDataFolderName) + "\\";
    name += prefix;
    name += digits;
    name += ".BMP";
    if (FileExists(PicturePath(name)) == 0) return name;
  }
  return std::nullopt;
}

std::string PicturePath(const std::string& shownName) {
  const size_t slash = shownName.find('\\');
  if (slash == std::string::npos) return ui::ResolveCase(shownName);
  return ui::ResolveCase(ui::JoinPath(ui::ResolveCase(shownName.substr(0, slash)), shownName.substr(slash + 1)));
}

bool SavePictureFile(const ui::Control& box, const std::string& path) {
  // Written beside and renamed into place: a disk that fills up leaves no
  // half picture for the output text to name.
  const std::string bytes = box.encodedImage("BMP");
  return !bytes.empty() && ReplaceFileContents(path, bytes);
}

bool SavePicture(const ui::Control& box, const std::string& shownName) {
  return SavePictureFile(box, PicturePath(shownName));
}

}  // namespace tav
