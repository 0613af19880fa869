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

// What a caller does around one open. The open follows the desktop's
// opener to its end, the window running on (platform/process.h).
struct AroundOpen {
  // Disabled until the opener has ended (with busyCaption as its caption
  // while that is not empty), then given back, caption and all; may be null.
  ui::Control* button = nullptr;
  std::string busyCaption;
  // The frame is minimized once something shows the document (after
  // opened), and shown again when the viewer that showed it closes, and
  // before a failure is told: no box stands in a minimized frame. An opener
  // that ends while opened still runs (its box stands) is heard after it,
  // and the frame then stays.
  bool minimize = false;
  // Without a word to the user when nothing could show the document.
  bool quiet = false;
  // Once something shows the document, and once the opener has ended with
  // whether it showed it. Neither runs when the form of the open (the
  // button's, else the form given) has gone meanwhile.
  std::function<void()> opened;
  std::function<void(bool shown)> ended;
};

// Opens a document or address with the program the desktop associates with
// it. When none could, the user is told ("Browser Unavailable"). A PDF file
// goes to the desktop's opener without asking for a browser; it fails with
// the message "Document Unavailable". form is the form on whose behalf it
// opens (may be null).
void OpenWithBrowser(ui::Form* form, const std::string& document, AroundOpen around = {});
// The base address of the suite's web pages, ending in "/": the first line
// of URLNWT.TXT in the main folder, else kDefaultHomeAddress.
void HomeAddress(std::string& address);
std::string HomeAddress();
// True for an http:// or https:// address. Only such an address goes to the
// browser: the home address comes from a file of the main folder, and a path
// there must not open (or run) a local file under a paper's name.
bool IsWebAddress(const std::string& address);
// Shows a text file in the desktop's text editor, the window running on:
// the one way the suite opens a text for the user to read or edit. Where the
// desktop names no program for the file's own type, its text editor (the
// program for text files) shows it. When no program could show the file the
// user is told, by the file's name (and its type where the desktop names no
// program for it).
void ShowInTextEditor(const std::string& path, AroundOpen around = {});
void ShowInTextEditor(const std::string& path, ui::Control* button, const std::string& busyCaption = {},
                      const std::function<void(bool shown)>& ended = {});
// The open of a program that steps aside while the document is shown: the
// user is told, once something shows it, that the suite is minimized and
// where to find it again.
AroundOpen MinimizedWhileShown();
// Opens a picture in the desktop's image program; started is 1 when it
// started, else 0 after the message "Cannot import this picture in MS Paint!".
void OpenInPaint(const std::string& file, int& started);

}  // namespace tav
