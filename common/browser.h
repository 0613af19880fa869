#pragma once
// Web pages, documents and pictures handed to the desktop's own programs.
#include <string>

#include "platform/ui.h"

namespace tav {

// Used when the main folder holds no URLNWT.TXT.
inline constexpr const char* kDefaultHomeAddress = "https://tavolin.example.org/";

// Opens a document or address with the program the desktop associates with
// it: -1 when that started, else 0 after a message.
int OpenWithBrowser(ui::Form* form, const std::string& document);
// The base address of the suite's web pages, ending in "/".
void HomeAddress(std::string& address);
std::string HomeAddress();
// Opens an address in the browser: 1 when that started, else 0.
int OpenWebPage(const std::string& address);
// Opens a picture in the desktop's image program; started is 1 when it did.
void OpenInPaint(const std::string& file, int& started);

}  // namespace tav
