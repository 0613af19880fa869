#include "common/dialogs.h"

namespace tav {
namespace {
DialogProvider* gProvider = nullptr;
}

DialogProvider* SetDialogProvider(DialogProvider* provider) {
  DialogProvider* old = gProvider;
  gProvider = provider;
  return old;
}

int MessageBox(const std::string& text, int style, const std::string& title) {
  return gProvider ? gProvider->messageBox(text, style, title) : kNoAnswer;
}

int ShowMessage(const std::string& text, int /*style*/, const std::string& title) { return MessageBox(text, 0, title); }

std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                    const std::string& defaultText) {
  if (!gProvider) return std::nullopt;
  return gProvider->inputBox(prompt, title, defaultText);
}

}  // namespace tav
