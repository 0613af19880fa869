#include "common/browser.h"

#include <cctype>
#include <filesystem>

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

int OpenInDocumentViewer(const std::string& document) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(document, ec)) {
    ShowMessage("The document " + document + " is not there." +
                    (InTheMainFolder(document) ? " Installing Tavolin again puts it back." : ""),
                0, "Document Unavailable");
    return 0;
  }
  if (ui::OpenDocument(document)) return -1;
  ShowMessage("Tavolin could not open " + document +
                  ". You should check that a program that shows PDF documents is installed on this desktop.",
              0, "Document Unavailable");
  return 0;
}

}  // namespace

int OpenWithBrowser(ui::Form*, const std::string& document) {
  if (ForTheDocumentViewer(document)) return OpenInDocumentViewer(document);
  // A document that is not there cannot be opened by any program: report it
  // as a failed start rather than hand the desktop a name it will reject
  // after we have already said "done".
  std::error_code ec;
  const bool missingFile = !IsAddress(document) && !std::filesystem::exists(document, ec);
  if (!missingFile && !ui::HasAssociatedProgram(document)) {
    ShowMessage("Tavolin could not find a program of this desktop that opens " + document +
                    ". You should check that your browser is correctly installed and that the desktop's opener "
                    "(xdg-open) opens this type of file with it.",
                0, "Browser Unavailable");
    return 0;
  }
  if (!missingFile && ui::OpenDocument(document)) return -1;
  ShowMessage(
      "Tavolin had a problem running your web browser. You should check that your browser is correctly installed.", 0,
      "Browser Unavailable");
  return 0;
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

// The browser window: only a program the desktop names for the address
// counts; otherwise the caller falls back to OpenWithBrowser and its message.
int OpenWebPage(const std::string& address) {
  return ui::HasAssociatedProgram(address) && ui::OpenDocument(address) ? 1 : 0;
}

void ShowInTextEditor(const std::string& path, ui::Control* button, const std::string& busyCaption,
                      const std::function<void(bool shown)>& ended) {
  // The button is found again by its form's name and its own: the form may
  // be unloaded while the editor is open.
  ui::Form* form = button ? &button->form() : nullptr;
  const std::string formName = form ? form->name() : std::string();
  const std::string name = button ? button->name() : std::string();
  const int index = button ? button->index() : -1;
  const std::string caption = button ? button->caption() : std::string();
  if (button) {
    button->setEnabled(false);
    if (!busyCaption.empty()) button->setCaption(busyCaption);
  }
  ui::OpenInViewer(path, [=](bool shown) {
    if (form) {
      if (ui::LoadedForm(formName) != form) return;
      if (ui::Control* b = form->findMade(name, index)) {
        b->setCaption(caption);
        b->setEnabled(true);
      }
    }
    if (!shown)
      ShowMessage("No program of this desktop could show the file " + path +
                      ". You should check that a text editor is installed and that the desktop's opener (xdg-open) "
                      "opens text files with it.",
                  0, "Text Editor Unavailable");
    if (ended) ended(shown);
  });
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
