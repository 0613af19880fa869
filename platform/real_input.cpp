/*
 * Turns a script's mouse and key steps into Qt events sent to top-level windows, so that Qt itself
 * picks the widget that gets them. Mouse steps go through Locate, which finds a point and reports
 * what is in the way, and then Deliver. Key steps are parsed into a KeyChord and go through
 * SendKey, on which TypeKeys also builds. Failures come back as text worded to follow "waiting
 * for", and the empty text means success. Events are sent synchronously, so handlers may close
 * windows between two of them; windows are therefore held in QPointers and checked again before
 * each send.
 */
#include "platform/real_input.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cctype>

#include "platform/ui_internal.h"

namespace tav::ui {
namespace {

// The unsigned char parameter matters: std::toupper is undefined for negative values, which the
// bytes of non-ASCII text can be where char is signed.
std::string InputUpper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// The name of the control a widget belongs to, for messages.
std::string ControlNameOf(QWidget* w) {
  // Climbs from the innermost widget outwards, so the nearest enclosing control is named before
  // the form that holds it.
  for (QWidget* x = w; x; x = x->parentWidget()) {
    if (Control* c = ControlOfWidget(x)) return c->displayName();
    if (Form* f = FormOfWidget(x); f && f->impl()->window == x) return "the form " + f->name();
  }
  return "another window";
}

// Hands one mouse event to the top-level window, at a point of it.
void Deliver(const QPointer<QWidget>& top, QEvent::Type type, const QPoint& at, Qt::MouseButton button,
             Qt::MouseButtons buttons) {
  // The pointer is null once an earlier event has destroyed the window; the rest of the sequence
  // is then dropped silently.
  QWindow* window = top ? top->windowHandle() : nullptr;
  if (!window) return;
  // The global position is worked out anew for each event, so it stays right if a handler has
  // moved the window. The buttons argument is the state after the event: left for a press, none
  // for its release.
  QMouseEvent e(type, QPointF(at), QPointF(at), QPointF(top->mapToGlobal(at)), button, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &e);
}

Qt::KeyboardModifiers QtModifiers(int shiftMask) {
  Qt::KeyboardModifiers m;
  if (shiftMask & ShiftKey) m |= Qt::ShiftModifier;
  if (shiftMask & CtrlKey) m |= Qt::ControlModifier;
  if (shiftMask & AltKey) m |= Qt::AltModifier;
  return m;
}

struct NamedKey {
  const char* name;
  int key;
  // What the key types; empty for keys that only move or delete.
  const char* text;
};
constexpr NamedKey kNamedKeys[] = {{"ENTER", Qt::Key_Return, "\r"},
                                   {"RETURN", Qt::Key_Return, "\r"},
                                   {"ESCAPE", Qt::Key_Escape, "\x1b"},
                                   {"ESC", Qt::Key_Escape, "\x1b"},
                                   {"TAB", Qt::Key_Tab, "\t"},
                                   {"SPACE", Qt::Key_Space, " "},
                                   {"BACKSPACE", Qt::Key_Backspace, "\b"},
                                   {"DELETE", Qt::Key_Delete, ""},
                                   {"HOME", Qt::Key_Home, ""},
                                   {"END", Qt::Key_End, ""},
                                   {"PAGEUP", Qt::Key_PageUp, ""},
                                   {"PAGEDOWN", Qt::Key_PageDown, ""},
                                   {"UP", Qt::Key_Up, ""},
                                   {"DOWN", Qt::Key_Down, ""},
                                   {"LEFT", Qt::Key_Left, ""},
                                   {"RIGHT", Qt::Key_Right, ""}};

// Where a person would point at the control: the top-level window and the
// point in it. Returns why no one could, or the empty text.
std::string Locate(Control& c, int item, QPointer<QWidget>& top, QPoint& at) {
  QWidget* target = c.impl()->widget;
  if (!target) return c.displayName() + " has no place on the screen";
  if (!target->isVisible()) return c.displayName() + " to be visible";
  QPoint local = target->rect().center();
  // A negative item means the control itself, aimed at by its centre.
  if (item >= 0) {
    auto* view = qobject_cast<QAbstractItemView*>(target);
    if (!view || !view->model()) return c.displayName() + " to be a list";
    if (item >= view->model()->rowCount()) return "item " + std::to_string(item) + " in " + c.displayName();
    const QModelIndex index = view->model()->index(item, 0);
    // A person scrolls the list until the item shows.
    view->scrollTo(index);
    // visualRect is in the viewport's coordinates, so target has to change together with local or
    // the mapping below would be off by the list's border.
    target = view->viewport();
    local = view->visualRect(index).center();
  }
  top = target->window();
  // A minimized window shows nothing a person could point at.
  if (top->isMinimized()) return c.displayName() + " on the screen (its window is minimized)";
  at = target->mapTo(top, local);
  if (!top->rect().contains(at)) return c.displayName() + " to lie inside its window";
  QWidget* under = top->childAt(at);
  // childAt gives null where no child lies at the point, which leaves the window's own surface.
  if (!under) under = top;
  // A widget inside the target counts as the target, so a control built of several widgets does
  // not appear to cover itself.
  if (under != target && !target->isAncestorOf(under))
    return c.displayName() + " not to be covered (" + ControlNameOf(under) + " lies over its centre)";
  return {};
}

}  // namespace

// Not a pure query: for an item, Locate scrolls the list to it.
std::string MouseTargetProblem(Control& c, int item) {
  QPointer<QWidget> top;
  QPoint at;
  return Locate(c, item, top, at);
}

std::string SendMouse(Control& c, MouseAction action, int item) {
  QPointer<QWidget> top;
  QPoint at;
  // Located afresh even if the caller has just asked MouseTargetProblem, since the script driver
  // posts its actions and the layout may change before they run.
  if (std::string problem = Locate(c, item, top, at); !problem.empty()) return problem;
  Deliver(top, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
  if (action == MouseAction::Move) return {};
  // The first event may have closed the window or moved what lay there:
  // the press goes wherever the pointer now is, as it would for a person.
  Deliver(top, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  Deliver(top, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  // A double click is four events after the move: press, release, double click, release. Widgets
  // get the double-click event in place of a second press.
  if (action == MouseAction::DoubleClick) {
    Deliver(top, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    Deliver(top, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  }
  return {};
}

std::string ParseKeyChord(const std::string& spec, KeyChord& chord) {
  // Clears what an earlier parse left. After an error the chord may hold the modifiers read so
  // far, so use it only when the result is empty.
  chord = {};
  if (spec.empty()) return "a key must follow";
  std::string rest = spec;
  // Modifiers: every part before the last "+" (a lone "+" is the plus key).
  for (;;) {
    const auto plus = rest.find('+');
    // A "+" at the very end is not a separator. "Ctrl++" gives Ctrl and leaves "+", the plus key;
    // "Ctrl+" stays whole and is refused below as no key.
    if (plus == std::string::npos || plus + 1 >= rest.size()) break;
    const std::string mod = InputUpper(rest.substr(0, plus));
    if (mod == "ALT")
      chord.modifiers |= AltKey;
    else if (mod == "CTRL" || mod == "CONTROL")
      chord.modifiers |= CtrlKey;
    else if (mod == "SHIFT")
      chord.modifiers |= ShiftKey;
    else
      return "\"" + rest.substr(0, plus) + "\" is not a modifier (Alt, Ctrl or Shift)";
    rest = rest.substr(plus + 1);
  }
  const std::string name = InputUpper(rest);
  for (const NamedKey& k : kNamedKeys)
    if (name == k.name) {
      chord.key = k.key;
      chord.text = k.text;
      return {};
    }
  // The size test lets a lone "F" through to the single characters below.
  if (name.size() >= 2 && name[0] == 'F' &&
      std::all_of(name.begin() + 1, name.end(), [](unsigned char ch) { return std::isdigit(ch); })) {
    const int n = std::stoi(name.substr(1));
    if (n < 1 || n > 12) return "there is no key " + rest;
    // Qt numbers the function keys consecutively: F10 is Key_F1 + 9. The text stays empty.
    chord.key = Qt::Key_F1 + (n - 1);
    return {};
  }
  const QString q = ToQ(rest);
  // QString counts UTF-16 units, so a character that needs a surrogate pair has size 2 and is
  // refused.
  if (q.size() != 1) return "\"" + rest + "\" is not a key (a key name or one character)";
  const QChar ch = q.at(0);
  // Qt's codes for Latin letters are those of the capitals, so "x" and "X" give the same key and
  // differ in text.
  chord.key = ch.toUpper().unicode();
  // Ctrl with an ASCII letter types a control character: for Ctrl+A, 'A' - 'A' + 1 = 1. Ctrl with
  // another character types nothing. Shift only changes case, so Shift+1 still types "1".
  if (chord.modifiers & CtrlKey)
    chord.text = ch.unicode() < 128 && ch.isLetter()
                     ? std::string(1, static_cast<char>(ch.toUpper().unicode() - 'A' + 1))
                     : std::string();
  else
    chord.text = FromQ((chord.modifiers & ShiftKey) ? QString(ch.toUpper()) : QString(ch));
  return {};
}

std::string SendKey(const KeyChord& chord, KeyAction action) {
  QPointer<QWindow> window = QGuiApplication::focusWindow();
  // No window has the focus, so the frame's native window is taken; it may not exist yet, which
  // ends in the message below.
  if (!window) {
    Form* frame = FrameWindow();
    QWidget* top = frame && frame->impl()->window ? frame->impl()->window->window() : nullptr;
    window = top ? top->windowHandle() : nullptr;
  }
  if (!window) return "a window to take the key";
  const Qt::KeyboardModifiers mods = QtModifiers(chord.modifiers);
  const QString text = ToQ(chord.text);
  const bool repeat = action == KeyAction::Repeat;
  auto send = [&](QEvent::Type type) {
    // Each event may have closed the window: the next goes where the focus is now.
    if (QWindow* now = QGuiApplication::focusWindow()) window = now;
    // The window was closed and nothing took the focus: the remaining events are dropped, and
    // SendKey still reports success.
    if (!window) return;
    QKeyEvent e(type, chord.key, mods, text, repeat);
    QCoreApplication::sendEvent(window, &e);
  };
  // The order of these three lines makes the sequences: Repeat sends release then press, Stroke
  // press then release, Down the press alone and Up the release alone.
  if (action == KeyAction::Repeat) send(QEvent::KeyRelease);
  if (action != KeyAction::Up) send(QEvent::KeyPress);
  if (action == KeyAction::Stroke || action == KeyAction::Up) send(QEvent::KeyRelease);
  return {};
}

// Types into whatever has the focus without checking that it is a text box, so the caller must set
// the focus first, as the script's keyboard step does with a click.
std::string TypeKeys(const std::string& text) {
  KeyChord all;
  if (std::string problem = ParseKeyChord("Ctrl+A", all); !problem.empty()) return problem;
  if (std::string problem = SendKey(all); !problem.empty()) return problem;
  // With no character to replace the selection, Delete has to remove it; otherwise the old text
  // would stay.
  if (text.empty()) {
    KeyChord del;
    if (std::string problem = ParseKeyChord("Delete", del); !problem.empty()) return problem;
    return SendKey(del);
  }
  const QString q = ToQ(text);
  for (const QChar ch : q) {
    KeyChord key;
    // Letters are keys of their upper case; the text says which case was typed.
    key.key = ch.toUpper().unicode();
    // "a" is sent as key A without Shift and text "a", "A" as key A with Shift and text "A". The
    // first character replaces the selection made by Ctrl+A.
    key.modifiers = ch.isUpper() ? ShiftKey : 0;
    key.text = FromQ(QString(ch));
    // Stops at the first key that finds no window; the characters already typed stay in the box.
    if (std::string problem = SendKey(key); !problem.empty()) return problem;
  }
  return {};
}

}  // namespace tav::ui
