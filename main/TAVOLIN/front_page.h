#pragma once
// The front page TavolinFront: the product title over a light grey ground
// and, across its top, the drawn menu.
//
// The drawn menu is made of labels a script can drive:
//   Label1(0)..Label1(7)  the bar: Help, Level, File, Menu, Tours, Tools, WWW,
//                         Exit; Label1(8) is the filler to the bar's end.
//   Label2(0)..Label2(20) the drop-down column of the top label last hovered
//                         or clicked: row 0 its header, row 1 a separator,
//                         rows 2 on the visible items in menu order.
//   Label3(0)..Label3(20) the sub-menu column of the drop-down entry last
//                         hovered, laid out the same way.
// A click on Label1(i) opens its column (Help and Tours run at once); moving
// onto Label2(i) opens its sub-menu; a click on an entry runs its command.
// Disabled items are disabled labels.
#include <memory>

#include "platform/ui.h"

namespace tav {

inline constexpr const char* kFrontPage = "TavolinFront";
std::unique_ptr<ui::Form> MakeFrontPage();

// Texts of the title block.
inline constexpr const char* kProductTitle = "Tavolin";
inline constexpr const char* kProductTitle2 = "Econometrics";
inline constexpr const char* kAuthorName = "Hendrik Vanter";
inline constexpr const char* kMakerName = "Dunmore National University";

}  // namespace tav
