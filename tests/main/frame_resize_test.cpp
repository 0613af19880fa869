// The main window's resize rules: when the front page is drawn anew, which
// full-size mode the next program inherits, and the small screen on which
// the frame can neither stay maximized nor change its size.
#include "main/TAVOLIN/frame_resize.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(FrameResize, FollowsTheUsersChoiceOfSizeOnlyWhereTheScreenAllowsIt) {
  const struct Case {
    const char* what;
    FrameResizeInputs in;
    bool minimized, reload, restoreNormal;
    int fullSize, last;
  } cases[] = {
      {"minimized from normal", {1, 0, 1.5}, true, false, false, -1, 1},
      {"minimized from maximized", {1, 2, 1.5}, true, false, false, -1, 1},
      {"user maximizes", {2, 0, 1.5}, false, true, false, 1, 2},
      {"user restores", {0, 2, 1.5}, false, true, false, 0, 0},
      {"normal again after minimized", {0, 1, 1.5}, false, false, false, 0, 0},
      {"maximized again after minimized", {2, 1, 1.5}, false, false, false, -1, 2},
      {"resized while maximized", {2, 2, 1.5}, false, false, false, -1, 2},
      {"resized while normal", {0, 0, 1.5}, false, false, false, 0, 0},
      {"maximized on a small screen", {2, 0, 1}, false, false, true, 0, 0},
      {"maximized again on a small screen", {2, 2, 1}, false, false, true, 0, 0},
      {"normal on a small screen", {0, 0, 1}, false, false, false, 0, 0},
      {"minimized on a small screen", {1, 0, 1}, true, false, false, -1, 1},
      {"edge dragged while normal", {0, 0, 1.5, true}, false, true, false, 0, 0},
      {"screen changed while maximized", {2, 2, 1.5, true}, false, true, false, -1, 2},
      {"back from minimized to another size", {0, 1, 1.5, true}, false, false, false, 0, 0},
      {"edge dragged on a small screen", {0, 0, 1, true}, false, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FrameResize r = FrameResizeRule(c.in);
    EXPECT_EQ(r.minimized, c.minimized);
    EXPECT_EQ(r.reloadFrontPage, c.reload);
    EXPECT_EQ(r.restoreNormal, c.restoreNormal);
    EXPECT_EQ(r.fullSize, c.fullSize);
    EXPECT_EQ(r.lastWindowState, c.last);
  }
}

}  // namespace
}  // namespace tav
