#include "data/intake_routines.h"

#include <filesystem>
#include <system_error>

#include "platform/app.h"
#include "platform/process.h"
#include "text/core/numtext.h"

namespace tav {
namespace fs = std::filesystem;

namespace {

struct WorkingTimeCounter {
  double lastTick = 0;
  long count = 0;
  // True when the shown count should change.
  bool advance(int16_t mode) {
    const double now = ui::SecondsSinceMidnight();
    if (mode == 1) {
      lastTick = now;
      count = 0;
      return false;
    }
    if (now < lastTick - 1) lastTick = now;  // the clock passed midnight
    if (now - lastTick < 1) return false;
    ++count;
    lastTick = now;
    return true;
  }
  std::string text() const { return FormatNum(static_cast<double>(count), "##############0"); }
};

WorkingTimeCounter& CaptionCounter() {
  static WorkingTimeCounter c;
  return c;
}
WorkingTimeCounter& LabelCounter() {
  static WorkingTimeCounter c;
  return c;
}

}  // namespace

int16_t OpenInExcel(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return 0;
  return ui::OpenDocument(path) ? 1 : 0;
}

void QuitAutomationObject() {}

void ShowWorkingTimeInCaption(int16_t mode) {
  WorkingTimeCounter& c = CaptionCounter();
  if (!c.advance(mode)) return;
  if (ui::Form* frame = ui::FrameWindow()) frame->setCaption("Working time = " + c.text());
}

void ShowWorkingTime(ui::Form& form, ui::Control& label, int16_t mode) {
  WorkingTimeCounter& c = LabelCounter();
  if (!c.advance(mode)) return;
  form.setMousePointer(11);
  label.setCaption(" Working time = " + c.text());
}

}  // namespace tav
