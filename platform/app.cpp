// The application object, the event loop and the clock.
#include "platform/app.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>
#include <QtGui/QFont>
#include <QtGui/QIcon>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QStyleOptionButton>
#include <QtWidgets/QStyleOptionFocusRect>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <locale>
#include <memory>
#include <utility>

#include "platform/script.h"
#include "platform/ui_internal.h"

namespace tav::ui {
namespace {
QApplication* gApp = nullptr;
std::string gExePath;
std::vector<std::string> gArguments;
std::string gInitialFolder;
int gNesting = 0;

struct NestingGuard {
  NestingGuard() { ++gNesting; }
  ~NestingGuard() { --gNesting; }
};
}  // namespace

int EventNesting() { return gNesting; }

namespace {
// The pointer's events are held back from the forms behind a standing box
// here, before the toolkit delivers them: it gives a clicked widget the
// focus before any event filter hears of the click, and the box must keep
// the focus.
class SuiteApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
        if (HeldFromPointer(receiver)) return true;
        break;
      default:
        break;
    }
    return QApplication::notify(receiver, e);
  }
};
}  // namespace

namespace {
// Qt's own notes about what a headless platform cannot do are not the
// user's concern; real warnings still reach standard error.
void FilterQtMessages(QtMsgType type, const QMessageLogContext&, const QString& msg) {
  if (type == QtDebugMsg || type == QtInfoMsg) return;
  if (msg.contains(QStringLiteral("does not support raise")) || msg.contains(QStringLiteral("XDG_RUNTIME_DIR")) ||
      msg.contains(QStringLiteral("propagateSizeHints")))
    return;
  std::fprintf(stderr, "%s\n", msg.toLocal8Bit().constData());
}
}  // namespace

namespace {
// A stretch of the heap above what the start has used, where the large
// blocks are made, in the system's large pages where it gives them on
// request: a block of tens of megabytes in pages of 4 KiB costs a fault for
// every page, thousands of them. The heap is grown by the stretch at once
// (the padding of one growth) and kept (it stays below the trim
// threshold); nothing in it is written here, and its pages are only made
// when first written, so a program that never needs them pays nothing.
void AskLargePagesForHeap() {
  constexpr size_t kStretch = size_t{192} << 20, kLargePage = size_t{2} << 20, kFirst = size_t{1} << 20,
                   kSmallPagesFirst = size_t{6} << 20;
  mallopt(M_TOP_PAD, static_cast<int>(kStretch));
  void* const first = std::malloc(kFirst);
  mallopt(M_TOP_PAD, 128 << 10);  // the allocator's own padding again
  if (!first) return;
  // The first megabytes above stay in small pages: the start's own small
  // blocks and their successors are made there, and a large page for each
  // would only swell the program.
  const auto from = reinterpret_cast<uintptr_t>(first) + kFirst + kSmallPagesFirst;
  std::free(first);
  const auto low = (from + kLargePage - 1) & ~(kLargePage - 1);
  const auto high = reinterpret_cast<uintptr_t>(sbrk(0)) & ~(kLargePage - 1);
  // Advice only: where it is refused the pages are made as before. The
  // range is an address span of the heap, not an object, so it is named by
  // its number.
  if (high > low && high - low <= kStretch + kFirst)
    madvise(reinterpret_cast<void*>(low), high - low, MADV_HUGEPAGE);  // NOLINT(performance-no-int-to-ptr)
}
}  // namespace

namespace {
// The suite's style: the toolkit's Fusion, whose button faces are drawn once
// for each size, state and palette and kept. Every control has a palette of
// its own, and two equal palettes count as two; a face is drawn for a button
// with the palette of an equal one drawn before, and so is drawn once for
// all the buttons that look alike (the same pixels, drawn once).
class SuiteStyle : public QProxyStyle {
 public:
  SuiteStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element != PE_PanelButtonCommand || !button) {
      QProxyStyle::drawPrimitive(element, option, painter, widget);
      return;
    }
    QStyleOptionButton same(*button);
    same.palette = Shared(option->palette);
    QProxyStyle::drawPrimitive(element, &same, painter, widget);
    // Fusion marks the focused button with the outline it gives the default
    // one too: after Tab a frame inside the face tells which has the keys.
    if ((option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange)) {
      QStyleOptionFocusRect focus;
      focus.QStyleOption::operator=(same);
      focus.rect = option->rect.adjusted(3, 3, -3, -3);
      QProxyStyle::drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
    }
  }

 private:
  const QPalette& Shared(const QPalette& palette) const {
    for (const QPalette& p : palettes_)
      if (p == palette && p.currentColorGroup() == palette.currentColorGroup()) return p;
    palettes_.push_back(palette);
    return palettes_.back();
  }
  mutable std::deque<QPalette> palettes_;  // one of each palette buttons were drawn with
};
}  // namespace

namespace {
// The suite's icon, drawn by the build: the copy in the main folder, beside
// the programs, so that a program run from the build folder shows it as an
// installed one does; else the one the desktop's icon theme has installed.
QIcon SuiteIcon() {
  const QString beside = QString::fromStdString(ExeFolder() + "/" + kIconFile);
  if (QFileInfo::exists(beside)) return QIcon(beside);
  return QIcon::fromTheme(QStringLiteral("tavolin"));
}
}  // namespace

void InitApp(int& argc, char** argv) {
  // The programs make and drop blocks of megabytes one after the other (a
  // data set's values, a model's regressors, their copies). Kept in the
  // heap once freed, a block's pages serve the next one; handed back to the
  // system and asked for again, every page costs a fault each time. Blocks
  // up to 32 MiB, the most the allocator serves from its heap, are made
  // there (a larger threshold is refused, and the one asked for below then
  // also stops the allocator from raising its own).
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  AskLargePagesForHeap();
  // A script can run where there is no screen: use the headless platform then.
  const char* script = std::getenv("TAVOLIN_SCRIPT");
  if (script && *script && !std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") &&
      !std::getenv("WAYLAND_DISPLAY"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  qInstallMessageHandler(FilterQtMessages);
  std::error_code ec;
  gInitialFolder = std::filesystem::current_path(ec).string();
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  gExePath = ec ? std::filesystem::absolute(argv[0]).string() : exe.string();
  // One window class for every program of the suite, so that the desktop
  // groups their windows under one entry and matches them to the suite's
  // menu entry: the X11 instance name comes from "-name" (else from the
  // program's file name), the class from the application's name.
  QCoreApplication::setApplicationName(QStringLiteral("Tavolin"));
  QGuiApplication::setDesktopFileName(QStringLiteral("tavolin"));
  static std::vector<char*> qtArgs;
  static char nameOption[] = "-name";
  static char instanceName[] = "tavolin";
  qtArgs.assign(argv, argv + argc);
  qtArgs.insert(qtArgs.begin() + (argc > 0 ? 1 : 0), {nameOption, instanceName});
  qtArgs.push_back(nullptr);
  static int qtArgc = 0;
  qtArgc = static_cast<int>(qtArgs.size()) - 1;
  gApp = new SuiteApplication(qtArgc, qtArgs.data());
  // The application has taken its own options out of the list; the window
  // system's plugin may leave the name given it above.
  int first = std::min(qtArgc, 1);
  if (qtArgc >= first + 2 && qtArgs[first] == nameOption && qtArgs[first + 1] == instanceName) first += 2;
  gArguments.assign(qtArgs.begin() + first, qtArgs.begin() + qtArgc);
  // The application object takes the desktop's locale into the C library
  // (LC_ALL from the environment); its decimal comma would then change what
  // every conversion of the C library reads and writes. The suite's numbers
  // are written with "." whatever the desktop says, and the one place that
  // asks for the system's decimal mark asks the environment itself.
  std::setlocale(LC_NUMERIC, "C");
  std::locale::global(std::locale::classic());
  QApplication::setWindowIcon(SuiteIcon());
  QApplication::setStyle(new SuiteStyle);
  // A widget is made, and lays out its text, in the application's font before
  // its control gives it the suite's: starting in the suite's own standard
  // font (bold, as the forms give it their controls) spares loading the
  // desktop's and the plain face, which no control shows then. Qt's own
  // pop-ups (tool tips, a text box's context menu) keep the desktop's.
  const QFont desktop = QApplication::font();
  QFont suite(QStringLiteral("Arial"));
  suite.setPixelSize(12);
  suite.setBold(true);
  QApplication::setFont(suite);
  QApplication::setFont(desktop, "QTipLabel");
  QApplication::setFont(desktop, "QMenu");
  QApplication::setQuitOnLastWindowClosed(false);
  // Qt splits a tall fill among the shared pool's threads; the suite's forms
  // are small and the program uses the pool for nothing else, and a thread a
  // processor, each with its own stack and heap, costs a start more than the
  // fills gain. One helper thread does them.
  QThreadPool::globalInstance()->setMaxThreadCount(1);
  StartScriptIfRequested();
}

int RunEventLoop() { return QApplication::exec(); }

namespace {
std::function<void()>& ExitHook() {
  static std::function<void()> hook;
  return hook;
}
}  // namespace

void SetExitHook(std::function<void()> hook) { ExitHook() = std::move(hook); }

void ExitProgram(int code) {
  code = ScriptEndCode(code);
  if (auto hook = std::exchange(ExitHook(), {})) hook();
  std::fflush(nullptr);
  std::_Exit(code);
}

void DoEvents() {
  NestingGuard g;
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void WaitUntil(const std::function<bool()>& done) {
  NestingGuard g;
  NoteModalWait();
  while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

struct KeepKeyboardFocus::Place {
  QPointer<QWidget> widget;
};

KeepKeyboardFocus::KeepKeyboardFocus() : place_(std::make_unique<Place>()) {
  place_->widget = QApplication::focusWidget();
}

KeepKeyboardFocus::~KeepKeyboardFocus() {
  QWidget* w = place_->widget.data();
  if (!w || !w->isVisible() || !w->isEnabled() || QApplication::focusWidget() == w) return;
  w->window()->activateWindow();
  w->setFocus(Qt::OtherFocusReason);
}

void Post(std::function<void()> f) { QMetaObject::invokeMethod(gApp, std::move(f), Qt::QueuedConnection); }

void After(int ms, std::function<void()> f) { QTimer::singleShot(ms, gApp, std::move(f)); }

double SecondsSinceMidnight() {
  const QTime t = QTime::currentTime();
  return t.msecsSinceStartOfDay() / 1000.0;
}

double ScreenWidthTwips() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? ToTwips(s->geometry().width()) : 9600;
}
double ScreenHeightTwips() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? ToTwips(s->geometry().height()) : 7200;
}

std::vector<ScreenArea> ScreenAreasTwips() {
  std::vector<ScreenArea> areas;
  const QScreen* primary = QGuiApplication::primaryScreen();
  auto add = [&areas](const QScreen* s) {
    const QRect r = s->availableGeometry();
    areas.push_back({ToTwips(r.x()), ToTwips(r.y()), ToTwips(r.width()), ToTwips(r.height())});
  };
  if (primary) add(primary);
  for (const QScreen* s : QGuiApplication::screens())
    if (s != primary) add(s);
  return areas;
}

WindowPlace PlaceOnScreens(double left, double top, double width, double height, const std::vector<ScreenArea>& areas) {
  if (areas.empty()) return {left, top};
  auto overlap = [&](const ScreenArea& a) {
    const double w = std::min(left + width, a.left + a.width) - std::max(left, a.left);
    const double h = std::min(top + height, a.top + a.height) - std::max(top, a.top);
    return w > 0 && h > 0 ? w * h : 0.0;
  };
  // How far the window lies from an area it does not touch.
  auto distance = [&](const ScreenArea& a) {
    const double dx = std::max({0.0, a.left - (left + width), left - (a.left + a.width)});
    const double dy = std::max({0.0, a.top - (top + height), top - (a.top + a.height)});
    return dx * dx + dy * dy;
  };
  const ScreenArea* best = &areas.front();
  double most = overlap(*best), nearest = distance(*best);
  for (const ScreenArea& a : areas) {
    if (left >= a.left && top >= a.top && left + width <= a.left + a.width && top + height <= a.top + a.height)
      return {left, top};
    const double o = overlap(a), d = distance(a);
    if (o > most || (most == 0 && o == 0 && d < nearest)) {
      most = o;
      nearest = d;
      best = &a;
    }
  }
  // A window larger than the area keeps its top-left corner, with the title
  // bar, on the area.
  const double l = std::max(best->left, std::min(left, best->left + best->width - width));
  const double t = std::max(best->top, std::min(top, best->top + best->height - height));
  return {l, t};
}

std::string ExePath() { return gExePath; }
std::string ExeFolder() { return std::filesystem::path(gExePath).parent_path().string(); }
std::string ExeName() { return std::filesystem::path(gExePath).stem().string(); }
const std::vector<std::string>& ProgramArguments() { return gArguments; }
std::string InitialFolder() { return gInitialFolder; }

}  // namespace tav::ui
