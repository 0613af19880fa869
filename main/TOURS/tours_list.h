#pragma once
// TOURS's one form: the tours available offline (pages of the main folder)
// and online only (named in TOURSLIST.TXT but not in the main folder).
#include <string>
#include <vector>

#include "platform/ui.h"

namespace tav::tours {

// The explanation beside the lists: online is whether tours are offered
// online only; date the release date (empty: no date sentence); onlineNames
// the online-only pages.
std::string ToursExplanation(bool online, const std::string& date, const std::vector<std::string>& onlineNames);

class ToursList : public ui::Form {
 public:
  ToursList();

  ui::Control *Label0, *OffLineFrame, *OffLineHTM, *OfflineTitle, *OnlineFrame, *OnlineHTM, *OnlineTitle;
  ui::Control *Frame2, *Label1, *Frame1, *Text1, *Check1, *Command2, *List1;

 private:
  void FormLoad();
  void ShowTitle(ui::Control& titles, int index, ui::Color color);
  void ListClick(ui::Control& list, ui::Control& titles, ui::Color color);
  void ListDoubleClick(ui::Control& list, ui::Control& titles, ui::Color color, bool offline);

  bool online_ = false;
};

}  // namespace tav::tours
