// VARSTR1, the hub after the estimate: the choice between the
// nonstructural and the structural analysis. Its first load after an
// estimate backs the estimate's files up; every later load restores them,
// so each choice starts from the same nonstructural estimate. VARSTR2, shown
// over it, offers the saved explanation to the editor or the output text.
#include <filesystem>
#include <memory>

#include "common/browser.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/program_hooks.h"
#include "common/session.h"
#include "common/session_header.h"
#include "files/codepage.h"
#include "files/handover_lines.h"
#include "files/svar_files.h"
#include "files/var_files.h"
#include "files/write_failure.h"
#include "forms/kept_on_leaving.h"
#include "forms/unappended_text.h"
#include "platform/process.h"
#include "text/core/numtext.h"
#include "text/core/text_lines.h"
#include "text/var/var_specification_text.h"
#include "timeseries/var/svar_forms.h"
#include "timeseries/var/var_forms.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using ui::Control;
using ui::Kind;

// The saved explanation, its lines as the file holds them; empty when it
// cannot be read (the hub has just written it).
std::vector<std::string> SavedTextLines() {
  const ReadResult<std::vector<std::string>> read = ReadLines(DataFolderFile(kVarTextFile));
  std::vector<std::string> lines;
  if (read.ok())
    for (const std::string& line : read.value()) lines.push_back(Cp1252ToUtf8(line));
  return lines;
}

// Both forms of the hub are a page of text under a title, with a row of
// buttons below it.
void AddTextPage(ui::Form& form, Control*& title, Control*& text) {
  form.move(0, 0, 9480, 6435);
  form.setBackColor(kFormBackground);
  title = &form.add(Kind::Label, "Label1", 0, 0, 9480, 375);
  text = &form.add(Kind::TextBox, "Text1", 120, 480, 9240, 5160);
  text->setMultiLine(true);
  text->setLocked(true);
  text->setScrollBars(2);
  text->setBackColor(kWhite);
}
Control* AddPageButton(ui::Form& form, const char* name, const char* caption, double left, double width) {
  Control& b = form.add(Kind::CommandButton, name, left, 5880, width, 375);
  b.setCaption(caption);
  return &b;
}

// VARSTR2: the explanation the hub saved, handed wrapped to the editor or
// to the output text, one of the two a showing.
class VarStr2 : public ui::Form {
 public:
  VarStr2() : Form("VARSTR2") {
    AddTextPage(*this, Label1, Text1);
    const auto button = [this](const char* name, const char* caption, double left, double width) {
      return AddPageButton(*this, name, caption, left, width);
    };
    Command1 = button("Command1", "Edit and print text via the text editor", 120, 3600);
    Command2 = button("Command2", "Add text to TAVOLIN.DAT/OUTPUT.TXT", 3840, 3495);
    Command3 = button("Command3", "Back", 7560, 1800);
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
      std::string shown;
      for (const std::string& line : WrapVarTextLines(SavedTextLines(), std::string::npos)) shown += line + kCrLf;
      Text1->setText(shown);
      show();
      Text1->setFocus();
      AlignRightEdges(*Command3, *Text1);
    };
    onActivate = [this] {
      if (FirstActivation()) {
        Label1->setCaption(" Structural VAR innovation response analysis");
        StyleTitleLabel(*this, *Label1);
      }
    };
    Command1->onClick = [this] {
      (void)Wrap();
      ShowInTextEditor(std::filesystem::absolute(DataFolderFile(kVarTextFile)).string(), Command1);
      Command3->setCaption("Done");
    };
    Command2->onClick = [this] {
      setMousePointer(11);
      std::string body = kCrLf;
      for (const std::string& line : Wrap()) body += StripQuotesCopy(line, 0) + kCrLf;
      const OutputAppend written = AppendSessionText(body);
      setMousePointer(0);
      SayUnappendedText(written, "The text", "Module " + ProgramName(), 48);
      Command3->setCaption("Done");
    };
    Command3->onClick = [this] {
      Display().SideSlot = {};
      unload();
    };
  }

 private:
  // Disables both actions and rewrites the saved file wrapped; its lines.
  std::vector<std::string> Wrap() {
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    std::vector<std::string> wrapped = WrapVarTextLines(SavedTextLines());
    if (!ReplaceWithLines(DataFolderFile(kVarTextFile), wrapped))
      ShowMessage("The file TAVOLIN.DAT/" + std::string(kVarTextFile) + " cannot be written" +
                      WriteFailureSuffix(DataFolderFile(kVarTextFile)) + ".",
                  48, "Module " + ProgramName());
    return wrapped;
  }

  Control *Label1, *Text1, *Command1, *Command2, *Command3;
};

class VarStr1 : public ui::Form {
 public:
  explicit VarStr1(VarHubInputs in) : Form("VARSTR1"), in_(std::move(in)) {
    AddTextPage(*this, Label1, Text1);
    const auto button = [this](const char* name, const char* caption, double left, double width) {
      return AddPageButton(*this, name, caption, left, width);
    };
    Command4 = button("Command4", "Respecify VAR or quit", 120, 2295);
    Command1 = button("Command1", "Nonstructural VAR", 2520, 2055);
    Command2 = button("Command2", "Structural VAR", 4680, 2055);
    Command3 = button("Command3", "Save this text", 7560, 1800);
    onLoad = [this] { Load(); };
    onActivate = [this] {
      if (FirstActivation()) {
        Label1->setCaption(" Nonstructural VAR versus structural VAR");
        StyleTitleLabel(*this, *Label1);
      }
    };
    Command1->onClick = [this] {
      if (!AppendChoice(28, "Non-structural VAR analysis")) return;
      ShowVarResponses(in_);
    };
    Command2->onClick = [this] { ChooseStructural(); };
    Command3->onClick = [this] {
      setMousePointer(11);
      const bool saved = ReplaceWithLines(DataFolderFile(kVarTextFile), {Text1->text()});
      if (!saved)
        ShowMessage("The file TAVOLIN.DAT/" + std::string(kVarTextFile) + " cannot be written" +
                        WriteFailureSuffix(DataFolderFile(kVarTextFile)) + ".",
                    48, "Module " + ProgramName());
      Command3->setEnabled(false);
      if (saved) ShowFormFullSize("VARSTR2", [] { return std::make_unique<VarStr2>(); });
      setMousePointer(0);
    };
    Command4->onClick = [] { RestartVariableSelection(); };
  }

 private:
  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text1);
    const std::vector<std::string> failed =
        in_.backedUp ? RestoreVarFiles(DataFolderPath()) : BackupVarFiles(DataFolderPath());
    in_.backedUp = true;
    if (!failed.empty()) {
      std::string names;
      for (const std::string& f : failed) names += (names.empty() ? "" : ", ") + f;
      ShowMessage("These files of the estimate could not be copied: " + names + ".", 48, "Module " + ProgramName());
    }
    Text1->setText(VarStructuralExplanation(in_.model.order, in_.model.m()));
    // The estimate and its tests, shown on the forms before, go to the
    // output text with the first choice; a hub left before any choice
    // (back to the selection, the frame's close) writes them itself.
    if (!in_.textWritten)
      kept_.Hold([this] {
        const OutputAppend written = AppendSessionText(in_.model.modelText + kCrLf);
        SayUnappendedText(written, "The text", "Module " + ProgramName(), 48);
      });
    show();
    AlignRightEdges(*Command3, *Text1);
    Text1->setFocus();
  }

  // The session header, the model text and a banner of the choice, into the
  // output text; false (after saying why) when it could not be written.
  bool AppendChoice(int stars, const std::string& title) {
    const std::string line(static_cast<size_t>(stars), '*');
    const std::string body = in_.model.modelText + kCrLf + kCrLf + line + kCrLf + title + kCrLf + line + kCrLf + kCrLf;
    const OutputAppend written = AppendSessionText(body);
    SayUnappendedText(written, "The text", "Module " + ProgramName(), 48);
    if (written.failed()) return false;
    in_.textWritten = true;
    kept_.Release();
    return true;
  }

  // The structural route follows the estimate's keyword; the structural
  // forms start from the estimate the hub restored.
  void ChooseStructural() {
    setMousePointer(11);
    const fs::path routePath = DataFolderFile(kRouteFileName);
    const ReadResult<std::string> route = ReadModelRoute(routePath);
    const std::string keyword = route ? StructuralRouteOf(StripQuotesCopy(*route, 0)) : std::string();
    if (keyword.empty() || !WriteModelRoute(routePath, keyword, RouteQuoting::Quoted)) {
      setMousePointer(0);
      ShowMessage("The file TAVOLIN.DAT/" + std::string(kRouteFileName) + " of the estimate cannot be " +
                      (route ? "written." : "read."),
                  48, "Module " + ProgramName());
      return;
    }
    if (!AppendChoice(23, "Structural VAR analysis")) return;
    ShowSvarModel(SvarInputs{in_, keyword, {}});
  }

  VarHubInputs in_;
  Control *Label1, *Text1, *Command1, *Command2, *Command3, *Command4;
  KeptOnLeaving kept_{*this};
};

}  // namespace

void ShowVarHub(const VarHubInputs& in) {
  ShowMainForm("VARSTR1", [in] { return std::make_unique<VarStr1>(in); });
}

}  // namespace tav
