#include "main/TAVOLIN/frame_resize.h"

namespace tav {

FrameResize FrameResizeRule(const FrameResizeInputs& in) {
  FrameResize r;
  if (in.state == 1) {
    r.minimized = true;
    r.lastWindowState = 1;
    return r;
  }
  int state = in.state;
  if (in.screenScale > 1) {
    // Coming back from the minimized state (last state 1) the page still fits.
    if (state == 0 && in.lastWindowState == 2) {
      r.reloadFrontPage = true;
      r.fullSize = 0;
    } else if (state == 2 && in.lastWindowState == 0) {
      r.reloadFrontPage = true;
      r.fullSize = 1;
    } else if (in.resized && state == in.lastWindowState) {
      r.reloadFrontPage = true;  // the user has dragged the frame's edge
    }
  } else if (state == 2) {
    r.restoreNormal = true;
    state = 0;
  }
  r.lastWindowState = state;
  if (state == 0) r.fullSize = 0;
  return r;
}

}  // namespace tav
