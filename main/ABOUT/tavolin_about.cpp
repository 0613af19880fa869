/*
 * Shows the handed-over text in a form that runs in one of two modes, chosen in FormLoad. In text
 * mode the removal options are hidden and the text fills the window. In removal mode the folder is
 * checked first, then its files are listed below the text, and this listing fixes both the folder
 * and the file names that QuitTavolin may later act on. QuitTavolin checks the folder once more,
 * carries out the chosen option and ends the suite.
 */
#include "main/ABOUT/tavolin_about.h"

#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/session.h"
#include "files/about_files.h"
#include "forms/wallpaper.h"
#include "main/ABOUT/suite_exit.h"
#include "platform/app.h"
#include "platform/files.h"
#include "text/core/numtext.h"

namespace tav::about {

using ui::Kind;

namespace {

// The data folder of the start-up folder the suite stands in (STARTDIR).
std::string CurrentDataFolder() { return InFolder(S().StartFolder, kDataFolder); }

// "Tavolin (Module ABOUT)" becomes "Tavolin (Module REMOVE)": the user sees
// that this run removes the data folder rather than just showing a text.
void SetRemoveCaption() {
  ui::Form* frame = ui::FrameWindow();
  if (!frame) return;
  const std::string caption = frame->caption();
  const size_t open = caption.find('(');
  const size_t close = caption.find(')');
  // A caption without an opening and a closing bracket in that order is left as it is.
  if (open == std::string::npos || close == std::string::npos || close < open) return;
  const std::string changed = caption.substr(0, open + 1) + "Module REMOVE" + caption.substr(close);
  frame->setCaption(changed);
  Frame().FrameCaption = changed;  // the frame restores this caption after a resize
}

}  // namespace

TavolinAbout::TavolinAbout() : Form("TavolinAbout") {
  move(0, 0, 9600, 7200);
  AboutFrame = &add(Kind::Frame, "AboutFrame", 120, 360, 9000, 3285);
  Text1 = &add(Kind::TextBox, "Text1", 120, 360, 8655, 2655, AboutFrame);
  Text1->setMultiLine(true);
  Text1->setScrollBars(2);
  Text1->setLocked(true);
  ClearText = &add(Kind::CommandButton, "ClearText", 120, 5280, 1215, 375, AboutFrame);
  ClearText->setCaption("Back");
  Label1 = &add(Kind::Label, "Label1", 120, 5160, 615, 15, AboutFrame);
  Label1->setVisible(false);

  Frame1 = &add(Kind::Frame, "Frame1", 120, 3840, 9000, 2295);
  Frame1->setCaption("Options for deleting the current folder TAVOLIN.DAT");
  Option1 = &add(Kind::OptionButton, "Option1", 120, 480, 8655, 315, Frame1);
  Option1->setCaption("Remove the folder and its contents completely, and quit Tavolin");
  Option2 = &add(Kind::OptionButton, "Option2", 120, 960, 8655, 315, Frame1);
  Option2->setCaption("Before quitting Tavolin, remove the folder from its current location, and store it as");
  Text2 = &add(Kind::TextBox, "Text2", 120, 1320, 8655, 375, Frame1);
  Text2->setLocked(true);
  Option3 = &add(Kind::OptionButton, "Option3", 120, 1920, 6375, 315, Frame1);
  Option3->setCaption("Do not delete the folder. Just quit Tavolin");
  // Preset, so that pressing Command1 without choosing anything leaves the folder alone.
  Option3->setValue(1);
  Command1 = &add(Kind::CommandButton, "Command1", 6720, 1800, 2055, 375, Frame1);
  Command1->setCaption("Quit Tavolin");
  // Hidden work controls of the removal: made only when a removal needs them.
  addWhenNeeded(Kind::TextBox, "Text3", 0, 0, 1200, 300, nullptr, [](ui::Control& c) { c.setVisible(false); });
  addWhenNeeded(Kind::ListBox, "List1", 0, 0, 1200, 300, nullptr, [](ui::Control& c) { c.setVisible(false); });

  onLoad = [this] { FormLoad(); };
  // The focus depends on the mode set in FormLoad: Command1 sits in Frame1, which text mode hides.
  onActivate = [this] {
    if (!FirstActivation()) return;
    (removalMode_ ? Command1 : ClearText)->setFocus();
  };
  ClearText->onClick = [] { EndModule(); };
  Command1->onClick = [this] { QuitTavolin(); };
}

void TavolinAbout::FormLoad() {
  const std::string& work = S().WorkFolder;
  ApplyStandardFontToForm(*this);
  if (ReadAboutTextFont(InFolder(work, kAboutFontFile)) == 1) ApplyListFont(*Text1);

  const auto handedOver = TakeDataFolderToDelete(InFolder(work, kDeleteDataFolderFile));
  // The mode has to be settled before the text is put together, because removalMode_ decides
  // whether the file listing is added. A blank line counts as no request.
  if (handedOver && !TrimBlanks(*handedOver).empty()) {
    EnterRemovalMode(*handedOver);
  } else {
    EnterTextMode();
  }

  Text1->setText("");
  setMousePointer(11);
  const auto about = ReadAboutText(InFolder(work, kAboutTextFile));
  if (!about) {
    setMousePointer(0);
    ShowMessage("File " + ui::JoinPath(work, kAboutTextFile) + " does not exist. This module will be terminated!", 0,
                "Fatal error in module " + ProgramFileName());
    // Control must not go past this point without a text, as the next lines dereference about.
    ui::ExitProgram(0);
  }
  AboutFrame->setCaption(about->caption);
  std::string text;
  for (const std::string& line : about->lines) text += line + "\r\n";
  if (removalMode_) text += DataFolderListing();
  Text1->setText(text);
  setMousePointer(0);
}

void TavolinAbout::EnterRemovalMode(const std::string& handedOver) {
  removalMode_ = true;
  find("Text3")->setText(handedOver);
  dataFolder_ = std::string(TrimBlanks(handedOver));
  check_ = CheckDataFolder(dataFolder_, S().MainFolder, S().WorkFolder, CurrentDataFolder());
  SetRemoveCaption();
  Frame1->setVisible(true);
  if (check_.ok) {
    // Chosen once and shown to the user; QuitTavolin moves the files to this same path. It is
    // built from the path as handed over, not from the resolved one.
    storageFolder_ = StorageFolder(S().WorkFolder, dataFolder_);
    Text2->setText(storageFolder_);
  } else {
    // Not a data folder of the suite: the user may only quit.
    Option1->setEnabled(false);
    Option2->setEnabled(false);
    Text2->setEnabled(false);
  }
}

void TavolinAbout::EnterTextMode() {
  removalMode_ = false;
  Frame1->setVisible(false);
  // Label1 is an invisible marker for the lower edge of the text. With the constructor's values
  // the height grows from 2655 to 5160 - 360 = 4800.
  Text1->setHeight(Label1->top() - Text1->top());
  // The frame takes over the space of the hidden Frame1: 3840 + 2295 - 360 = 5775. Only at this
  // height does it enclose ClearText, which ends at 5280 + 375 = 5655.
  AboutFrame->setHeight(Frame1->top() + Frame1->height() - AboutFrame->top());
}

std::string TavolinAbout::DataFolderListing() {
  if (!check_.ok) {
    return "\r\nThe folder " + dataFolder_ + " will not be deleted or moved: " + check_.reason + "\r\n";
  }
  // Remembers which real folder the listing belongs to, for the comparison in QuitTavolin.
  checkedFolder_ = check_.folder;
  std::string text = "\r\nFiles in " + dataFolder_ + "\r\n";
  // Read from the resolved folder, while the user sees the path as handed over. The names carry no
  // folder, so the removal functions can join them to source and target.
  files_ = ListDataFiles(check_.folder);
  ui::Control& list = *find("List1");
  list.clear();
  for (const std::string& name : files_) {
    list.addItem(ui::JoinPath(dataFolder_, name));
    text += name + "\r\n";
  }
  return text;
}

void TavolinAbout::QuitTavolin() {
  // Command1 lies in this frame, so a second click cannot start another removal while this one
  // runs.
  Frame1->setEnabled(false);
  if (Option3->value() != 1 && check_.ok) {
    // Checked again: the folder may have changed since the form was shown.
    // The files listed are those of the folder checked then; a folder that is
    // no longer the same one is refused here.
    check_ = CheckDataFolder(dataFolder_, S().MainFolder, S().WorkFolder, CurrentDataFolder());
    // If a link above both the data folder and the start-up folder now leads elsewhere, the check
    // can still succeed, but files_ would hold the names of a different folder.
    if (check_.ok && check_.folder != checkedFolder_)
      check_ = {false, "the folder has changed since it was shown.", {}};
    // Holds the refusal message unless the check succeeded, in which case the real outcome
    // replaces it.
    RemovalResult result{false, "The folder " + dataFolder_ + " was left in place: " + check_.reason + "\r\n"};
    if (check_.ok) {
      // files_ is the list the user was shown. A file added since then is not touched; it keeps
      // the folder from being removed, and the message says so.
      result = Option2->value() == 1 ? MoveDataFolder(check_.folder, files_, storageFolder_)
                                     : DeleteDataFolder(check_.folder, files_);
    }
    if (!result.ok) ShowMessage(result.message, 0, "Remove " + std::string(kDataFolder));
  }
  // Reached whatever the choice or outcome: a failed removal is reported, but does not keep the
  // suite open.
  QuitSuite(ui::JoinPath(S().StartFolder, kDataFolder));
}

}  // namespace tav::about
