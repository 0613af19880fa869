#include "common/form_display.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "common/folders.h"
#include "common/number_entry.h"
#include "common/session.h"
#include "files/file_replace.h"
#include "files/list_file.h"
#include "platform/app.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"

namespace tav {

DisplayState& Display() {
  static DisplayState d;
  return d;
}

namespace {

ui::Control* FrameTimer() {
  ui::Form* frame = ui::FrameWindow();
  return frame ? frame->find("Timer1") : nullptr;
}

void NoteFittedClientSize() {
  Display().fittedWidth = ui::FrameClientWidth();
  Display().fittedHeight = ui::FrameClientHeight();
}

void ShowSide(const std::string& name, RefocusSlot& slot, const ui::FormFactory& make = {}) {
  // The forms already shown follow a resize not yet handled, so that all
  // are laid out for one client size.
  FitShownFormsToFrame();
  slot.name = name;
  if (ui::Form* old = ui::LoadedForm(name); old && old->isLoaded()) old->unload();
  ui::Form* f = make ? ui::FormByName(name, make) : ui::FormByName(name);
  if (!f) return;
  Display().ActivationCount = 0;
  f->placeBeforeShow([f] {
    if (FrameScaled()) {
      ScaleFormControls(*f, 1);
    } else {
      // At the bottom right, but never beyond the frame's top or left edge:
      // a form larger than the frame keeps its title and first controls in
      // view, and only its blank margin below or right goes out.
      f->setLeft(std::max(0.0, ui::FrameClientWidth() - f->width()));
      f->setTop(std::max(0.0, ui::FrameClientHeight() - f->height()));
    }
    StyleForm(*f);
  });
  f->load();
  f->show();
  slot.top = f->top();
  slot.left = f->left();
}

// A main form, or one shown over it, at the frame's normal client size,
// stretched to the frame where that is larger, in the suite's look.
void FillClientArea(ui::Form& f) {
  f.move(0, 0, S().NormalClientWidth > 0 ? S().NormalClientWidth : ui::FrameClientWidth(),
         S().NormalClientHeight > 0 ? S().NormalClientHeight : ui::FrameClientHeight());
  if (FrameScaled()) ScaleFormControls(f, 0);
  StyleForm(f);
}

void Refocus(RefocusSlot& slot) {
  if (slot.name.empty()) return;
  ui::Form* f = ui::LoadedForm(slot.name);
  if (!f || !f->isLoaded()) return;
  f->setFocus();
  if (f->top() != slot.top || f->left() != slot.left) {
    f->setTop(slot.top);
    f->setLeft(slot.left);
  }
}

}  // namespace

void ShowMainForm(const std::string& name) { ShowMainForm(name, ui::FormFactory{}); }

void ShowMainForm(const std::string& name, const ui::FormFactory& make) {
  DisplayState& d = Display();
  if (ui::Control* t = FrameTimer()) t->setEnabled(false);
  std::vector<ui::Form*> toUnload;
  for (ui::Form* f : ui::LoadedForms())
    if (f != ui::FrameWindow() && toUnload.size() < 101) toUnload.push_back(f);
  for (ui::Form* f : toUnload) f->unload();
  d.FirstSideSlot = {};
  d.SideSlot = {};
  d.CurrentMainForm.clear();
  if (ui::Control* t = FrameTimer()) {
    t->setInterval(2000);
    t->setEnabled(true);
  }
  d.ActivationCount = 0;
  ui::Form* f = make ? ui::FormByName(name, make) : ui::FormByName(name);
  if (!f) return;
  f->placeBeforeShow([f, name] {
    FillClientArea(*f);
    NoteFittedClientSize();
    Display().CurrentMainForm = name;
  });
  f->load();
  f->show();
}

void ShowFormByName(const std::string& name) { ShowMainForm(name); }
void ShowSideForm(const std::string& name) { ShowSide(name, Display().SideSlot); }
void ShowSideForm(const std::string& name, const ui::FormFactory& make) { ShowSide(name, Display().SideSlot, make); }
void ShowSideFormByName(const std::string& name) { ShowSideForm(name); }
void ShowFirstSideForm(const std::string& name) { ShowSide(name, Display().FirstSideSlot); }
void ShowFirstSideFormByName(const std::string& name) { ShowFirstSideForm(name); }
void ShowFormFullSize(const std::string& name) { ShowFormFullSize(name, ui::FormFactory{}); }

void ShowFormFullSize(const std::string& name, const ui::FormFactory& make) {
  FitShownFormsToFrame();
  DisplayState& d = Display();
  d.SideSlot.name = name;
  if (ui::Form* old = ui::LoadedForm(name); old && old->isLoaded()) old->unload();
  ui::Form* f = make ? ui::FormByName(name, make) : ui::FormByName(name);
  if (!f) return;
  d.ActivationCount = 0;
  f->placeBeforeShow([f] { FillClientArea(*f); });
  f->load();
  f->show();
  d.SideSlot.top = 0;
  d.SideSlot.left = 0;
}
void RefocusSideForm(RefocusSlot& slot) { Refocus(slot); }
void RefocusFirstSideForm(RefocusSlot& slot) { Refocus(slot); }

bool FirstActivation() { return Display().ActivationCount++ == 0; }

void StyleTitleLabel(ui::Form& form, ui::Control& label) {
  label.setTop(0);
  label.setForeColor(kWhite);
  label.setFontBold(true);
  label.setBackColor(kTitleBlue);
  label.setBorderStyle(1);
  label.setAutoSize(true);
  label.setAutoSize(false);
  const double h = label.height();
  label.setWidth(form.scaleWidth());
  label.setHeight(h * 1.1);
}

void StyleForm(ui::Form& form) {
  form.setBackColor(kFormBackground);
  for (ui::Control* c : form.controls()) {
    switch (c->kind()) {
      case ui::Kind::Frame:
      case ui::Kind::CommandButton:
      case ui::Kind::OptionButton:
      case ui::Kind::CheckBox:
        c->setBackColor(form.backColor());
        break;
      case ui::Kind::Label:
      case ui::Kind::TextBox:
      case ui::Kind::PictureBox:
        if (c->borderStyle() == 0) c->setBackColor(form.backColor());
        break;
      default:
        break;
    }
  }
}

void SaveWindowPos(ui::Form& window) {
  if (ScreenScale() == 1.0) return;
  // Renamed into place but not waited for on the disk: every program writes
  // it as it ends, and a position lost in a crash only centres the next
  // window (an empty or missing file reads as the corner or the centre).
  (void)ReplaceHandOverFileContents(
      InFolder(S().WorkFolder, kTopLeftFile),
      Trimmed(NumToText(window.normalTop())) + "\r\n" + Trimmed(NumToText(window.normalLeft())) + "\r\n");
  (void)ReplaceHandOverFileContents(
      InFolder(S().WorkFolder, kFrameSizeFile),
      Trimmed(NumToText(window.normalWidth())) + "\r\n" + Trimmed(NumToText(window.normalHeight())) + "\r\n");
}

void SaveFrameState(ui::Form& frame) {
  const int fullSizeAtStart = Display().fullSizeAtStart;
  if (fullSizeAtStart >= 0 && S().FullSize != fullSizeAtStart && ScreenScale() > 1.0 && frame.windowState() != 1)
    (void)WriteFullSizeFile(InFolder(S().WorkFolder, kFullSizeFile), S().FullSize);
  SaveWindowPos(frame);
}

FrameSize KeptFrameSize(double width, double height, double screenWidth, double screenHeight) {
  auto kept = [](double v, double normal, double screen) { return std::max(normal, std::min(v, screen)); };
  return {kept(width, 9600, screenWidth), kept(height, 7200, screenHeight)};
}

void RestoreWindowSize(ui::Form& window) {
  if (ScreenScale() == 1.0 || window.windowState() != 0) return;
  const std::string path = InFolder(S().WorkFolder, kFrameSizeFile);
  // A missing or empty file reads as no items.
  // A size that cannot be read leaves the normal one, without a word: the
  // file only remembers a choice of the user's.
  const auto items = ReadListItems(path);
  if (items.size() < 2 || IsNumberText(items[0]) != 1 || IsNumberText(items[1]) != 1) return;
  const NumberReading w = ReadNumber(items[0]), h = ReadNumber(items[1]);
  if (!w.valid || !h.valid) return;
  const FrameSize size = KeptFrameSize(w.value, h.value, ui::ScreenWidthTwips(), ui::ScreenHeightTwips());
  window.setWidth(size.width);
  window.setHeight(size.height);
}

void BringOntoScreen(ui::Form& window) {
  const ui::WindowPlace p =
      ui::PlaceOnScreens(window.left(), window.top(), window.width(), window.height(), ui::ScreenAreasTwips());
  if (p.left != window.left()) window.setLeft(p.left);
  if (p.top != window.top()) window.setTop(p.top);
}

bool RestoreWindowPos(ui::Form& window) {
  if (window.windowState() == 1) return true;
  RestoreWindowSize(window);
  const std::string path = InFolder(S().WorkFolder, kTopLeftFile);
  if (FileExists(path) == 1) {
    const auto items = ReadListItems(path);
    double top = 0, left = 0;
    bool cancelled = false;
    auto read = [&cancelled](const std::vector<std::string>& v, size_t i, double& out) {
      if (i >= v.size()) {
        out = 0;  // a value missing from the file counts as 0
        return true;
      }
      std::string t = v[i];
      if (IsNumberText(t) != 1 && IsIntegerText(t) != 1) return false;  // leaves the coordinate unchanged
      const NumberEntry entry = TextToNum(t);
      if (entry.cancelled) {
        cancelled = true;
        return false;
      }
      out = entry.value;
      return true;
    };
    if (read(items, 0, top)) window.setTop(top);
    if (!cancelled && read(items, 1, left)) window.setLeft(left);
    if (cancelled) return false;
    BringOntoScreen(window);
    return true;
  }
  window.setLeft((ui::ScreenWidthTwips() - window.width()) / 2);
  window.setTop((ui::ScreenHeightTwips() - window.height()) / 2);
  SaveWindowPos(window);
  return true;
}

namespace {
// The frame's font carriers are made only when a program asks for them by
// name; one not made yet still carries the font it is made with, the one
// used below.
ui::Control* FontSource(const char* name) {
  ui::Form* frame = ui::FrameWindow();
  return frame ? frame->findMade(name) : nullptr;
}
}  // namespace

void ApplyStandardFont(ui::Control& control) {
  if (!control.hasFont()) return;
  if (ui::Control* src = FontSource("ArialText")) {
    control.setFontName(src->fontName());
    control.setFontBold(src->fontBold());
    control.setFontItalic(src->fontItalic());
    control.setFontSize(src->fontSize());
  } else {
    control.setFontName("Arial");
    control.setFontBold(true);
    control.setFontItalic(false);
    control.setFontSize(9);
  }
}

void ApplyStandardFontToForm(ui::Form& form) {
  for (ui::Control* c : form.controls()) ApplyStandardFont(*c);
}

void ApplyListFont(ui::Control& control) {
  if (!control.hasFont()) return;
  if (ui::Control* src = FontSource("NotepadText")) {
    control.setFontName(src->fontName());
    control.setFontBold(src->fontBold());
    control.setFontSize(src->fontSize());
  } else {
    control.setFontName("Courier New");
    control.setFontBold(true);
    control.setFontSize(9.75);
  }
}

void AlignRightEdges(ui::Control& control, const ui::Control& reference) {
  control.setLeft(reference.left() + reference.width() - control.width());
}

void PlaceOnTopOf(ui::Control& control, const ui::Control& reference) {
  AlignRightEdges(control, reference);
  control.setTop(reference.top() - control.height());
}

double ScreenScale() { return MaxOf(1.0, MinOf(ui::ScreenWidthTwips() / 9600.0, ui::ScreenHeightTwips() / 7200.0)); }
void ScreenScale(double& factor) { factor = ScreenScale(); }

void ScaleFormControls(ui::Form& form, int placement) {
  ScaleFormControls(form, placement, S().NormalClientWidth, S().NormalClientHeight);
}

void ScaleFormControls(ui::Form& form, int placement, double fromWidth, double fromHeight) {
  struct Rec {
    double top, left, height, width, font;
    bool autoSize;
  };
  const double formH = form.height(), formW = form.width();
  std::vector<Rec> recs;
  for (ui::Control* c : form.controls())
    recs.push_back({c->top(), c->left(), c->height(), c->width(), c->fontSize(), c->autoSize()});

  const double cw = ui::FrameClientWidth(), ch = ui::FrameClientHeight();
  const double rw = fromWidth > 0 ? cw / fromWidth : 1;
  const double rh = fromHeight > 0 ? ch / fromHeight : 1;
  if (placement == 0) {
    form.move(0, 0, cw, ch);
  } else {
    const double w = rw * formW, h = rh * formH;
    form.move(cw - w, ch - h, w, h);
  }
  const double ry = formH > 0 ? form.height() / formH : 1;
  const double rx = formW > 0 ? form.width() / formW : 1;
  // Fonts grow by the smaller of the frame's two stretches from its normal
  // size (for a fresh form the smaller of rx and ry), so that a form
  // rescaled step by step has the fonts of one shown at the new size.
  const double nw = S().NormalClientWidth, nh = S().NormalClientHeight;
  const double rf = nw > 0 && nh > 0 && fromWidth > 0 && fromHeight > 0
                        ? std::min(cw / nw, ch / nh) / std::min(fromWidth / nw, fromHeight / nh)
                        : std::min(ry, rx);
  const auto& controls = form.controls();
  for (size_t i = 0; i < controls.size(); ++i) {
    ui::Control* c = controls[i];
    const Rec& r = recs[i];
    if (r.autoSize) c->setAutoSize(false);
    c->move(r.left * rx, r.top * ry, r.width * rx, r.height * ry);
    if (c->hasFont()) c->setFontSize(r.font * rf);
    if (r.autoSize) c->setAutoSize(true);
    c->refresh();
  }
}

bool FrameScaled() {
  const Session& s = S();
  if (s.NormalClientWidth <= 0 || s.NormalClientHeight <= 0) return false;
  return ui::FrameClientWidth() != s.NormalClientWidth || ui::FrameClientHeight() != s.NormalClientHeight;
}

void FitShownFormsToFrame() {
  DisplayState& d = Display();
  const double fromW = d.fittedWidth, fromH = d.fittedHeight;
  NoteFittedClientSize();
  if (fromW <= 0 || fromH <= 0 || (fromW == d.fittedWidth && fromH == d.fittedHeight)) return;
  auto shown = [](const std::string& name) -> ui::Form* {
    if (name.empty()) return nullptr;
    ui::Form* f = ui::LoadedForm(name);
    return f && f->isLoaded() && f->visible() ? f : nullptr;
  };
  if (ui::Form* f = shown(d.CurrentMainForm)) ScaleFormControls(*f, 0, fromW, fromH);
  for (RefocusSlot* slot : {&d.FirstSideSlot, &d.SideSlot}) {
    ui::Form* f = shown(slot->name);
    if (!f || UpperCase(slot->name) == UpperCase(d.CurrentMainForm)) continue;
    // A form shown over the main form at its full size fills the area as the main form does.
    const bool fills = f->left() == 0 && f->top() == 0 && f->width() == fromW && f->height() == fromH;
    ScaleFormControls(*f, fills ? 0 : 1, fromW, fromH);
    // The frame's timer keeps the form where it now is.
    slot->top = f->top();
    slot->left = f->left();
  }
}

}  // namespace tav
