#pragma once
// What the main window does when its size changes, apart from the window it
// acts on: the front page is rebuilt when the user maximizes, restores or
// resizes the frame on a large screen, and the maximized or normal state
// becomes the full-size mode the next program opens in; on a screen no
// larger than the normal frame the frame cannot stay maximized.
namespace tav {

struct FrameResizeInputs {
  int state = 0;            // the frame's state now: 0 normal, 1 minimized, 2 maximized
  int lastWindowState = 0;  // the state after the previous resize
  double screenScale = 1;   // above 1: the screen is larger than the normal frame
  bool resized = false;     // the client area is no longer the one the front page was drawn for
};

struct FrameResize {
  bool minimized = false;        // only the caption changes (to "TAVOLIN")
  bool reloadFrontPage = false;  // the front page is drawn anew for the new size
  bool restoreNormal = false;    // back to the normal state, at 0,0 and the normal size
  int fullSize = -1;             // the new full-size flag; -1 keeps it
  int lastWindowState = 0;       // to remember for the next resize
};

FrameResize FrameResizeRule(const FrameResizeInputs& in);

}  // namespace tav
