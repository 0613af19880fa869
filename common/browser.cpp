#include "common/browser.h"

#include "common/dialogs.h"
#include "common/folders.h"
#include "common/list_file.h"
#include "common/numtext.h"
#include "common/session.h"
#include "platform/process.h"

namespace tav {

int OpenWithBrowser(ui::Form*, const std::string& document) {
  if (ui::OpenDocument(document)) return -1;
  ShowMessage("Tavolin had a problem running your web browser. You should check that your browser is correctly installed.",
              0, "Browser Unavailable");
  return 0;
}

void HomeAddress(std::string& address) {
  const std::string path = InFolder(S().MainFolder, "URLNWT.TXT");
  std::string line;
  if (FileExists(path) != 1 || !ReadFirstLine(path, line)) {
    address = kDefaultHomeAddress;
    return;
  }
  StripQuotes(line, 0);
  address = std::string(TrimBlanks(line));
  if (address.empty() || address.back() != '/') address += '/';
}

std::string HomeAddress() {
  std::string a;
  HomeAddress(a);
  return a;
}

int OpenWebPage(const std::string& address) { return ui::OpenDocument(address) ? 1 : 0; }

void OpenInPaint(const std::string& file, int& started) {
  std::string path = file;
  StripQuotes(path, 0);
  started = ui::OpenInImageProgram(path) ? 1 : 0;
}

}  // namespace tav
