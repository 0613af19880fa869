#pragma once
// The running program as the platform sees it: start-up, the event loop and
// the clock the suite's polling waits use. No Qt types cross this header.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tav::ui {

// Creates the application object; call once, first thing in main().
void InitApp(int& argc, char** argv);
// Runs the event loop until the program ends; returns its exit code.
int RunEventLoop();
// Ends the program at once with the exit code: no further events run. The
// exit hook, when set, runs first.
[[noreturn]] void ExitProgram(int code);
// What the program does on every ExitProgram, however it came to end (the
// work-folder guard lets go of its file). Set once; empty: nothing.
void SetExitHook(std::function<void()> hook);

// Processes the pending window events once.
void DoEvents();
// Processes window events until done() holds (the suite's modal waits).
void WaitUntil(const std::function<bool()>& done);
// The keyboard's place, kept across a modal box: taken when made and given
// back when it goes, so that the keys go on where they went before the box
// (a form that reads its own keys, such as a keyboard menu, gets them again
// without a click). Nothing is given back to a widget that has gone or
// hides meanwhile.
class KeepKeyboardFocus {
 public:
  KeepKeyboardFocus();
  ~KeepKeyboardFocus();
  KeepKeyboardFocus(const KeepKeyboardFocus&) = delete;
  KeepKeyboardFocus& operator=(const KeepKeyboardFocus&) = delete;

 private:
  struct Place;
  std::unique_ptr<Place> place_;
};

// Runs f from the event loop, after the current handler has returned.
void Post(std::function<void()> f);
// Runs f once after ms milliseconds.
void After(int ms, std::function<void()> f);

double SecondsSinceMidnight();

// Screen size in twips (15 twips a pixel).
double ScreenWidthTwips();
double ScreenHeightTwips();

// The part of one screen that windows may take (without panels and docks),
// in twips on the desktop that spans all screens.
struct ScreenArea {
  double left = 0, top = 0, width = 0, height = 0;
};
// Every screen's area, the primary screen first; empty without screens.
std::vector<ScreenArea> ScreenAreasTwips();
// Where a window of this size at this place is moved so that it can be seen
// whole: left where it lies entirely on one area, else into the area it
// overlaps most (the nearest when it overlaps none), as far as the area allows.
// Positions saved on another screen set-up or at another scale factor come
// back usable.
struct WindowPlace {
  double left = 0, top = 0;
};
WindowPlace PlaceOnScreens(double left, double top, double width, double height, const std::vector<ScreenArea>& areas);

// The program file: full path, its folder, and its name without extension
// as spelled on disk.
std::string ExePath();
std::string ExeFolder();
std::string ExeName();
// The suite's icon, a PNG picture in the main folder beside the programs.
inline constexpr const char* kIconFile = "tavolin.png";
// The arguments after the program path that Qt left (Qt takes its own
// options, such as -reverse or -display, before the program sees them).
const std::vector<std::string>& ProgramArguments();
// The folder that was current when the program started.
std::string InitialFolder();

// Twips and pixels: 15 twips a pixel.
inline constexpr double kTwipsPerPixel = 15.0;
inline int ToPixels(double twips) { return static_cast<int>(twips / kTwipsPerPixel + (twips >= 0 ? 0.5 : -0.5)); }
inline double ToTwips(int pixels) { return pixels * kTwipsPerPixel; }

}  // namespace tav::ui
