#include "regression/POSTFIT/fpostfit.h"

#include <algorithm>
#include <utility>

#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/read_failure.h"
#include "common/session.h"
#include "common/session_header.h"
#include "files/estimation_handover.h"
#include "files/fit_series_files.h"
#include "files/regular_file.h"
#include "files/write_failure.h"
#include "forms/option_labels.h"
#include "forms/unappended_text.h"
#include "regression/POSTFIT/item_actions.h"
#include "regression/POSTFIT/menu_inputs.h"
#include "regression/POSTFIT/postfit_state.h"
#include "regression/postfit/session_text.h"
#include "text/core/numtext.h"

namespace tav::postfit {

using ui::Kind;

FPostfit::FPostfit() : Form("FPostfit") {
  move(0, 0, 9495, 6495);
  setBackColor(kFormBackground);
  Label1 = &add(Kind::Label, "Label1", 0, 0, 9495, 375);
  Label1->setCaption(" What to do next?");
  Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9000, 5175);
  Text1->setMultiLine(true);
  Text1->setScrollBars(3);
  Text1->setLocked(true);
  Command2 = &add(Kind::CommandButton, "Command2", 120, 5760, 1200, 375);
  Command2->setCaption("Options");
  Check1 = &add(Kind::CheckBox, "Check1", 1440, 5760, 6375, 375);
  Check1->setCaption("Write output to TAVOLIN.DAT/OUTPUT.TXT when done");
  Check1->setValue(1);
  Check1->setBackColor(kFormBackground);
  Command5 = &add(Kind::CommandButton, "Command5", 7920, 5760, 1200, 375);
  Command5->setCaption("Done");
  Frame1 = &add(Kind::Frame, "Frame1", 5520, 4200, 3615, 1815);
  Frame1->setCaption("Are you sure that you are done?");
  Frame1->setForeColor(kTextRed);
  Label2 = &add(Kind::Label, "Label2", 120, 300, 3330, 795, Frame1);
  Label2->setCaption("Have you used all the options that you were planning to use?");
  Label2->setWordWrap(true);
  Label2->setBorderStyle(1);
  Label2->setBackColor(kWhite);
  Label2->setForeColor(kTextRed);
  Command3 = &add(Kind::CommandButton, "Command3", 120, 1200, 1575, 375, Frame1);
  Command3->setCaption("Yes, I am done");
  Command1 = &add(Kind::CommandButton, "Command1", 1920, 1200, 1575, 375, Frame1);
  Command1->setCaption("Oops!");
  Picture1 = &add(Kind::PictureBox, "Picture1", 360, 6720, 1815, 8655);
  Picture1->setBackColor(kWhite);
  AddOptionLabels(
      *this, *Picture1, kMenuLabels, 1815, 240, [this](int i) { RunMenuLabel(i); }, kTitleBlue);
  File1 = &add(Kind::FileListBox, "File1", 1800, 3360, 3615, 870);
  File1->setVisible(false);
  OptionsList = &add(Kind::ListBox, "OptionsList", 0, 0, 1215, 255);
  OptionsList->setVisible(false);

  onLoad = [this] { FormLoad(); };
  onActivate = [this] {
    if (FirstActivation()) ShowSessionOutput();
  };
  Command2->onClick = [this] {
    menu_.TrimCaptions();
    BuildOptionLabels(*this, menu_.OfferedCaptions(), kMenuLabels, kTitleBlue);
    Picture1->setVisible(true);
    Command2->setVisible(false);
  };
  // The confirmation stands on "Done", which stays where the pointer is: at
  // the foot of the form it would cover the end of the check box's caption.
  // Placed at each click, as the frame may have stretched the form since it
  // was shown.
  Command5->onClick = [this] {
    PlaceOnTopOf(*Frame1, *Command5);
    Frame1->setVisible(true);
  };
  Command1->onClick = [this] { Frame1->setVisible(false); };
  Command3->onClick = [this] { FinishSession(); };
  onMouseMove = [this](int, int, double, double) { CloseLists(true); };
  Text1->onMouseMove = [this](int, int, double, double) { CloseLists(true); };
  Check1->onMouseMove = [this](int, int, double, double) { CloseLists(true); };
  for (ui::Control* c : {Label1, Frame1, Label2, Command1, Command3, Command5})
    c->onMouseMove = [this](int, int, double, double) { CloseLists(false); };
}

void FPostfit::FormLoad() {
  ApplyStandardFontToForm(*this);
  ApplyListFont(*Text1);
  Check1->setFontName("Arial");
  Check1->setFontSize(9);
  for (ui::Control* c : {Frame1, Label2}) {
    c->setFontName("Arial");
    c->setFontSize(9);
  }
  Frame1->setVisible(false);
  Command5->setVisible(true);
  Picture1->setVisible(false);
  Text1->setVisible(false);
  show();
}

void FPostfit::CloseLists(bool confirmationToo) {
  Picture1->setVisible(false);
  Command2->setVisible(true);
  if (confirmationToo) Frame1->setVisible(false);
}

void FPostfit::ShowSessionOutput() {
  Label1->setCaption(" What to do next?");
  StyleTitleLabel(*this, *Label1);
  setMousePointer(11);
  if (const auto header = ReadDataSetHeader(CurrentValuesFile())) {
    P().header = *header;
  } else {
    ShowMessage("Random access input file:\r\nTAVOLIN.DAT/INPUT1.RAN\r\nis corrupt or cannot be found" +
                    CauseSuffix(header.failure().cause) + ". Tavolin module " + ProgramName() + " will be aborted!",
                0, "Fatal error in Tavolin module " + ProgramName());
    EndModule();
  }
  KeepAsSessionHeader(P().header);
  Text1->setVisible(false);
  const std::string sessionFile = DataFile(kSessionTextFile);
  if (FileExists(sessionFile) == 0) {
    // Nothing to show or to hand on to OUTPUT.TXT: the estimation that
    // started the menu left no session text.
    ShowMessage(HandOverFileRefusal(ReadFailure::OfFile(sessionFile, ReadFailure::Problem::Missing, {})), 16,
                "Tavolin module " + ProgramName());
    EndModule();
  }
  if (FileExists(DataFile(kRouteFileName)) == 0) {
    // Every estimation hands over its route with the rest of its files: a
    // set without one is what a session left when it ended between its
    // start and its end, and no menu item has a model to work on.
    ShowMessage("File TAVOLIN.DAT/" + std::string(kRouteFileName) +
                    " is missing: no estimation has handed over a model. Tavolin cannot continue.",
                16, "Tavolin module " + ProgramName());
    EndModule();
  }
  EnableMenuByRoute();

  const auto lines = ReadSessionLines(sessionFile);
  std::string failure;
  const SessionTextView view = ShowSessionText(DataFolder(), lines.value_or(std::vector<std::string>{}), &failure);
  Text1->setText(view.text);
  if (!lines)
    ShowMessage(UnreadableSessionText(lines.failure(), "the session text is not shown"), 0,
                "Tavolin module " + ProgramName());
  else if (!failure.empty())
    ShowMessage(failure + "\r\nThe session text is shown whole and stays in TAVOLIN.DAT/OUTPUT.TMP.", 0,
                "Tavolin module " + ProgramName());

  show();
  refresh();
  Text1->setVisible(true);
  setMousePointer(0);
}

void FPostfit::EnableMenuByRoute() {
  menu_ = PostfitMenu();
  const PostfitAvailabilityInputs inputs = GatherAvailabilityInputs();
  if (!inputs.routeLine && FileExists(DataFile(kRouteFileName)) == 1) {
    const auto route = ReadModelRoute(DataFile(kRouteFileName));
    if (!route) {
      ShowMessage("The file TAVOLIN.DAT/" + std::string(kRouteFileName) + " cannot be read" +
                      CauseSuffix(route.failure().cause) + ". Tavolin module " + ProgramName() + " will be aborted!",
                  0, "Fatal error in Tavolin module " + ProgramName());
      EndModule();
    }
  }
  if (inputs.routeLine && !IsKnownRouteKeyword(RouteKeywordOf(*inputs.routeLine))) {
    // The file is named, and what it holds is shown only as far as a
    // keyword could reach.
    const std::string keyword = RouteKeywordOf(*inputs.routeLine);
    ShowMessage("The file TAVOLIN.DAT/" + std::string(kRouteFileName) + " names no model that Tavolin estimates (" +
                    keyword.substr(0, 40) + (keyword.size() > 40 ? "..." : "") + "). Tavolin module " + ProgramName() +
                    " will be aborted!",
                0, "Fatal error in Tavolin module " + ProgramName());
    EndModule();
  }
  P().route = ApplyPostfitAvailability(menu_, inputs);
  Label1->setCaption(PostfitTitle(P().route));
  StyleTitleLabel(*this, *Label1);
}

void FPostfit::RunMenuLabel(int i) {
  std::string chosen = ChosenOptionCaption(*this, i, static_cast<int>(menu_.OfferedCaptions().size()));
  if (chosen.empty()) return;
  P().chosenCaption = std::move(chosen);
  Picture1->setVisible(false);
  Command2->setVisible(true);
  RunMenuItemByCaption(*this);
}

void FPostfit::AppendNote(const std::string& note) { Text1->setText(Text1->text() + note); }

void FPostfit::FinishSession() {
  if (Check1->value() == 1) {
    std::string note;
    const auto lines = ReadSessionLines(DataFile(kSessionTextFile));
    int moved = 0;
    if (lines) {
      const auto settled = SettleMovedLines(DataFolder(), &note);
      if (settled)
        moved = std::clamp(*settled, 0, static_cast<int>(lines->size()));
      else
        note += "\r\nThe whole session text is appended: its first lines may be in OUTPUT.TXT twice.";
    } else {
      note = UnreadableSessionText(lines.failure(), "only the session header is written to OUTPUT.TXT");
    }
    // With every line in the output text already, a header would stand over
    // nothing: nothing is appended.
    const std::filesystem::path sessionText = std::filesystem::path(DataFolder()) / kSessionTextFile;
    bool recorded = true;
    OutputAppend appended;
    if (!lines)
      appended = AppendSessionText({}, sessionText);
    else if (moved < static_cast<int>(lines->size()))
      appended = AppendRestOfSession(DataFolder(), *lines, moved, sessionText, recorded);
    else
      recorded = HandOnSessionText(DataFolder(), moved);
    if (appended.failed()) {
      // What the failure says takes the place of any other word on the text.
      SayUnappendedText(appended, "The session text", "Tavolin module " + ProgramName());
      note.clear();
    } else if (!recorded) {
      note = "TAVOLIN.DAT/" + std::string(kMovedLinesFile) + " cannot be written" +
             WriteFailureSuffix(DataFolderFile(kMovedLinesFile)) +
             ": should the menu come back to this estimate, its session text would be written to "
             "OUTPUT.TXT again.";
    }
    if (!note.empty()) ShowMessage(note, 0, "Tavolin module " + ProgramName());
  }
  EndModule();
}

}  // namespace tav::postfit
