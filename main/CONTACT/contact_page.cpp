#include "main/CONTACT/contact_page.h"

#include "common/browser.h"
#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/module_start.h"
#include "common/session.h"
#include "forms/wallpaper.h"

namespace tav::contact {

using ui::Kind;

std::string ContactText() {
  const std::string q = "\"";
  const std::string para = "\r\n\r\n";
  return "If you have questions about how to use Tavolin, please read the Tavolin web page first, and read the Help "
         "topics (under " +
         q + "Help" + q + " on the menu bar of the Tavolin front window, or click the " + q + "Help topics" + q +
         " button below) for possible answers. " + para +
         "If you have econometric questions, download and read the guided tours first. In particular, all elementary "
         "econometric questions are answered in the guided tour on OLS estimation. " +
         para +
         "Please do not ask me advanced econometric questions if you are a novice in econometrics. If you do not "
         "understand a particular econometric estimation or test procedure, don't use it!" +
         para + "If your questions are due to lack of understanding of the English language I cannot help you!" + para +
         "Don't ask me for the source code of Tavolin (some people did, even without writing " + q + "please" + q +
         "!). However, in due course I will make Tavolin open source. This will be announced on the Tavolin web "
         "page." +
         para +
         "If after careful reading of the Tavolin web page and the guided tours, and upon checking the Help topics, "
         "you still have questions, or if you like to tell me what you think of Tavolin (positive as well as "
         "negative comments are welcome), you may e-mail me at:" +
         para + kAuthorMailAddress + "\r\n";
}

ContactPage::ContactPage() : Form("EMAIL1") {
  move(0, 0, 9420, 6540);
  Label0 = &add(Kind::Label, "Label0", 0, 0, 7095, 255);
  Label0->setCaption(" About sending me e-mails about Tavolin");
  Text1 = &add(Kind::TextBox, "Text1", 240, 480, 8895, 5295);
  Text1->setMultiLine(true);
  Text1->setScrollBars(2);
  Text1->setLocked(true);
  Command1 = &add(Kind::CommandButton, "Command1", 240, 5880, 2055, 375);
  Command1->setCaption("Cancel");
  Command5 = &add(Kind::CommandButton, "Command5", 2520, 5880, 2055, 375);
  Command5->setCaption("Guided tours");
  Command2 = &add(Kind::CommandButton, "Command2", 4800, 5880, 2055, 375);
  Command2->setCaption("Help topics");
  Command4 = &add(Kind::CommandButton, "Command4", 7080, 5880, 2055, 375);
  Command4->setCaption("Tavolin web page");

  onLoad = [this] {
    ApplyStandardFontToForm(*this);
    for (ui::Control* b : {Command1, Command5, Command2, Command4}) {
      b->setFontName("Arial");
      b->setFontSize(9);
      b->setFontBold(true);
    }
    Text1->setText(ContactText());
  };
  onActivate = [this] {
    StyleTitleLabel(*this, *Label0);
    if (FirstActivation()) Command1->setFocus();
  };
  Command1->onClick = [] { EndModule(); };
  // StartModule ends CONTACT when TOURS starts; a missing TOURS is said once
  // and its button stays off for the rest of the run.
  Command5->onClick = [this] {
    if (!StartModule("TOURS")) Command5->setEnabled(false);
  };
  Command2->onClick = [this] { OpenPage(InFolder(S().MainFolder, "HELP.HTM")); };
  Command4->onClick = [this] {
    // The home address comes from a file of the main folder: only a web
    // address goes to the browser, never a local file under its name.
    const std::string page = HomeAddress() + "TAVOLIN.HTM";
    if (!IsWebAddress(page)) {
      ShowMessage("The Tavolin web page " + page +
                      " is not a web address. The home address of Tavolin is the first line of the file URLNWT.TXT "
                      "in its main folder.",
                  0, "Oops");
      return;
    }
    OpenPage(page);
  };
}

void ContactPage::OpenPage(const std::string& address) { OpenWithBrowser(this, address); }

}  // namespace tav::contact
