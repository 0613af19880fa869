// The yardstick of a program's start: a bare Qt Widgets window with one
// label, in the suite's style, that ends as soon as it has been painted once
// (bench/first_paint_vs_bare.sh times it beside the suite's programs).
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

class Window : public QWidget {
 protected:
  void paintEvent(QPaintEvent* event) override {
    QWidget::paintEvent(event);
    std::fflush(nullptr);
    std::_Exit(0);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  Window window;
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(new QLabel(QStringLiteral("Select the variables")));
  window.resize(640, 480);
  window.show();
  return QApplication::exec();
}
