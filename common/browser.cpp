#include "common/browser.h"

#include <cctype>
#include <filesystem>
#include <memory>
#include <utility>

#include "common/dialogs.h"
#include "common/folders.h"
#include "common/session.h"
#include "files/list_file.h"
#include "platform/process.h"
#include "text/core/numtext.h"

namespace tav {
namespace {

bool IsAddress(const std::string& document) {
  return document.find("://") != std::string::npos || document.rfind("mailto:", 0) == 0;
}

// A PDF file of this computer: it is shown by the desktop's document viewer.
bool ForTheDocumentViewer(const std::string& document) {
  if (IsAddress(document) || document.size() < 4) return false;
  std::string ext = document.substr(document.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".pdf";
}

// The desktop's opener takes a PDF straight away: asked for a default
// program, a desktop may name none (or a browser that is not installed)
// while its opener still finds the document viewer, so no browser and no
// such question stands in front of it.
// The suite installs the documents of its main folder, so only there does
// installing it again bring a missing one back.
bool InTheMainFolder(const std::string& document) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path folder = fs::path(document).parent_path();
  return !S().MainFolder.empty() && fs::equivalent(folder, fs::path(S().MainFolder), ec);
}

// A box never stands in a minimized frame, where the user would not see it.
void ShowFrame() {
  if (ui::Form* frame = ui::FrameWindow(); frame && frame->windowState() == 1) frame->setWindowState(0);
}

// The one follow-up of every open the user asks for: start hands the
// document to the desktop and passes the opener's answers on; tellFailure
// says that nothing showed it.
void FollowOpen(ui::Form* form, AroundOpen around, std::function<void()> tellFailure,
                const std::function<void(ui::OpenerFollowUp)>& start) {
  // The forms are found again by name: they may be unloaded while the
  // document is open.
  ui::Control* button = around.button;
  ui::Form* owner = button ? &button->form() : form;
  const std::string ownerName = owner ? owner->name() : std::string();
  auto alive = [owner, ownerName] { return !owner || ui::LoadedForm(ownerName) == owner; };
  const std::string name = button ? button->name() : std::string();
  const int index = button ? button->index() : -1;
  const std::string caption = button ? button->caption() : std::string();
  if (button) {
    button->setEnabled(false);
    if (!around.busyCaption.empty()) button->setCaption(around.busyCaption);
  }
  // The opener may end while the caller's word on the open stands (a box):
  // its end is then heard once that word is done, and the frame stays.
  struct Progress {
    bool saying = false, ended = false;
    std::function<void()> heldEnd;
  };
  auto progress = std::make_shared<Progress>();
  auto opened = [alive, progress, minimize = around.minimize, then = std::move(around.opened)] {
    if (!alive()) return;
    progress->saying = true;
    if (then) then();
    progress->saying = false;
    if (progress->heldEnd) return std::exchange(progress->heldEnd, {})();
    if (minimize && !progress->ended)
      if (ui::Form* frame = ui::FrameWindow()) frame->setWindowState(1);
  };
  auto ended = [=, quiet = around.quiet, then = std::move(around.ended),
                tell = std::move(tellFailure)](bool shown) mutable {
    auto end = [=, then = std::move(then), tell = std::move(tell)] {
      progress->ended = true;
      if (button && alive())
        if (ui::Control* b = owner->findMade(name, index)) {
          b->setCaption(caption);
          b->setEnabled(true);
        }
      if (!shown) ShowFrame();
      if (!shown && !quiet && tell) tell();
      if (then && alive()) then(shown);
    };
    if (progress->saying)
      progress->heldEnd = std::move(end);
    else
      end();
  };
  // An opener that ran on with its viewer ends as the viewer closes: the
  // frame that stepped aside for it comes back.
  auto closed = [minimize = around.minimize] {
    if (minimize) ShowFrame();
  };
  start({std::move(opened), std::move(ended), std::move(closed)});
}

// The answer of an open that went nowhere: the follow-up hears it at once.
void Refused(const ui::OpenerFollowUp& follow) { follow.ended(false); }

void OpenInDocumentViewer(ui::Form* form, const std::string& document, AroundOpen around) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(document, ec)) {
    const std::string text = "The document " + document + " is not there." +
                             (InTheMainFolder(document) ? " Installing Tavolin again puts it back." : "");
    return FollowOpen(
        form, std::move(around), [text] { ShowMessage(text, 0, "Document Unavailable"); }, Refused);
  }
  FollowOpen(
      form, std::move(around),
      [document] {
        ShowMessage("Tavolin could not open " + document +
                        ". You should check that a program that shows PDF documents is installed on this desktop.",
                    0, "Document Unavailable");
      },
      [document](ui::OpenerFollowUp follow) { ui::OpenInViewer(document, std::move(follow)); });
}

}  // namespace

void OpenWithBrowser(ui::Form* form, const std::string& document, AroundOpen around) {
  if (ForTheDocumentViewer(document)) return OpenInDocumentViewer(form, document, std::move(around));
  // A document that is not there cannot be opened by any program: report it
  // as a failed start rather than hand the desktop a name it will reject
  // after we have already said "done".
  std::error_code ec;
  const bool missingFile = !IsAddress(document) && !std::filesystem::exists(document, ec);
  if (!missingFile && !ui::HasAssociatedProgram(document)) {
    return FollowOpen(
        form, std::move(around),
        [document] {
          ShowMessage("Tavolin could not find a program of this desktop that opens " + document +
                          ". You should check that your browser is correctly installed and that the desktop's opener "
                          "(xdg-open) opens this type of file with it.",
                      0, "Browser Unavailable");
        },
        Refused);
  }
  auto tell = [] {
    ShowMessage(
        "Tavolin had a problem running your web browser. You should check that your browser is correctly installed.", 0,
        "Browser Unavailable");
  };
  if (missingFile) return FollowOpen(form, std::move(around), tell, Refused);
  FollowOpen(form, std::move(around), tell,
             [document](ui::OpenerFollowUp follow) { ui::OpenInViewer(document, std::move(follow)); });
}

void HomeAddress(std::string& address) {
  const std::string path = InFolder(S().MainFolder, kHomeAddressFile);
  std::string line;
  if (FileExists(path) != 1 || !ReadFirstLine(path, line)) {
    address = kDefaultHomeAddress;
    return;
  }
  StripQuotes(line, 0);
  line = std::string(TrimBlanks(line));
  // A blank first line would otherwise make every page address start at "/".
  address = line.empty() ? kDefaultHomeAddress : line;
  if (address.back() != '/') address += '/';
}

std::string HomeAddress() {
  std::string a;
  HomeAddress(a);
  return a;
}

void ShowInTextEditor(const std::string& path, AroundOpen around) {
  // The file's type, where the desktop names no program for it, is known
  // once the opener has started, before it answers.
  auto unserved = std::make_shared<ui::UnservedText>();
  FollowOpen(
      nullptr, std::move(around),
      [path, unserved] {
        if (unserved->type.empty())
          ShowMessage("No program of this desktop could show the file " + path +
                          ". You should check that a text editor is installed and that the desktop's opener "
                          "(xdg-open) opens text files with it.",
                      0, "Text Editor Unavailable");
        else if (!unserved->terminalEditor.empty())
          ShowMessage("No program of this desktop could show the file " + path +
                          ": the desktop names no program for its type (" + unserved->type +
                          "), and its text editor for text files (" + unserved->terminalEditor +
                          ") runs only in a terminal, which Tavolin does not open. You should check that a text "
                          "editor with a window of its own is installed and that the desktop opens text files with it.",
                      0, "Text Editor Unavailable");
        else
          ShowMessage("No program of this desktop could show the file " + path +
                          ": the desktop names no program for its type (" + unserved->type +
                          "), nor a text editor for text files (" + ui::kPlainText +
                          "). You should check that a text editor is installed and that the desktop opens text "
                          "files with it.",
                      0, "Text Editor Unavailable");
      },
      [path, unserved](ui::OpenerFollowUp follow) { *unserved = ui::OpenInTextEditor(path, std::move(follow)); });
}

void ShowInTextEditor(const std::string& path, ui::Control* button, const std::string& busyCaption,
                      const std::function<void(bool shown)>& ended) {
  AroundOpen around;
  around.button = button;
  around.busyCaption = busyCaption;
  around.ended = ended;
  ShowInTextEditor(path, std::move(around));
}

AroundOpen MinimizedWhileShown() {
  AroundOpen around;
  around.minimize = true;
  around.opened = [] {
    ShowMessage(
        "Tavolin will now be minimized. When you are done, restore Tavolin from the desktop's list of open windows.", 0,
        "Tavolin");
  };
  return around;
}

void OpenInPaint(const std::string& file, int& started) {
  // The path travels as one argument, so blanks in it need no quotes.
  std::string path = file;
  StripQuotes(path, 0);
  started = ui::OpenInImageProgram(path) ? 1 : 0;
  if (started == 0) ShowMessage("Cannot open this picture in an image program!", 0, ProgramName());
}

bool IsWebAddress(const std::string& address) {
  return address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0;
}

}  // namespace tav
