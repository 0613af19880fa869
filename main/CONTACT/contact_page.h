#pragma once
// CONTACT's one form: the text on writing to the author, and the buttons to
// the help page, the suite's web page and the guided tours.
#include <string>

#include "platform/ui.h"

namespace tav::contact {

// The address that closes the contact text.
inline constexpr const char* kAuthorMailAddress = "author@tavolin.example.org";

// The contact text, paragraph by paragraph; it ends with the author's
// address and one line break.
std::string ContactText();

class ContactPage : public ui::Form {
 public:
  ContactPage();

  ui::Control *Label0, *Text1, *Command1, *Command5, *Command2, *Command4;

 private:
  void OpenPage(const std::string& address);
};

}  // namespace tav::contact
