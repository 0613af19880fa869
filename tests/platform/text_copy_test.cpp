// Text of a multi-line results box is selected with the mouse and copied
// with Ctrl+C through the window system's events, as a user does it; the
// box stays read-only while it lets its text go.
#include <gtest/gtest.h>

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPlainTextEdit>

#include <memory>

#include "platform/ui_internal.h"
#include "tests/platform/test_form.h"

namespace tav::test {
namespace {

using ui::Kind;

class ResultsBox : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    form = std::make_unique<ui::Form>("Results", ui::FormStyle::TopLevel);
    form->move(0, 0, 9000, 6000);
    text = &form->add(Kind::TextBox, "Text1", 120, 120, 8000, 4000);
    text->setMultiLine(true);
    text->setLocked(true);
    text->setScrollBars(3);
    text->setText("Coefficient 1.2345\r\nR-square 0.9\r\n");
    form->show();
    QApplication::clipboard()->setText("before");
    box = qobject_cast<QPlainTextEdit*>(text->impl()->widget);
    ASSERT_NE(box, nullptr);
    WaitExposed();
  }
  // The form's window is exposed before the first event is sent.
  void WaitExposed() { ASSERT_TRUE(QTest::qWaitForWindowExposed(box->window())); }
  // The point where the character at column col of the first line starts.
  QPoint FirstLine(int col) const {
    QTextCursor c(box->document());
    c.setPosition(col);
    return box->cursorRect(c).center();
  }

  std::unique_ptr<ui::Form> form;
  ui::Control* text = nullptr;
  QPlainTextEdit* box = nullptr;
};

TEST_F(ResultsBox, ADragSelectsAndCtrlCCopiesWhileTheTextStays) {
  QWidget* view = box->viewport();
  QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, FirstLine(0));
  QTest::mouseMove(view, FirstLine(6));
  QTest::mouseMove(view, FirstLine(11));
  QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, FirstLine(11));
  EXPECT_EQ(box->textCursor().selectedText().toStdString(), "Coefficient");
  EXPECT_TRUE(box->hasFocus()) << "a click puts the keyboard on the box";
  QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "Coefficient");

  // Typing, pasting and deleting change nothing.
  QTest::keyClick(box, Qt::Key_X);
  QTest::keyClick(box, Qt::Key_Delete);
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(text->text(), "Coefficient 1.2345\r\nR-square 0.9\r\n");
}

TEST_F(ResultsBox, CtrlACopiesTheWholeTextFromTheKeyboard) {
  QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, FirstLine(3));
  ASSERT_TRUE(box->hasFocus());
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "Coefficient 1.2345\nR-square 0.9\n");
  // Home, then Shift with the arrow keys, select from the keyboard too.
  QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
  for (int i = 0; i < 4; ++i) QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "Coef");
}

}  // namespace
}  // namespace tav::test
