/*
 * Runs the plot window from first drawing to close, with the host program steering it through the
 * shared state behind PlotWindow(). The first activation goes through Setup to
 * PlotAtBoxSize::Draw, which notes the box size and calls back into PlotWindowForm::Draw and so
 * into the host's hook; a resize takes the same path again. The hint is read once, while the form
 * is built, so the host must set it before then; the caption, picture kind and hooks are read at
 * each use. Saving, restoring and finishing are free functions over the controls they are given.
 */
#include "forms/plot_window.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "common/dataset_files.h"
#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/plot_picture.h"
#include "common/program_hooks.h"
#include "common/session.h"
#include "common/session_header.h"
#include "files/regular_file.h"
#include "files/session_file_names.h"
#include "files/write_failure.h"
#include "forms/plot_subs.h"
#include "forms/unappended_text.h"
#include "platform/app.h"
#include "text/core/numtext.h"
#include "text/core/shown_path.h"

namespace tav {

using ui::Kind;

// The state is created on the first call and outlives each window, so a caption, hint or hook set
// for one plot stays in force until it is overwritten.
PlotWindowState& PlotWindow() {
  static PlotWindowState state;
  return state;
}

std::string CleanPicturePath() { return PicturePath(std::string(kDataFolderName) + "\\" + kCleanPictureFile); }

// A copy that exists but fails to load also gives false, which sends RestoreShownPicture to its
// fallback.
bool RestoreCleanPicture(ui::Control& picture) {
  const std::string clean = CleanPicturePath();
  if (FileExists(clean) != 1) return false;
  return picture.loadImage(clean);
}

// The error code form of remove does not throw, so a missing or locked file cannot stop the window
// from closing.
void DeleteCleanPicture() {
  std::error_code ec;
  std::filesystem::remove(CleanPicturePath(), ec);
}

std::string PicturePrefix(int pictureKind) {
  if (pictureKind == 2) return "KD1";
  if (pictureKind == 1) return "TSP";
  if (pictureKind == 3) return "KR";
  return "PLT";
}

int PictureDigits(int pictureKind) { return pictureKind == 3 ? 6 : 5; }

SavedPicture SaveNumberedPicture(const ui::Control& box, const std::string& prefix, int digits) {
  SavedPicture saved;
  const std::string zeros(static_cast<size_t>(digits), '0');
  for (int k = 1; k <= 32767; ++k) {
    // Zeros go in front and the last digits are kept: with digits 5 and k 42, "0000042" is cut to
    // "00042". The highest k has five digits, so a width below 5 would cut numbers short and
    // repeat names.
    std::string number = zeros + std::to_string(k);
    number = number.substr(number.size() - static_cast<size_t>(digits));
    const std::string name = std::string(kDataFolderName).append("\\").append(prefix).append(number).append(".BMP");
    const std::string path = PicturePath(name);
    std::error_code ec;
    // symlink_status does not follow links, so a link to nowhere still counts as a taken name. If
    // the check itself fails, the name passes as free and the fopen below reports the cause.
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) continue;
    // Claim the name first: "x" fails when any file of that name appeared meanwhile.
    std::FILE* claim = std::fopen(path.c_str(), "wbx");
    if (claim == nullptr) {
      // Kept at once, because the file system call that follows may change errno.
      const int error = errno;
      // A file that appeared since the first check only costs this number; other causes would
      // probably meet every number, so they end the search.
      if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) continue;
      saved.failure =
          "The picture could not be saved in " + std::string(kDataFolderName) + CauseSuffix(ErrorText(error)) + ".";
      return saved;
    }
    // The empty file stays behind to hold the name while the picture is written over it.
    std::fclose(claim);
    if (!SavePictureFile(box, path)) {
      // Without this the empty or partial file would use up the number.
      std::filesystem::remove(path, ec);
      saved.failure = "The picture could not be saved as " + ShownPath(name) + WriteFailureSuffix(path) + ".";
      return saved;
    }
    saved.name = name;
    return saved;
  }
  saved.failure = "All numbers of the pictures " + prefix + " in " + std::string(kDataFolderName) + " are taken.";
  return saved;
}

OutputAppend AppendPictureNote(const std::string& name) {
  return AppendOutputText(OutputTextPath(), "\r\nInsert picture file " + name + "\r\n");
}

// The failure path leaves the title and the output text untouched, and only there does the button
// come back on.
void SaveShownPicture(ui::Form& form, ui::Control& title, ui::Control& saveButton, const ui::Control& picture,
                      const std::string& prefix, int digits, const std::string& savedAs, const PictureNote& writeNote) {
  saveButton.setEnabled(false);
  form.setMousePointer(11);
  const SavedPicture saved = SaveNumberedPicture(picture, prefix, digits);
  form.setMousePointer(0);
  if (!saved.ok()) {
    saveButton.setEnabled(true);
    ShowMessage(saved.failure, 0, ProgramName());
    return;
  }
  title.setCaption(savedAs + ShownPath(saved.name));
  // The note follows the picture onto the disk, never before it.
  const OutputAppend noted = writeNote(saved.name);
  SayUnappendedText(noted, "The note of the picture", ProgramName());
}

// The posted call carries a copy of the form's name, not a reference, since the form may be gone
// when it runs.
void RestoreShownPicture(ui::Form& form, ui::Control& restoreButton, ui::Control& picture) {
  if (RestoreCleanPicture(picture)) {
    restoreButton.setEnabled(false);
    return;
  }
  // Showing the form again unloads it, which must wait until its click handler has returned.
  ui::Post([name = form.name()] { ShowFormByName(name); });
}

// Nothing here turns the button on again, even when next is empty.
void FinishPlot(ui::Control& doneButton, const std::function<void()>& next) {
  doneButton.setEnabled(false);
  if (next) next();
}

void AddPlotButtonRow(ui::Form& form, const std::string& caption, ui::Control*& title, ui::Control*& print,
                      ui::Control*& save, ui::Control*& done, ui::Control*& restore) {
  title = &form.add(Kind::Label, "Label0", 0, 0, 9495, 255);
  title->setCaption(caption);
  print = &form.add(Kind::CommandButton, "Command6", 120, 480, 2055, 375);
  print->setCaption("How to print pictures");
  save = &form.add(Kind::CommandButton, "Command1", 2400, 480, 2055, 375);
  save->setCaption("Save this picture");
  done = &form.add(Kind::CommandButton, "Command2", 4680, 480, 2055, 375);
  done->setCaption("Done");
  restore = &form.add(Kind::CommandButton, "Command7", 6960, 480, 2055, 375);
  restore->setCaption("Restore picture");
}

PlotWindowForm::PlotWindowForm() : Form("Plot1") {
  move(90, 120, 9480, 6510);
  setBackColor(kFormBackground);
  AddPlotButtonRow(*this, " Function plot", Label0, Command6, Command1, Command2, Command7);
  Picture1 = &add(Kind::PictureBox, "Picture1", 120, 960, 8900, 4695);
  Picture1->setBackColor(kWhite);
  Label1 = &add(Kind::Label, "Label1", 120, 5760, 8895, 615);
  Label1->setCaption(PlotWindow().Hint.empty()
                         ? "Move the mousepointer over the picture in order to see the observation. Double click the "
                           "picture to print the observation."
                         : PlotWindow().Hint);
  Label1->setWordWrap(true);
  Label1->setBackColor(kFormBackground);

  onLoad = [this] {
    ApplyStandardFontToForm(*this);
    show();
  };
  onActivate = [this] {
    StyleTitleLabel(*this, *Label0);
    // Later activations, such as a return from the printing help, must not draw again, as that
    // would wipe the marks.
    if (FirstActivation()) Setup();
  };
  // A picture of the new size is not the one saved before.
  plot_.emplace(
      *this, *Picture1, [this] { Draw(); }, [this] { Command1->setEnabled(true); });
  // Off the picture, the title falls back from the pointer read-out, or from the "saved as" line,
  // to the default.
  onMouseMove = [this](int, int, double, double) { Label0->setCaption(PlotSubs().DefaultTitle); };
  Picture1->onMouseMove = [this](int, int, double xTwips, double yTwips) {
    const PlotWindowState& w = PlotWindow();
    if (!w.Hooks.PlotMouseMove) return;
    // Twips become fractions of the box: with a height of 4695 and a scale of 1.1, y 2347.5 gives
    // 0.55.
    const double sh = w.ScaleHeight ? w.ScaleHeight() : PlotSubs().Geometry.ScaleHeight;
    w.Hooks.PlotMouseMove(xTwips / Picture1->width(), yTwips / Picture1->height() * sh, *Label0, *Picture1);
  };
  Picture1->onDblClick = [this] {
    // A mark changes the picture, so it may be saved again under a new number.
    Command1->setEnabled(true);
    if (PlotWindow().Hooks.PlotDoubleClick) PlotWindow().Hooks.PlotDoubleClick(*Picture1);
    Command7->setEnabled(true);
  };
  Command1->onClick = [this] {
    SaveShownPicture(*this, *Label0, *Command1, *Picture1, PicturePrefix(PlotWindow().PictureKind),
                     PictureDigits(PlotWindow().PictureKind));
  };
  Command6->onClick = [] { ShowSideForm("APicPrn"); };
  Command7->onClick = [this] { RestoreShownPicture(*this, *Command7, *Picture1); };
  Command2->onClick = [this] {
    FinishPlot(*Command2, [] {
      DeleteCleanPicture();
      if (PlotWindow().Hooks.Done) {
        PlotWindow().Hooks.Done();
      } else {
        RestartVariableSelection();
      }
    });
  };
}

void PlotWindowForm::Setup() {
  setMousePointer(11);
  const std::string title = " " + std::string(TrimBlanks(PlotWindow().PlotCaption));
  Label0->setCaption(title);
  PlotSubs().DefaultTitle = title;
  refresh();
  plot_->Draw();
  setMousePointer(0);
  show();
}

void PlotWindowForm::Draw() {
  if (PlotWindow().Hooks.DrawPlot) PlotWindow().Hooks.DrawPlot(*Label0, *Picture1);
  Command7->setEnabled(false);
  // The hook may have set the caption, or left a message there when it could not draw.
  const std::string after = " " + std::string(TrimBlanks(PlotWindow().PlotCaption));
  // When nothing was drawn, the hook's message stays and becomes the default title, so pointer
  // moves do not wipe it.
  if (PlotSubs().Drawn) Label0->setCaption(after);
  PlotSubs().DefaultTitle = Label0->caption();
}

// The handler keeps this, so the object must stay at its address for as long as the form can be
// resized.
PlotAtBoxSize::PlotAtBoxSize(ui::Form& form, ui::Control& picture, std::function<void()> draw,
                             std::function<void()> redrawn)
    : form_(form), picture_(picture), draw_(std::move(draw)), redrawn_(std::move(redrawn)) {
  // The box has its new size once the events of the resize have run.
  form_.onResize = [this] {
    ui::Post([this, &form = form_, name = form_.name()] {
      // The form may have closed, or another of the same name opened, before this runs; comparing
      // addresses first keeps a dead object from being touched.
      if (ui::LoadedForm(name) == &form) RedrawAtNewSize();
    });
  };
}

void PlotAtBoxSize::Draw() {
  // Noted before drawing, so a size change during the drawing still counts as a difference
  // afterwards.
  drawnWidth_ = picture_.width();
  drawnHeight_ = picture_.height();
  draw_();
}

void PlotAtBoxSize::RedrawAtNewSize() {
  // Zero width means nothing has been drawn yet, so resizes before the first activation are
  // ignored. Several queued resizes lead to one redraw, as the later ones find the size unchanged.
  if (drawnWidth_ <= 0 || (picture_.width() == drawnWidth_ && picture_.height() == drawnHeight_)) return;
  picture_.cls();
  Draw();
  if (redrawn_) redrawn_();
}

void RegisterPlotWindow() {
  ui::RegisterForm("Plot1", [] { return std::make_unique<PlotWindowForm>(); });
}

}  // namespace tav
