#include "main/TOURS/tours_list.h"

#include <algorithm>

#include "common/browser.h"
#include "common/dates.h"
#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/session.h"
#include "files/tour_files.h"
#include "forms/wallpaper.h"
#include "platform/files.h"
#include "text/core/numtext.h"

namespace tav::tours {

using ui::Kind;

namespace {

constexpr ui::Color kOfflineBlue = ui::Rgb(0, 0, 255);
// The suite's readable red: the online tours' titles are read on white and
// their frame's caption on grey, on which pure red is too faint.
constexpr ui::Color kOnlineRed = kTextRed;

}  // namespace

std::string ToursExplanation(bool online, const std::string& date, const std::vector<std::string>& onlineNames) {
  std::string text =
      "Some of the Tavolin modules come with a guided tour. These guided tours are HTM files, which can be viewed "
      "via the default web browser. The guided tours that are currently available offline in the Tavolin folder "
      "are listed in the ";
  if (online) {
    text +=
        "upper-left (blue) list box, and the available additional guided tours are listed in the lower-left "
        "(red) list box.  ";
    if (!date.empty()) text += "These lists are complete up to " + date + ". ";
    if (onlineNames.size() == 1 && onlineNames[0] == "FLEXMEAN2.HTM") {
      text += "\r\nNote that FLEXMEAN2.HTM is only available online. ";
    } else {
      text +=
          "Because accessing the online guided tours in the lower-left (red) list box may be slow, due to the "
          "many picture files involved, it is strongly recommended that you download them.";
    }
  } else {
    text += "list box at the left. ";
    if (!date.empty()) text += "This list is complete up to " + date + ". ";
  }
  return text +
         "\r\n\r\nDouble-click a HTM file to view, or check 'Click for information only' and click a HTM file to show "
         "the title only. In the first case Tavolin will be minimized: restore it from the desktop's list of open "
         "windows. ";
}

ToursList::ToursList() : Form("Tour1") {
  move(0, 0, 9450, 8085);
  Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 375);
  Label0->setCaption(" Guided tours");
  OffLineFrame = &add(Kind::Frame, "OffLineFrame", 120, 480, 2895, 3135);
  OffLineFrame->setCaption("Available offline:");
  OffLineHTM = &add(Kind::ListBox, "OffLineHTM", 120, 360, 2655, 2580, OffLineFrame);
  OfflineTitle = &add(Kind::ListBox, "OfflineTitle", 240, 5055, 1200, 300, OffLineFrame);
  OfflineTitle->setVisible(false);
  OnlineFrame = &add(Kind::Frame, "OnlineFrame", 120, 3720, 2895, 2175);
  OnlineFrame->setCaption("More available online:");
  OnlineHTM = &add(Kind::ListBox, "OnlineHTM", 120, 360, 2655, 1620, OnlineFrame);
  OnlineTitle = &add(Kind::ListBox, "OnlineTitle", 120, 2880, 1200, 300, OnlineFrame);
  OnlineTitle->setVisible(false);
  Frame2 = &add(Kind::Frame, "Frame2", 3200, 480, 5895, 3975);
  Label1 = &add(Kind::Label, "Label1", 120, 240, 5655, 3615, Frame2);
  Label1->setBorderStyle(1);
  Label1->setBackColor(kWhite);
  Label1->setWordWrap(true);
  Frame1 = &add(Kind::Frame, "Frame1", 3200, 4560, 5895, 1335);
  Frame1->setCaption("Highlighted HTM file");
  Text1 = &add(Kind::TextBox, "Text1", 120, 240, 5655, 975, Frame1);
  Text1->setMultiLine(true);
  Text1->setLocked(true);
  Check1 = &add(Kind::CheckBox, "Check1", 120, 6000, 2895, 375);
  Check1->setCaption("Click for information only");
  Command2 = &add(Kind::CommandButton, "Command2", 7400, 6000, 1695, 375);
  Command2->setCaption("Done");
  List1 = &add(Kind::ListBox, "List1", 6960, 7080, 1200, 300);
  List1->setVisible(false);

  for (ui::Control* c : {OffLineFrame, OnlineFrame}) {
    c->setFontName("Arial");
    c->setFontSize(9);
    c->setFontBold(true);
  }
  OffLineFrame->setForeColor(kOfflineBlue);
  OffLineHTM->setForeColor(kOfflineBlue);
  OnlineFrame->setForeColor(kOnlineRed);
  OnlineHTM->setForeColor(kOnlineRed);

  onLoad = [this] { FormLoad(); };
  onActivate = [this] {
    StyleTitleLabel(*this, *Label0);
    if (FirstActivation()) Check1->setFocus();
  };
  // The offline list takes the label's colour when it stands alone.
  auto offlineColor = [this] { return online_ ? kOfflineBlue : Label1->foreColor(); };
  OffLineHTM->onClick = [this, offlineColor] { ListClick(*OffLineHTM, *OfflineTitle, offlineColor()); };
  OffLineHTM->onDblClick = [this, offlineColor] { ListDoubleClick(*OffLineHTM, *OfflineTitle, offlineColor(), true); };
  OnlineHTM->onClick = [this] { ListClick(*OnlineHTM, *OnlineTitle, kOnlineRed); };
  OnlineHTM->onDblClick = [this] { ListDoubleClick(*OnlineHTM, *OnlineTitle, kOnlineRed, false); };
  Check1->onClick = [this] { Frame1->setVisible(false); };
  Command2->onClick = [] { EndModule(); };
}

void ToursList::FormLoad() {
  ApplyStandardFontToForm(*this);
  const std::string& main = S().MainFolder;
  std::vector<std::string> pages = ui::MatchFiles(main, "*.HTM");
  for (std::string& p : pages) p = UpperCase(p);
  std::sort(pages.begin(), pages.end());
  for (const std::string& p : pages)
    if (p != "HELP.HTM") List1->addItem(p);

  auto fromFolder = [&] {
    for (int i = 0; i < List1->listCount(); ++i) {
      OffLineHTM->addItem(List1->list(i));
      OfflineTitle->addItem(TourFileTitle(ui::JoinPath(main, List1->list(i))));
    }
  };
  std::vector<std::string> onlineNames;
  if (const auto list = ReadTourList(InFolder(main, kTourListFile))) {
    for (const TourListEntry& e : list->entries) {
      if (std::find(pages.begin(), pages.end(), e.file) != pages.end() && e.file != "HELP.HTM") {
        OffLineHTM->addItem(e.file);
        OfflineTitle->addItem(e.title);
      } else {
        OnlineHTM->addItem(e.file);
        OnlineTitle->addItem(e.title);
        onlineNames.push_back(e.file);
        online_ = true;
      }
    }
    // A damaged list still shows what it named, followed by the folder's tours.
    if (list->damaged) {
      online_ = false;
      fromFolder();
    }
  } else {
    fromFolder();
  }

  if (!online_) {
    OffLineFrame->setHeight(OnlineFrame->top() + OnlineFrame->height() - OffLineFrame->top());
    OffLineHTM->setHeight(OfflineTitle->top() - OffLineHTM->top());
    OnlineFrame->setVisible(false);
    OffLineFrame->setForeColor(Label1->foreColor());
    OffLineHTM->setForeColor(Label1->foreColor());
  }
  refresh();
  Frame1->setVisible(false);
  Label1->setCaption(ToursExplanation(online_, ReleaseDateText(), onlineNames));
}

void ToursList::ShowTitle(ui::Control& titles, int index, ui::Color color) {
  Text1->setText(std::string(TrimBlanks(titles.list(index))));
  Frame1->setVisible(true);
  Frame1->setForeColor(color);
  Text1->setForeColor(color);
}

void ToursList::ListClick(ui::Control& list, ui::Control& titles, ui::Color color) {
  Frame1->setVisible(false);
  const int i = list.listIndex();
  if (i < 0) return;
  if (Check1->value() == 1) ShowTitle(titles, i, color);
}

void ToursList::ListDoubleClick(ui::Control& list, ui::Control& titles, ui::Color color, bool offline) {
  Frame1->setVisible(false);
  const int i = list.listIndex();
  if (i < 0) return;  // a double click on an empty list opens nothing
  if (Check1->value() == 1) {
    ShowTitle(titles, i, color);
    return;
  }
  const std::string name = list.list(i);
  // The list shows a tour's name in capitals; the desktop opens the file
  // under the name it has.
  const std::string address =
      offline ? ui::ResolveCase(ui::JoinPath(S().MainFolder, name)) : HomeAddress() + "TavolinTours/" + name;
  if (!offline && !IsWebAddress(address)) {
    ShowMessage("The online tour " + address +
                    " is not a web address. The home address of Tavolin is the first line of the file URLNWT.TXT in "
                    "its main folder.",
                0, "Oops");
    return;
  }
  AroundOpen around;
  around.minimize = true;
  OpenWithBrowser(this, address, std::move(around));
}

}  // namespace tav::tours
