#pragma once
// Web pages, documents and pictures handed to the desktop's own programs:
// the browser, the program associated with a document, and the image
// program for saved plots. Every start goes through an argument list.
#include <functional>
#include <string>

#include "platform/ui.h"

namespace tav {

// Used when the main folder holds no usable URLNWT.TXT.
inline constexpr const char* kDefaultHomeAddress = "https://tavolin.example.org/";
inline constexpr const char* kHomeAddressFile = "URLNWT.TXT";

// Opens a document or address with the program the desktop associates with
// it: -1 when that started, else 0 after the message "Browser Unavailable".
// A PDF file goes to the desktop's opener without asking for a browser; it
// fails with the message "Document Unavailable". form is the form on whose
// behalf it opens (may be null).
int OpenWithBrowser(ui::Form* form, const std::string& document);
// The base address of the suite's web pages, ending in "/": the first line
// of URLNWT.TXT in the main folder, else kDefaultHomeAddress.
void HomeAddress(std::string& address);
std::string HomeAddress();
// True for an http:// or https:// address. Only such an address goes to the
// browser: the home address comes from a file of the main folder, and a path
// there must not open (or run) a local file under a paper's name.
bool IsWebAddress(const std::string& address);
// Opens an address in the browser: 1 when that started, else 0 and no
// message (callers fall back to OpenWithBrowser).
int OpenWebPage(const std::string& address);
// Shows a text file in the desktop's text editor, the window running on:
// the one way the suite opens a text for the user to read or edit. The
// button it is opened from (may be null) is disabled until the editor has
// ended, with busyCaption as its caption while that is not empty, and is
// given back, caption and all, when the editor ends or never started. When
// no program could show the file the user is told, by the file's name.
// ended (may be empty) hears, once the editor has ended, whether it showed
// the file; it does not run when the button's form has gone meanwhile.
void ShowInTextEditor(const std::string& path, ui::Control* button = nullptr, const std::string& busyCaption = {},
                      const std::function<void(bool shown)>& ended = {});
// Opens a picture in the desktop's image program; started is 1 when it
// started, else 0 after the message "Cannot import this picture in MS Paint!".
void OpenInPaint(const std::string& file, int& started);

}  // namespace tav
