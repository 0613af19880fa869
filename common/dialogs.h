#pragma once
// The suite's own message box and input box, as the common library sees them.
// The shared forms install the real boxes at start-up; tests may install a
// scripted provider. Without a provider a message box answers 0 and an input
// box is cancelled (the answer of a box closed without a button).
#include <optional>
#include <string>

namespace tav {

class DialogProvider {
 public:
  virtual ~DialogProvider() = default;
  virtual int messageBox(const std::string& text, int style, const std::string& title) = 0;
  // The trimmed text after OK (which may be empty); nothing after Cancel,
  // Escape or a close of the box.
  virtual std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                              const std::string& defaultText) = 0;
};

// Installs the provider used by the calls below; returns the previous one.
DialogProvider* SetDialogProvider(DialogProvider* provider);

// Button sets: 0 OK; 1 OK, Cancel; 2 Abort, Retry, Ignore; 3 No, Cancel, Yes;
// 4 No, Yes; 5 Cancel, Retry. Answers: 1 OK, 2 Cancel, 3 Abort, 4 Retry,
// 5 Ignore, 6 Yes, 7 No. A box ended without a button (Escape, a close) gives
// its Cancel, else its No, so that no caller reads it as Yes or OK; 0 where
// it has neither.
enum Answer : int { kNoAnswer = 0, kOK = 1, kCancel = 2, kAbort = 3, kRetry = 4, kIgnore = 5, kYes = 6, kNo = 7 };

int MessageBox(const std::string& text, int style, const std::string& title);
// OK only, whatever the style; returns what MessageBox returns.
int ShowMessage(const std::string& text, int style, const std::string& title);
// The trimmed text after OK (an empty one when nothing was typed); nothing
// after Cancel, Escape or a close: the caller tells the two apart.
[[nodiscard]] std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                                  const std::string& defaultText);

}  // namespace tav
