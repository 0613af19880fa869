#include "common/session_header.h"

#include <ctime>
#include <fstream>
#include <string>

#include "common/dates.h"
#include "common/session.h"
#include "text/core/output_text.h"

namespace tav {
namespace {

std::string TwoDigits(int v) { return {static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)}; }

std::string NowTimeText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return TwoDigits(local.tm_hour) + ":" + TwoDigits(local.tm_min) + ":" + TwoDigits(local.tm_sec);
}

}  // namespace

std::filesystem::path OutputTextPath() { return std::filesystem::path("TAVOLIN.DAT") / "OUTPUT.TXT"; }

void WriteSessionHeader() { WriteSessionHeader(TodayText(), NowTimeText()); }

void WriteSessionHeader(std::string_view dateText, std::string_view timeText) {
  const std::string& startFolder = S().StartFolder;
  std::error_code error;
  if (startFolder.empty()) return;
  std::filesystem::current_path(startFolder, error);
  if (error) return;

  const std::filesystem::path path = OutputTextPath();
  {
    // Creates the file when there is none; fails when the data folder is gone.
    std::ofstream create(path, std::ios::binary | std::ios::app);
    if (!create) return;
  }
  bool hasText = false;
  {
    std::ifstream in(path, std::ios::binary);
    hasText = in && in.peek() != std::ifstream::traits_type::eof();
  }
  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (!out) return;
  out << SessionHeaderText(hasText, CompileDateText(), dateText, timeText);
}

}  // namespace tav
