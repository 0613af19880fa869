// Forms, the frame window that hosts them, the form registry, and the
// routing of Qt's mouse, key and focus events to the suite's events.
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <utility>

#include "platform/app.h"
#include "platform/layout_check.h"
#include "platform/script.h"
#include "platform/ui_internal.h"

namespace tav::ui {
namespace {

std::string Upper(std::string_view s) {
  std::string u(s);
  std::transform(u.begin(), u.end(), u.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return u;
}

Form* gFrame = nullptr;
Form* gActiveForm = nullptr;

struct Registry {
  std::map<std::string, FormFactory> factories;         // upper-case name
  std::map<std::string, std::unique_ptr<Form>> loaded;  // upper-case name
  std::vector<std::unique_ptr<Form>> released;          // waiting for the event loop
};
// Never destroyed: forms still loaded when the program ends must not be torn
// down after the toolkit's own globals are gone.
Registry& Reg() {
  static Registry* r = new Registry;
  return *r;
}

int ShiftState(Qt::KeyboardModifiers m) {
  return ((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) | ((m & Qt::AltModifier) ? 4 : 0);
}
int MouseButtons(Qt::MouseButtons b) {
  return ((b & Qt::LeftButton) ? 1 : 0) | ((b & Qt::RightButton) ? 2 : 0) | ((b & Qt::MiddleButton) ? 4 : 0);
}

int KeyCodeOf(const QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return KeyReturn;
    case Qt::Key_Escape:
      return KeyEscape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:  // Shift+Tab, the shift in the modifiers
      return KeyTab;
    case Qt::Key_Backspace:
      return KeyBack;
    case Qt::Key_Up:
      return KeyUp;
    case Qt::Key_Down:
      return KeyDown;
    case Qt::Key_Left:
      return KeyLeft;
    case Qt::Key_Right:
      return KeyRight;
    case Qt::Key_Delete:
      return KeyDelete;
    case Qt::Key_Home:
      return KeyHome;
    case Qt::Key_End:
      return KeyEnd;
    case Qt::Key_PageUp:
      return KeyPageUp;
    case Qt::Key_PageDown:
      return KeyPageDown;
    case Qt::Key_Shift:
      return KeyShift;
    case Qt::Key_Control:
      return KeyControl;
    case Qt::Key_Alt:
      return KeyAlt;
    default:
      if (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F12) return KeyF1 + (e->key() - Qt::Key_F1);
      if (e->key() >= 0x20 && e->key() < 0x7F) return e->key();
      return 0;
  }
}

// The character code a key produces (0 for keys without one). A key held
// with Alt is a command to the window, not a character.
int AsciiOf(const QKeyEvent* e, int keyCode) {
  if (e->modifiers() & Qt::AltModifier) return 0;
  if (keyCode == KeyReturn || keyCode == KeyEscape || keyCode == KeyBack) return keyCode;
  const QString t = e->text();
  if (t.size() == 1 && t.at(0).unicode() >= 0x20) return t.at(0).unicode();
  return 0;
}

// A mouse event that arrived at a disabled control goes on to the widget
// under it, as if the control were not there; the control never hears of it.
bool PassToContainer(Control& c, QWidget* w, QMouseEvent* me) {
  QWidget* outer = c.impl()->widget;
  QWidget* under = outer ? outer->parentWidget() : nullptr;
  if (!under) return true;
  const QPointF at = w->mapTo(under, me->position());
  QMouseEvent moved(me->type(), at, me->scenePosition(), me->globalPosition(), me->button(), me->buttons(),
                    me->modifiers(), me->pointingDevice());
  QApplication::sendEvent(under, &moved);
  return true;
}

bool gKeyAutoRepeat = false;
std::uint64_t gKeyTime = 0;

// Whether the widget with the keyboard focus lies inside a control that
// lies inside this widget: a key event that reaches the widget came from there.
bool OwnedByInnerControl(QWidget* w) {
  for (QWidget* x = QApplication::focusWidget(); x && x != w; x = x->parentWidget())
    if (ControlOfWidget(x) && w->isAncestorOf(x)) return true;
  return false;
}

// Whether the key event in hand is an auto-repeat, and when it was made, for
// the handlers it runs.
class KeyInHand {
 public:
  explicit KeyInHand(const QKeyEvent* e)
      : before_(std::exchange(gKeyAutoRepeat, e->isAutoRepeat())),
        timeBefore_(std::exchange(gKeyTime, e->timestamp())) {}
  ~KeyInHand() {
    gKeyAutoRepeat = before_;
    gKeyTime = timeBefore_;
  }
  KeyInHand(const KeyInHand&) = delete;
  KeyInHand& operator=(const KeyInHand&) = delete;

 private:
  bool before_;
  std::uint64_t timeBefore_;
};

// Keys that reach a form itself: its KeyDown and KeyPress, then Enter and
// Escape for its default and cancel buttons. True when the key was used.
bool FormKey(Form& f, QKeyEvent* ke) {
  int code = KeyCodeOf(ke);
  const int shift = ShiftState(ke->modifiers());
  if (f.onKeyDown) f.onKeyDown(code, shift);
  if (code == 0 && KeyCodeOf(ke) != 0) return true;
  int ascii = AsciiOf(ke, KeyCodeOf(ke));
  if (ascii && f.onKeyPress) {
    f.onKeyPress(ascii);
    if (ascii == 0) return true;
  }
  Control* d = ascii == KeyReturn ? f.defaultButton() : ascii == KeyEscape ? f.cancelButton() : nullptr;
  if (d && d->enabled() && d->visible()) {
    d->click();
    return true;
  }
  return false;
}

// One router for every widget of the suite: turns Qt's events into the
// events of the control or form the widget belongs to.
class EventRouter : public QObject {
 public:
  bool eventFilter(QObject* obj, QEvent* ev) override {
    // Every event of every widget passes here, most of them (polish, paint,
    // moves, layout requests) of no concern to the suite: they leave before
    // the widget's control and form are looked up by name.
    switch (ev->type()) {
      case QEvent::Show:
      case QEvent::MouseMove:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::FocusIn:
      case QEvent::FocusOut:
        break;
      default:
        return false;
    }
    auto* w = qobject_cast<QWidget*>(obj);
    if (!w) return false;
    Control* c = ControlOfWidget(w);
    Form* f = c ? &c->form() : FormOfWidget(w);
    if (!f) return false;
    switch (ev->type()) {
      case QEvent::Show:
        // A control shown with its window by another road than its form's.
        if (c) c->impl()->settleFont();
        return false;
      case QEvent::MouseMove:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(ev);
        // A disabled control takes no mouse events: they belong to what
        // lies under it, its container or the form.
        if (c && !w->isEnabled()) return PassToContainer(*c, w, me);
        if (ev->type() == QEvent::MouseButtonDblClick) {
          // Lists report theirs from the item under the pointer (see ui_control.cpp).
          if (c && c->onDblClick &&
              (c->kind() == Kind::Label || c->kind() == Kind::PictureBox || c->kind() == Kind::TextBox ||
               c->kind() == Kind::OptionButton || c->kind() == Kind::Frame))
            c->onDblClick();
          return false;
        }
        const double x = ToTwips(static_cast<int>(me->position().x()));
        const double y = ToTwips(static_cast<int>(me->position().y()));
        const int b = MouseButtons(ev->type() == QEvent::MouseMove ? me->buttons() : me->button());
        const int s = ShiftState(me->modifiers());
        if (c) {
          auto& h = ev->type() == QEvent::MouseMove          ? c->onMouseMove
                    : ev->type() == QEvent::MouseButtonPress ? c->onMouseDown
                                                             : c->onMouseUp;
          if (h) h(b, s, x, y);
          if (ev->type() == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton &&
              (c->kind() == Kind::Label || c->kind() == Kind::PictureBox) && c->enabled() && c->onClick)
            c->onClick();
        } else {
          auto& h = ev->type() == QEvent::MouseMove          ? f->onMouseMove
                    : ev->type() == QEvent::MouseButtonPress ? f->onMouseDown
                                                             : f->onMouseUp;
          if (h) h(b, s, x, y);
          if (ev->type() == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton && f->onClick) f->onClick();
        }
        return false;
      }
      case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(ev);
        const KeyInHand inHand(ke);
        // The form's own keys: those that arrive while the form itself is
        // its window's focus (a form without a control that takes it). Keys
        // a control left unused pass through the form's window too; they
        // were the control's.
        if (!c) return w == f->impl()->window && w == w->window()->focusWidget() && FormKey(*f, ke);
        // So do keys that a control inside a container left unused.
        if (c->impl()->widget && OwnedByInnerControl(c->impl()->widget)) return false;
        int code = KeyCodeOf(ke);
        const int shift = ShiftState(ke->modifiers());
        if (f->onKeyDown) f->onKeyDown(code, shift);
        if (c->onKeyDown) c->onKeyDown(code, shift);
        if (code == 0 && KeyCodeOf(ke) != 0) return true;
        int ascii = AsciiOf(ke, KeyCodeOf(ke));
        if (ascii) {
          if (f->onKeyPress) f->onKeyPress(ascii);
          if (c->onKeyPress) c->onKeyPress(ascii);
          if (ascii == 0) return true;
        }
        // A list that acts on a double click acts on Enter as well, and on
        // Space where Space does not toggle a choice, so the keyboard reaches
        // what the mouse does. The form's handlers above may have taken it.
        const bool list = c->kind() == Kind::ListBox || c->kind() == Kind::DirListBox || c->kind() == Kind::FileListBox;
        if (list && c->onDblClick && c->listIndex() >= 0 &&
            (ascii == KeyReturn || (ascii == ' ' && !c->multiSelect()))) {
          c->onDblClick();
          return true;
        }
        if (ascii == KeyReturn) {
          if (c->kind() == Kind::CommandButton) {
            c->click();
            return true;
          }
          const bool multi = c->kind() == Kind::TextBox && c->multiLine();
          Control* d = f->defaultButton();
          if (d && d->enabled() && d->visible()) {
            d->click();
            return true;
          }
          return !multi;  // a single-line box has nothing to do with Enter
        }
        if (ascii == KeyEscape) {
          Control* d = f->cancelButton();
          if (d && d->enabled() && d->visible()) {
            d->click();
            return true;
          }
        }
        return false;
      }
      case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(ev);
        const KeyInHand inHand(ke);
        // As with a key going down: the form's own, or a control's heard by
        // its form first, and heard once.
        if (!c && (w != f->impl()->window || w != w->window()->focusWidget())) return false;
        if (c && c->impl()->widget && OwnedByInnerControl(c->impl()->widget)) return false;
        int code = KeyCodeOf(ke);
        const int shift = ShiftState(ke->modifiers());
        if (f->onKeyUp) f->onKeyUp(code, shift);
        if (c && c->onKeyUp) c->onKeyUp(code, shift);
        return code == 0 && KeyCodeOf(ke) != 0;
      }
      case QEvent::FocusIn: {
        NoteActiveForm(f);
        if (c && c->onGotFocus) c->onGotFocus();
        return false;
      }
      case QEvent::FocusOut: {
        if (c && c->onLostFocus) c->onLostFocus();
        return false;
      }
      default:
        return false;
    }
  }
};

EventRouter* Router() {
  static EventRouter* r = new EventRouter;
  return r;
}

// The frame's top-level window: its close box unloads the form instead of
// destroying the window, so the suite decides how the program ends.
class TopWindow : public QWidget {
 public:
  explicit TopWindow(Form* f) : QWidget(nullptr), form_(f) {}
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    if (form_) Post([f = form_] { f->unload(); });
  }
  void resizeEvent(QResizeEvent*) override {
    if (!form_) return;
    auto* d = form_->impl();
    d->w = ToTwips(width()) + kFrameBorderWidth;
    d->h = ToTwips(height()) + kFrameBorderHeight;
    NoteNormalGeometry();
    if (form_->onResize) form_->onResize();
  }
  void moveEvent(QMoveEvent*) override {
    if (!form_) return;
    // While a window is being shown its frame is still being measured, and
    // x() and y() are off by the frame's width for that moment: a position
    // read then and saved would creep by the frame at every program start.
    // The position is read once the move has settled.
    QPointer<TopWindow> self(this);
    Post([self] {
      if (!self || !self->form_) return;
      self->form_->impl()->l = ToTwips(self->x());
      self->form_->impl()->t = ToTwips(self->y());
    });
    NoteNormalGeometry();
  }
  // The window system may report the size of a window it maximizes before
  // the new state: the geometry is taken as normal only once the events
  // that came with it have run, and only in the normal state then.
  void NoteNormalGeometry() {
    QPointer<TopWindow> self(this);
    Post([self] {
      if (!self || !self->form_ || !self->isVisible() ||
          (self->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        return;
      auto* d = self->form_->impl();
      d->normalL = ToTwips(self->x());
      d->normalT = ToTwips(self->y());
      d->normalW = ToTwips(self->width()) + kFrameBorderWidth;
      d->normalH = ToTwips(self->height()) + kFrameBorderHeight;
    });
  }
  void changeEvent(QEvent* e) override {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && form_) {
      auto* d = form_->impl();
      d->state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
      if (form_->onResize) form_->onResize();
    }
  }
  Form* form_;
};

class ChildWindow : public QWidget {
 public:
  ChildWindow(QWidget* parent, Form* f) : QWidget(parent), form_(f) {}
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    if (form_) Post([f = form_] { f->unload(); });
  }
  void resizeEvent(QResizeEvent*) override {
    if (form_ && form_->onResize) form_->onResize();
  }
  Form* form_;
};

void Install(QWidget* w) { w->installEventFilter(Router()); }

}  // namespace

bool KeyAutoRepeat() { return gKeyAutoRepeat; }
std::uint64_t KeyTime() { return gKeyTime; }

void InstallEventRouter(QWidget* w) {
  Install(w);
  // A control's mouse events are its own: its container and its form hear
  // only of the mouse over their bare surface.
  if (ControlOfWidget(w)) w->setAttribute(Qt::WA_NoMousePropagation);
}

Form* FormOfWidget(QWidget* w) {
  for (QWidget* p = w; p; p = p->parentWidget()) {
    QVariant v = p->property("tavForm");
    if (v.isValid()) return static_cast<Form*>(v.value<void*>());
  }
  return nullptr;
}

Control* ControlOfWidget(QWidget* w) {
  QVariant v = w->property("tavControl");
  return v.isValid() ? static_cast<Control*>(v.value<void*>()) : nullptr;
}

void NoteActiveForm(Form* f) {
  if (!f || f == gActiveForm || f->style() == FormStyle::TopLevel) return;
  Form* old = gActiveForm;
  gActiveForm = f;
  if (old && old->isLoaded() && old->onDeactivate) old->onDeactivate();
  if (f->onActivate) f->onActivate();
}

// The suite's message or input box standing in the frame; nullptr when none
// is shown (or f is that box).
Form* StandingBox(const Form* f) {
  for (const char* name : {kMessageBoxForm, kInputBoxForm}) {
    Form* box = LoadedForm(name);
    if (box && box != f && box->visible() && box->style() == FormStyle::Child) return box;
  }
  return nullptr;
}

bool HeldFromPointer(QObject* receiver) {
  if (!receiver->isWidgetType()) return false;
  Form* box = nullptr;
  for (const char* name : {kMessageBoxForm, kInputBoxForm}) {
    Form* b = LoadedForm(name);
    if (b && b->visible()) box = b;
  }
  if (!box) return false;
  const Form* f = FormOfWidget(static_cast<QWidget*>(receiver));
  return f && f != box;
}

// A box waits for its answer in front of every form it stands over: a form
// raised meanwhile (shown, or brought forward by a timer) goes under it,
// and the keys stay with the box.
bool KeepBoxInFront(const Form* raised) {
  Form* box = StandingBox(raised);
  if (!box) return false;
  box->impl()->window->raise();
  return true;
}

void Form::Impl::applyGeometry(Form& f) {
  if (!window) return;
  if (f.style() == FormStyle::TopLevel) {
    // What the program sets before the window shows, or while it is normal,
    // is its normal geometry.
    if (state == 0 || !window->isVisible()) {
      normalL = l;
      normalT = t;
      normalW = w;
      normalH = h;
    }
    if (state != 0) return;
    window->resize(std::max(1, ToPixels(w - kFrameBorderWidth)), std::max(1, ToPixels(h - kFrameBorderHeight)));
    window->move(ToPixels(l), ToPixels(t));
  } else {
    window->setGeometry(ToPixels(l), ToPixels(t), std::max(1, ToPixels(w)), std::max(1, ToPixels(h)));
  }
}

Form::Form(std::string name, FormStyle style) : name_(std::move(name)), style_(style), d_(std::make_unique<Impl>()) {
  QWidget* w = nullptr;
  if (style == FormStyle::TopLevel) {
    w = new TopWindow(this);
    d_->w = 9600;
    d_->h = 7200;
  } else {
    QWidget* parent = FrameClientWidget();
    w = new ChildWindow(parent, this);
    if (!parent) w->setWindowFlag(Qt::Window);
  }
  w->setProperty("tavForm", QVariant::fromValue<void*>(this));
  w->setMouseTracking(true);
  // A child form's mouse events are its own, not the frame's it lies in.
  w->setAttribute(Qt::WA_NoMousePropagation);
  w->setFocusPolicy(Qt::StrongFocus);
  w->setAutoFillBackground(true);
  w->hide();
  d_->window = w;
  Install(w);
  setBackColor(d_->back);
  d_->applyGeometry(*this);
}

Form::~Form() {
  if (gActiveForm == this) gActiveForm = nullptr;
  // Controls inside containers go first, so no widget is deleted twice.
  for (auto it = owned_.rbegin(); it != owned_.rend(); ++it) it->reset();
  owned_.clear();
  order_.clear();
  if (d_->window) {
    if (auto* t = dynamic_cast<TopWindow*>(d_->window.data())) t->form_ = nullptr;
    if (auto* c = dynamic_cast<ChildWindow*>(d_->window.data())) c->form_ = nullptr;
    delete d_->window.data();
  }
  if (gFrame == this) gFrame = nullptr;
}

Control& Form::add(Kind kind, const std::string& name, double left, double top, double width, double height,
                   Control* container, int index) {
  auto c = std::make_unique<Control>(*this, kind, name, index, container);
  Control& ref = *c;
  owned_.push_back(std::move(c));
  order_.push_back(&ref);
  if (ref.impl()->widget) {
    InstallEventRouter(ref.impl()->widget);
    if (ref.impl()->inner && ref.impl()->inner != ref.impl()->widget) InstallEventRouter(ref.impl()->inner);
    if (kind == Kind::Label || kind == Kind::CheckBox || kind == Kind::OptionButton || kind == Kind::Frame ||
        kind == Kind::CommandButton)
      ref.setBackColor(d_->back);
  }
  ref.move(left, top, width, height);
  return ref;
}

void Form::addWhenNeeded(Kind kind, const std::string& name, double left, double top, double width, double height,
                         Control* container, std::function<void(Control&)> setup) {
  pending_.push_back({kind, name, left, top, width, height, container, std::move(setup)});
}

Control* Form::findMade(std::string_view name, int index) const {
  const std::string u = Upper(name);
  for (Control* c : order_)
    if (c->index() == index && Upper(c->name()) == u) return c;
  return nullptr;
}

Control* Form::find(std::string_view name, int index) const {
  if (Control* c = findMade(name, index)) return c;
  if (index != -1) return nullptr;
  const std::string u = Upper(name);
  // Making a control changes what the form holds, not what it is: the
  // lookup stays a const member for its callers.
  auto* self = const_cast<Form*>(this);
  for (auto it = self->pending_.begin(); it != self->pending_.end(); ++it) {
    if (Upper(it->name) != u) continue;
    Pending p = std::move(*it);
    self->pending_.erase(it);
    Control& c = self->add(p.kind, p.name, p.left, p.top, p.width, p.height, p.container);
    if (p.setup) p.setup(c);
    return &c;
  }
  return nullptr;
}

Control& Form::operator[](std::string_view name) const {
  Control* c = find(name);
  if (!c) throw std::out_of_range("form " + name_ + " has no control " + std::string(name));
  return *c;
}

std::string Form::caption() const { return d_->caption; }
void Form::setCaption(const std::string& s) {
  d_->caption = s;
  if (d_->window) d_->window->setWindowTitle(ToQ(s));
}

double Form::left() const { return d_->l; }
double Form::top() const { return d_->t; }
double Form::width() const { return d_->w; }
double Form::height() const { return d_->h; }
void Form::setLeft(double v) {
  d_->l = v;
  d_->applyGeometry(*this);
}
void Form::setTop(double v) {
  d_->t = v;
  d_->applyGeometry(*this);
}
void Form::setWidth(double v) {
  d_->w = v;
  d_->applyGeometry(*this);
}
void Form::setHeight(double v) {
  d_->h = v;
  d_->applyGeometry(*this);
}
void Form::move(double l, double t, double w, double h) {
  d_->l = l;
  d_->t = t;
  d_->w = w;
  d_->h = h;
  d_->applyGeometry(*this);
}
double Form::normalLeft() const { return style_ == FormStyle::TopLevel ? d_->normalL : d_->l; }
double Form::normalTop() const { return style_ == FormStyle::TopLevel ? d_->normalT : d_->t; }
double Form::normalWidth() const { return style_ == FormStyle::TopLevel ? d_->normalW : d_->w; }
double Form::normalHeight() const { return style_ == FormStyle::TopLevel ? d_->normalH : d_->h; }
void Form::setMinimumSize(double width, double height) {
  if (!d_->window || style_ != FormStyle::TopLevel) return;
  d_->window->setMinimumSize(std::max(1, ToPixels(width - kFrameBorderWidth)),
                             std::max(1, ToPixels(height - kFrameBorderHeight)));
}
double Form::scaleWidth() const {
  if (style_ == FormStyle::TopLevel) return d_->window ? ToTwips(d_->window->width()) : d_->w - kFrameBorderWidth;
  return d_->w;
}
double Form::scaleHeight() const {
  if (style_ == FormStyle::TopLevel) return d_->window ? ToTwips(d_->window->height()) : d_->h - kFrameBorderHeight;
  return d_->h;
}

Color Form::backColor() const { return d_->back; }
void Form::setBackColor(Color c) {
  d_->back = c;
  if (!d_->window) return;
  QPalette pal = d_->window->palette();
  pal.setColor(QPalette::Window, ToQColor(c));
  d_->window->setPalette(pal);
  d_->window->update();
}
Color Form::foreColor() const { return d_->fore; }
void Form::setForeColor(Color c) { d_->fore = c; }
std::string Form::fontName() const { return d_->fontName; }
double Form::fontSize() const { return d_->fontSize; }
bool Form::fontBold() const { return d_->bold; }
void Form::setFontName(const std::string& s) { d_->fontName = s; }
void Form::setFontSize(double p) { d_->fontSize = p; }
void Form::setFontBold(bool b) { d_->bold = b; }
int Form::borderStyle() const { return d_->border; }
void Form::setBorderStyle(int s) { d_->border = s; }
bool Form::enabled() const { return d_->window && d_->window->isEnabled(); }
void Form::setEnabled(bool on) {
  if (d_->window) d_->window->setEnabled(on);
}
int Form::windowState() const { return d_->state; }
void Form::setWindowState(int s) {
  d_->state = s;
  if (!d_->window || style_ != FormStyle::TopLevel) return;
  if (!d_->window->isVisible()) return;  // applied when shown
  if (s == 2)
    d_->window->showMaximized();
  else if (s == 1)
    d_->window->showMinimized();
  else {
    d_->window->showNormal();
    d_->applyGeometry(*this);
  }
}
void Form::setMousePointer(int pointer) {
  if (d_->window) d_->window->setCursor(pointer == 11 ? Qt::WaitCursor : Qt::ArrowCursor);
}

void Form::load() {
  if (loaded_) return;
  loaded_ = true;
  if (onLoad) onLoad();
}

void Form::show() {
  load();
  if (!loaded_ || unloading_ || !d_->window) return;  // Load may have unloaded the form
  if (placement_) std::exchange(placement_, {})();
  // A hidden control gets its font when it is shown (the event router's
  // Show) or measured: a font no control shows is never loaded.
  for (Control* c : order_)
    if (c->visible()) c->impl()->settleFont();
  if (style_ == FormStyle::TopLevel) {
    if (d_->state == 2)
      d_->window->showMaximized();
    else if (d_->state == 1)
      d_->window->showMinimized();
    else
      d_->window->show();
    d_->window->raise();
    d_->window->activateWindow();
  } else {
    // As with any child window, showing one shows its frame.
    if (gFrame && gFrame != this && !gFrame->visible()) gFrame->show();
    d_->window->show();
    d_->window->raise();
    setFocus();
    NoteActiveForm(this);
    KeepBoxInFront(this);
  }
  d_->shown = true;
  // Every widget of a child form just shown has queued a request to be
  // painted later. Left in the queue they would run after the frame's first
  // paint, which already shows them, and paint the whole form a second time;
  // taken now, they only mark what that paint covers anyway. Only the form's
  // own are taken, and not while the frame is maximized or minimized: taken
  // then, they upset the order in which the frame's new state and size reach
  // it from the window system (a maximized main window kept its normal size).
  const QWidget* top = d_->window->window();
  if (style_ == FormStyle::Child &&
      !(top->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
    QCoreApplication::sendPostedEvents(d_->window, QEvent::UpdateLater);
    for (QWidget* w : d_->window->findChildren<QWidget*>()) QCoreApplication::sendPostedEvents(w, QEvent::UpdateLater);
  }
  CheckLayoutWhenShown(*this);
}

namespace {

int gFirstPaintWaits = 0;

// A window that is never exposed (minimized by the window manager) runs its
// waiting work after this long: the work must not wait for the user.
constexpr int kUnseenWindowMilliseconds = 3000;

// The work is posted once the window's expose has been taken in: the expose
// paints the window at once, and the posted work runs after that paint.
void PostFirstPaintWork(std::function<void()> f) {
  Post([f = std::move(f)] {
    --gFirstPaintWaits;
    // The benches time the start to this point (bench/work_folder_calls.sh).
    if (const char* mark = std::getenv("TAVOLIN_BENCH_PAINTED"); mark && *mark) std::ofstream(mark) << "painted\n";
    f();
  });
}

class FirstPaintWatch : public QObject {
 public:
  FirstPaintWatch(QWindow* window, std::function<void()> f) : QObject(window), f_(std::move(f)) {
    window->installEventFilter(this);
    QTimer::singleShot(kUnseenWindowMilliseconds, this, [this] { fire(); });
  }
  ~FirstPaintWatch() override {
    if (f_) --gFirstPaintWaits;  // the window went before it was seen
  }
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) fire();
    return false;
  }

 private:
  void fire() {
    if (!f_) return;
    PostFirstPaintWork(std::exchange(f_, {}));
    deleteLater();
  }
  std::function<void()> f_;
};

}  // namespace

bool FirstPaintWorkPending() { return gFirstPaintWaits > 0; }

void Form::afterFirstPaint(std::function<void()> f) {
  ++gFirstPaintWaits;
  QWidget* top = d_->window ? d_->window->window() : nullptr;
  QWindow* handle = top && top->isVisible() ? top->windowHandle() : nullptr;
  if (handle && !handle->isExposed()) {
    new FirstPaintWatch(handle, std::move(f));
    return;
  }
  // Already seen (a message box of the start let the events through): what
  // is queued for it is painted now, before the work.
  if (handle) top->repaint();
  PostFirstPaintWork(std::move(f));
}

void Form::hide() {
  if (d_->window) d_->window->hide();
  if (gActiveForm == this) gActiveForm = nullptr;
}

bool Form::visible() const { return d_->window && d_->window->isVisible(); }

void Form::unload() {
  if (!loaded_ && !d_->shown) {
    ReleaseForm(this);
    return;
  }
  if (unloading_) return;
  unloading_ = true;
  if (onUnload) onUnload();
  hide();
  for (Control* c : order_)
    if (c->kind() == Kind::Timer) c->setEnabled(false);
  loaded_ = false;
  ReleaseForm(this);
}

void Form::setFocus() {
  if (!d_->window || !d_->window->isVisible()) return;
  if (style_ == FormStyle::TopLevel) {
    d_->window->activateWindow();
    return;
  }
  d_->window->raise();
  if (KeepBoxInFront(this)) return;
  QWidget* fw = d_->window->focusWidget();
  if (fw && fw->isEnabled() && fw->isVisible() && d_->window->isAncestorOf(fw))
    fw->setFocus(Qt::OtherFocusReason);
  else
    d_->window->setFocus(Qt::OtherFocusReason);
}

bool Form::isActive() const { return gActiveForm == this; }

void Form::refresh() {
  if (d_->window) d_->window->repaint();
}

bool Form::saveScreenshot(const std::string& path) const {
  if (!d_->window) return false;
  return d_->window->grab().save(ToQ(path));
}

Control* Form::defaultButton() const {
  for (Control* c : order_)
    if (c->kind() == Kind::CommandButton && c->isDefault()) return c;
  return nullptr;
}
Control* Form::cancelButton() const {
  for (Control* c : order_)
    if (c->kind() == Kind::CommandButton && c->isCancel()) return c;
  return nullptr;
}

void SetFrameWindow(Form* frame) { gFrame = frame; }
Form* FrameWindow() { return gFrame; }
QWidget* FrameClientWidget() { return gFrame ? gFrame->impl()->window.data() : nullptr; }
double FrameClientWidth() { return gFrame ? gFrame->scaleWidth() : 9600 - kFrameBorderWidth; }
double FrameClientHeight() { return gFrame ? gFrame->scaleHeight() : 7200 - kFrameBorderHeight; }

void RegisterForm(const std::string& name, FormFactory factory) { Reg().factories[Upper(name)] = std::move(factory); }

Form* FormByName(std::string_view name) {
  auto f = Reg().factories.find(Upper(name));
  return FormByName(name, f == Reg().factories.end() ? FormFactory{} : f->second);
}

Form* FormByName(std::string_view name, const FormFactory& make) {
  const std::string u = Upper(name);
  auto& r = Reg();
  auto it = r.loaded.find(u);
  if (it != r.loaded.end() && it->second) return it->second.get();
  if (!make) return nullptr;
  auto form = make();
  Form* raw = form.get();
  r.loaded[u] = std::move(form);
  return raw;
}

Form* LoadedForm(std::string_view name) {
  auto& r = Reg();
  auto it = r.loaded.find(Upper(name));
  return it != r.loaded.end() ? it->second.get() : nullptr;
}

std::vector<Form*> LoadedForms() {
  std::vector<Form*> v;
  for (auto& [n, f] : Reg().loaded)
    if (f && f->isLoaded()) v.push_back(f.get());
  return v;
}

// Released forms die only when no handler can still be running on them: at
// the outermost event loop, not inside a wait or DoEvents.
void PostRelease() {
  Post([] {
    if (EventNesting() > 0) {
      After(50, [] { PostRelease(); });
      return;
    }
    Reg().released.clear();
  });
}

void ReleaseForm(Form* form) {
  auto& r = Reg();
  for (auto it = r.loaded.begin(); it != r.loaded.end(); ++it) {
    if (it->second.get() == form) {
      r.released.push_back(std::move(it->second));
      r.loaded.erase(it);
      PostRelease();
      return;
    }
  }
}

void SetScreenMousePointer(int pointer) {
  QApplication::restoreOverrideCursor();
  if (pointer == 11) QApplication::setOverrideCursor(Qt::WaitCursor);
}

}  // namespace tav::ui
