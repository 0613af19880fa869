// The work a window's first view does not show waits for that view: it runs
// after the window's first paint, where work posted when the window is shown
// runs before it (the paint waits for the window system's expose). A script,
// like a user, does nothing in the window until that work has begun.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QObject>

#include <chrono>
#include <memory>

#include "platform/app.h"
#include "platform/ui_internal.h"
#include "tests/platform/test_form.h"

namespace tav::test {
namespace {

class PaintCount : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
  int paints = 0;
};

TEST(FirstPaint, TheWorkWaitingForTheFirstViewRunsAfterThePaintAndPostedWorkBefore) {
  EnsureApp();
  PaintCount count;
  qApp->installEventFilter(&count);
  auto form = std::make_unique<ui::Form>("FirstView", ui::FormStyle::TopLevel);
  form->move(0, 0, 6000, 4000);
  form->add(ui::Kind::PictureBox, "Picture1", 120, 120, 3000, 1500);
  form->show();
  int paintsAtPost = -1, paintsAtWork = -1;
  bool pendingInWork = true;
  ui::Post([&] { paintsAtPost = count.paints; });
  form->afterFirstPaint([&] {
    paintsAtWork = count.paints;
    pendingInWork = ui::FirstPaintWorkPending();
  });
  EXPECT_TRUE(ui::FirstPaintWorkPending());
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (paintsAtWork < 0 && std::chrono::steady_clock::now() < giveUp)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  qApp->removeEventFilter(&count);
  EXPECT_EQ(paintsAtPost, 0) << "posted work ran after the paint: nothing to show here";
  EXPECT_GT(paintsAtWork, 0) << "the waiting work ran before the window was painted";
  EXPECT_FALSE(pendingInWork) << "a script would not answer the work's message boxes";
  EXPECT_FALSE(ui::FirstPaintWorkPending());

  // A window already seen paints what is queued for it first, then runs the work.
  int paintsBefore = count.paints;
  qApp->installEventFilter(&count);
  form->add(ui::Kind::Label, "Label1", 120, 2000, 1500, 300).setCaption("later");
  paintsAtWork = -1;
  form->afterFirstPaint([&] { paintsAtWork = count.paints; });
  while (paintsAtWork < 0 && std::chrono::steady_clock::now() < giveUp)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  qApp->removeEventFilter(&count);
  EXPECT_GT(paintsAtWork, paintsBefore);
  form->unload();
}

}  // namespace
}  // namespace tav::test
