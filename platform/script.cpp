// The script driver. The whole script is parsed and checked first; then the
// lines run one after the other, each as soon as its condition holds. Actions
// are posted to the event loop, so an action that opens a modal wait (a
// message box) leaves the driver free to answer it; after an action the
// events it posted run before the next line is tried. A line whose
// condition does not hold yet is tried again when the event loop falls
// idle, and polled with a timer meanwhile.
#include "platform/script.h"

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "platform/app.h"
#include "platform/layout_check.h"
#include "platform/real_input.h"
#include "platform/ui_internal.h"

namespace tav::ui {
namespace {

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

std::string ScriptUpper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

std::string ScriptLower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::pair<std::string, std::string> SplitFirst(const std::string& s) {
  const std::string t = Trim(s);
  const auto sp = t.find(' ');
  if (sp == std::string::npos) return {t, ""};
  return {t.substr(0, sp), t.substr(sp + 1)};
}

bool ParseInt(const std::string& s, int& out) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  const auto r = std::from_chars(s.data(), end, out);
  return r.ec == std::errc() && r.ptr == end;
}

bool ParseSeconds(const std::string& s, double& out) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  const auto r = std::from_chars(s.data(), end, out);
  return r.ec == std::errc() && r.ptr == end && std::isfinite(out) && out > 0;
}

// Characters, not bytes: a key may be any one character of UTF-8 text.
size_t CharacterCount(const std::string& s) {
  return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; }));
}

const std::vector<std::pair<const char*, int>>& KeyNames() {
  static const std::vector<std::pair<const char*, int>> names = {
      {"ENTER", KeyReturn}, {"RETURN", KeyReturn}, {"ESCAPE", KeyEscape}, {"ESC", KeyEscape},
      {"TAB", KeyTab},      {"UP", KeyUp},         {"DOWN", KeyDown}};
  return names;
}

enum class Verb {
  Timeout,
  Wait,
  Form,
  Click,
  Type,
  Select,
  Pick,
  Check,
  Answer,
  Input,
  Expect,
  Equals,
  InView,
  DblClick,
  Hover,
  Key,
  Enabled,
  Visible,
  Font,
  Shot,
  MouseMove,
  MouseClick,
  MouseDblClick,
  Press,
  KeyDown,
  KeyRepeat,
  KeyUp,
  Keyboard,
  Layout,
  Leave,
  Close
};

const std::vector<std::pair<const char*, Verb>>& Verbs() {
  static const std::vector<std::pair<const char*, Verb>> verbs = {{"timeout", Verb::Timeout},
                                                                  {"wait", Verb::Wait},
                                                                  {"form", Verb::Form},
                                                                  {"click", Verb::Click},
                                                                  {"type", Verb::Type},
                                                                  {"select", Verb::Select},
                                                                  {"pick", Verb::Pick},
                                                                  {"check", Verb::Check},
                                                                  {"answer", Verb::Answer},
                                                                  {"input", Verb::Input},
                                                                  {"expect", Verb::Expect},
                                                                  {"equals", Verb::Equals},
                                                                  {"inview", Verb::InView},
                                                                  {"dblclick", Verb::DblClick},
                                                                  {"hover", Verb::Hover},
                                                                  {"key", Verb::Key},
                                                                  {"enabled", Verb::Enabled},
                                                                  {"visible", Verb::Visible},
                                                                  {"font", Verb::Font},
                                                                  {"shot", Verb::Shot},
                                                                  {"layout", Verb::Layout},
                                                                  {"mouse-move", Verb::MouseMove},
                                                                  {"mouse-click", Verb::MouseClick},
                                                                  {"mouse-dblclick", Verb::MouseDblClick},
                                                                  {"press", Verb::Press},
                                                                  {"key-down", Verb::KeyDown},
                                                                  {"key-repeat", Verb::KeyRepeat},
                                                                  {"key-up", Verb::KeyUp},
                                                                  {"keyboard", Verb::Keyboard},
                                                                  {"leave", Verb::Leave},
                                                                  {"close", Verb::Close}};
  return verbs;
}

// One line of the script, checked and taken apart.
struct Line {
  int number = 0;
  std::string text;
  Verb verb = Verb::Form;
  std::string control;  // as written, "Label1(3)"
  std::string name;     // "Label1"
  int index = -1;       // 3, or -1 outside a control array
  std::string arg;      // the rest after the control (or after the verb)
  std::vector<int> numbers;
  double seconds = 0;
  int keyCode = 0;
  KeyChord chord;  // press
};

bool UsesControl(Verb v) {
  switch (v) {
    case Verb::Timeout:
    case Verb::Wait:
    case Verb::Form:
    case Verb::Answer:
    case Verb::Input:
    case Verb::Shot:
    case Verb::Press:
    case Verb::Layout:
    case Verb::KeyDown:
    case Verb::KeyRepeat:
    case Verb::KeyUp:
    case Verb::Leave:
    case Verb::Close:
      return false;
    default:
      return true;
  }
}

// "Label1" or "Label1(3)": a name of letters, digits and underscores, and an
// optional index of digits.
bool ParseControl(const std::string& spec, std::string& name, int& index) {
  auto isNameChar = [](unsigned char c) { return std::isalnum(c) || c == '_'; };
  const auto open = spec.find('(');
  name = spec.substr(0, open);
  index = -1;
  if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0])) ||
      !std::all_of(name.begin(), name.end(), isNameChar))
    return false;
  if (open == std::string::npos) return true;
  if (spec.back() != ')') return false;
  const std::string digits = spec.substr(open + 1, spec.size() - open - 2);
  return !digits.empty() &&
         std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }) &&
         ParseInt(digits, index);
}

// Takes a non-blank, non-comment line apart; returns what is wrong with it,
// or the empty text.
std::string ParseLine(const std::string& text, Line& l) {
  l.text = text;
  const auto sp = text.find(' ');
  const std::string verbWord = ScriptLower(sp == std::string::npos ? text : text.substr(0, sp));
  const std::string rest = sp == std::string::npos ? std::string() : Trim(text.substr(sp + 1));
  const auto known = std::find_if(Verbs().begin(), Verbs().end(), [&](const auto& v) { return verbWord == v.first; });
  if (known == Verbs().end()) return "\"" + verbWord + "\" is not a known command";
  l.verb = known->second;

  if (!UsesControl(l.verb)) {
    l.arg = rest;
    switch (l.verb) {
      case Verb::Timeout:
        if (!ParseSeconds(rest, l.seconds)) return "the time-out must be a number of seconds above 0";
        return {};
      case Verb::Wait:
        if (!ParseSeconds(rest, l.seconds)) return "the wait must be a number of seconds above 0";
        return {};
      case Verb::Form:
        if (rest.empty() || rest.find(' ') != std::string::npos) return "a form name (one word) must follow";
        return {};
      case Verb::Answer: {
        int code = 0;
        if (!ParseInt(rest, code) || code < 1 || code > 7) return "the answer must be a code from 1 to 7";
        l.numbers = {code};
        return {};
      }
      case Verb::Shot:
        if (rest.empty()) return "a file name must follow";
        return {};
      case Verb::Press:
      case Verb::KeyDown:
      case Verb::KeyRepeat:
      case Verb::KeyUp:
        return ParseKeyChord(rest, l.chord);
      case Verb::Layout:
      case Verb::Leave:
      case Verb::Close:
        if (!rest.empty()) return "nothing may follow";
        return {};
      default:  // input: any text, or none for Cancel
        return {};
    }
  }

  const auto [spec, argRaw] = SplitFirst(rest);
  l.control = spec;
  l.arg = argRaw;
  if (spec.empty()) return "a control must follow";
  if (!ParseControl(spec, l.name, l.index)) return "\"" + spec + "\" is not a control name (Name or Name(index))";
  const std::string arg = Trim(argRaw);
  auto flag = [&](std::initializer_list<int> allowed, const char* what) -> std::string {
    int v = 0;
    if (!ParseInt(arg, v) || std::find(allowed.begin(), allowed.end(), v) == allowed.end())
      return std::string("the state must be ") + what;
    l.numbers = {v};
    return {};
  };
  switch (l.verb) {
    case Verb::Click:
    case Verb::Hover:
      if (!arg.empty()) return "nothing may follow the control";
      return {};
    case Verb::Select: {
      std::istringstream is(arg);
      std::string word;
      while (is >> word) {
        int i = 0;
        if (!ParseInt(word, i) || i < 0) return "\"" + word + "\" is not an item index (0, 1, ...)";
        l.numbers.push_back(i);
      }
      if (l.numbers.empty()) return "at least one item index must follow the control";
      return {};
    }
    case Verb::DblClick:
    case Verb::MouseMove:
    case Verb::MouseClick:
    case Verb::MouseDblClick: {
      if (arg.empty()) return {};
      int i = 0;
      if (!ParseInt(arg, i) || i < 0) return "\"" + arg + "\" is not an item index (0, 1, ...)";
      l.numbers = {i};
      return {};
    }
    case Verb::Check:
      return flag({0, 1, 2}, "0, 1 or 2");
    case Verb::Enabled:
    case Verb::Visible:
      return flag({0, 1}, "0 or 1");
    case Verb::Key: {
      const std::string k = ScriptUpper(arg);
      for (const auto& [keyName, code] : KeyNames())
        if (k == keyName) {
          l.keyCode = code;
          return {};
        }
      if (CharacterCount(arg) == 1) return {};
      return "the key must be Enter, Escape, Tab, Up, Down or one character";
    }
    case Verb::Pick:
    case Verb::Expect:
    case Verb::InView:
    case Verb::Font:
      if (arg.empty()) return "a text must follow the control";
      return {};
    default:  // type, keyboard, equals: any text, even none
      return {};
  }
}

enum class Step { NotReady, Done };

class Driver;
Driver* gDriver = nullptr;

class Driver {
 public:
  explicit Driver(std::vector<Line> lines) : lines_(std::move(lines)) {}

  void start() {
    timer_ = new QTimer(qApp);
    timer_->setSingleShot(true);
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] { step(); });
    // A line that waits for the program is tried again whenever the event
    // loop has run out of work, so that it runs as soon as what it waits
    // for has happened (the end of a worker's search, a window's events, a
    // form shown at the end of a long action), not at the next beat of
    // the poll.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
      QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, timer_, [this] {
        if (idleRetry_ && !pending_ && !wakePosted_) step();
      });
    lineStarted_ = Now();
    wakeSoon();
  }

  // Tries the next line as soon as the events posted so far have run: after
  // an action, and when a modal wait begins (the line may answer it).
  void wakeSoon() {
    if (wakePosted_) return;
    wakePosted_ = true;
    Post([this] {
      wakePosted_ = false;
      step();
    });
  }

  // The line that ran last, for messages about what the program did then.
  const Line* lastLine() const { return next_ > 0 && next_ <= lines_.size() ? &lines_[next_ - 1] : nullptr; }

  // The first line the program ended before, or none when the whole script
  // has run. A line whose action was posted but had not run yet counts as
  // unrun: nothing of it happened.
  const Line* firstUnrun() const {
    const size_t first = pending_ && next_ > 0 ? next_ - 1 : next_;
    return first < lines_.size() ? &lines_[first] : nullptr;
  }

  static void Report(const std::string& what) {
    std::ostringstream os;
    os << what << "\nforms shown:";
    bool any = false;
    for (Form* f : LoadedForms()) {
      if (f->visible()) {
        os << ' ' << f->name();
        any = true;
      }
    }
    if (!any) os << " none";
    std::cerr << os.str() << std::endl;
  }

 private:
  // A line that does not hold is tried again at once a few times, so that
  // the events posted by the last action run first; after that it is tried
  // whenever the event loop falls idle, and polled meanwhile: the poll
  // keeps the time-out and lets a line run while a long action lets events
  // through.
  static constexpr int kQuickTries = 8;
  static constexpr int kPollMilliseconds = 5;

  static double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
  }

  void wakeLater() {
    if (!timer_->isActive()) timer_->start(kPollMilliseconds);
  }

  void step() {
    timer_->stop();
    idleRetry_ = false;
    if (pending_) return;  // the posted action wakes the driver when it runs
    if (FirstPaintWorkPending()) {
      wakeLater();
      return;
    }
    for (;;) {
      if (next_ >= lines_.size()) {
        // The script has run out: the program must end by itself in time.
        if (Now() - lineStarted_ > timeout_) fail(nullptr, "the program to end after the last line");
        wakeLater();
        return;
      }
      const Line& line = lines_[next_];
      std::string why;
      if (run(line, why) == Step::NotReady) {
        if (Now() - lineStarted_ > timeout_) fail(&line, why);
        if (quickTries_ < kQuickTries) {
          ++quickTries_;
          wakeSoon();
        } else {
          idleRetry_ = true;
          wakeLater();
        }
        return;
      }
      ++next_;
      lineStarted_ = Now();
      quickTries_ = 0;
      if (pending_) return;
    }
  }

  [[noreturn]] void fail(const Line* line, const std::string& awaited) {
    if (line)
      Report("script line " + std::to_string(line->number) + " (" + line->text + ") failed: waiting for " + awaited);
    else
      Report("script ended, waiting for " + awaited);
    ExitProgram(3);
  }

  // Posts an action. The next line is tried once the action has returned
  // and the events it posted have run, or at once when it waits in a modal
  // box. The poll timer runs meanwhile: an action that works long lets the
  // event loop run now and then, and the script may go on then, as a user
  // could.
  void act(std::function<void()> f) {
    pending_ = true;
    Post([this, f = std::move(f)] {
      pending_ = false;
      wakeLater();
      f();
      wakeSoon();
    });
  }

  Form* shownForm(const std::string& name) {
    Form* f = LoadedForm(name);
    return (f && f->visible()) ? f : nullptr;
  }

  Control* control(const Line& line, std::string& why) {
    Form* form = current_.empty() ? nullptr : shownForm(current_);
    if (!form) {
      why = "form " + (current_.empty() ? std::string("(none named)") : current_) + " to be shown";
      return nullptr;
    }
    Control* c = form->find(line.name, line.index);
    if (!c) why = "control " + line.control + " on form " + form->name();
    return c;
  }

  // The suite's message and input boxes are modal: while one stands, a
  // person's pointer and keys reach nothing else. A line that acts on another
  // form then meets a box its script did not expect, and fails at once
  // rather than clicking through it.
  static Form* StandingBox() {
    for (const char* name : {kMessageBoxForm, kInputBoxForm}) {
      Form* box = LoadedForm(name);
      if (box && box->visible()) return box;
    }
    return nullptr;
  }

  static bool ActsOnControl(Verb v) {
    switch (v) {
      case Verb::Expect:
      case Verb::Equals:
      case Verb::Enabled:
      case Verb::Visible:
      case Verb::Font:
        return false;
      default:
        return true;
    }
  }

  void failBeneathBox(const Line& line, Control& c) {
    Form* box = StandingBox();
    if (!box || &c.form() == box) return;
    std::string said;
    for (Control* x : box->controls())
      if (x->kind() == Kind::Label && x->visible() && !Trim(x->caption()).empty())
        said += (said.empty() ? "" : " | ") + Trim(x->caption());
    fail(&line, "form " + c.form().name() + " to take the action, but the modal box " + box->name() +
                    " stands over it (it says \"" + said + "\")");
  }

  static bool IsList(const Control* c) {
    return c->kind() == Kind::ListBox || c->kind() == Kind::FileListBox || c->kind() == Kind::DirListBox ||
           c->kind() == Kind::DriveListBox;
  }

  static std::string ControlText(Control* c) {
    if (IsList(c) || (c->kind() == Kind::ComboBox && c->listCount() > 0)) {
      std::string all = c->kind() == Kind::ComboBox ? c->text() + "\n" : std::string();
      for (int i = 0; i < c->listCount(); ++i) all += c->list(i) + "\n";
      return all;
    }
    return c->caption();
  }

  // What "equals" compares: the items of a list, the lines of any other
  // control's text (most hold one); each trimmed.
  static std::vector<std::string> ComparedTexts(Control* c) {
    std::vector<std::string> texts;
    if (IsList(c)) {
      for (int i = 0; i < c->listCount(); ++i) texts.push_back(Trim(c->list(i)));
      return texts;
    }
    std::istringstream is(c->text());
    std::string l;
    while (std::getline(is, l)) texts.push_back(Trim(l));
    if (texts.empty()) texts.push_back({});
    return texts;
  }

  Step run(const Line& line, std::string& why) {
    switch (line.verb) {
      case Verb::Timeout:
        timeout_ = line.seconds;
        return Step::Done;
      case Verb::Wait:
        why = "the wait to end within the time-out";
        return Now() - lineStarted_ < line.seconds ? Step::NotReady : Step::Done;
      case Verb::Leave:
        // After the events posted so far, the layout check of a form just
        // shown among them: a run left at a form has had that form judged.
        act([] {
          Report("script ended, the program left running");
          ExitProgram(3);
        });
        return Step::Done;
      case Verb::Layout: {
        // The form as a step has left it (controls shown, moved or
        // captioned since it was shown), judged as at a showing.
        why = "form " + (current_.empty() ? std::string("(none named)") : current_) + " to be shown";
        Form* f = current_.empty() ? nullptr : shownForm(current_);
        if (!f) return Step::NotReady;
        CheckLayoutWhenShown(*f);
        return Step::Done;
      }
      case Verb::Form: {
        why = "form " + line.arg + " to be shown";
        Form* f = shownForm(line.arg);
        if (!f) return Step::NotReady;
        current_ = f->name();
        return Step::Done;
      }
      case Verb::Answer: {
        const int code = line.numbers.at(0);
        static const char* captions[] = {"", "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};
        why = "the message box";
        Form* box = shownForm(kMessageBoxForm);
        if (!box) return Step::NotReady;
        Control* button = nullptr;
        for (Control* c : box->controls())
          if (c->kind() == Kind::CommandButton && c->visible() && c->caption() == captions[code]) button = c;
        if (!button) {
          std::string shown;
          for (Control* c : box->controls())
            if (c->kind() == Kind::CommandButton && c->visible()) shown += " " + c->caption();
          fail(&line, std::string("a button ") + captions[code] + " in the message box (it has" + shown + ")");
        }
        // A box covered by a form it stands over cannot be answered by a person.
        if (const std::string covered = MouseTargetProblem(*button); !covered.empty())
          fail(&line, "the message box in front, its " + covered);
        act([box, button] {
          // A user moves the mouse over the box before clicking, which unlocks its buttons.
          if (box->onMouseMove) box->onMouseMove(0, 0, 0, 0);
          button->setEnabled(true);
          button->click();
        });
        return Step::Done;
      }
      case Verb::Input: {
        why = "the input box";
        Form* box = shownForm(kInputBoxForm);
        if (!box) return Step::NotReady;
        const std::string text = line.arg;
        const bool cancel = text.empty();
        act([box, text, cancel] {
          if (cancel) {
            if (Control* c = box->find("CancelButton")) c->click();
            return;
          }
          if (Control* t = box->find("Text1")) t->setText(text);
          if (Control* ok = box->find("OKButton")) {
            ok->setEnabled(true);
            ok->click();
          }
        });
        return Step::Done;
      }
      case Verb::Close: {
        // The close event the window manager sends for the title bar's
        // close box, which the frame's window takes as a person's close.
        Form* frame = FrameWindow();
        why = "a frame window to close";
        if (!frame || !frame->visible()) return Step::NotReady;
        act([frame] {
          if (QWidget* w = frame->impl()->window) QCoreApplication::postEvent(w, new QCloseEvent);
        });
        return Step::Done;
      }
      case Verb::Shot: {
        Form* frame = FrameWindow();
        why = "a frame window to photograph";
        if (!frame || !frame->visible()) return Step::NotReady;
        std::filesystem::path p(line.arg);
        if (p.is_relative()) p = std::filesystem::path(InitialFolder()) / p;
        act([frame, p, &line, this] {
          if (!frame->saveScreenshot(p.string())) fail(&line, "the picture to be saved as " + p.string());
        });
        return Step::Done;
      }
      case Verb::Press:
      case Verb::KeyDown:
      case Verb::KeyRepeat:
      case Verb::KeyUp: {
        // A person waits until the message box's Yes or OK has opened
        // before pressing a key that may give it (Enter, Space, its first
        // letter): a key that came earlier would give no answer, and the
        // script would go on as if it had.
        if (Form* box = shownForm(kMessageBoxForm); box && line.verb == Verb::Press)
          for (Control* c : box->controls()) {
            const std::string caption = c->caption();
            const bool givesIt = line.chord.key == Qt::Key_Return || line.chord.key == Qt::Key_Space ||
                                 (!caption.empty() && line.chord.key == caption[0]);
            if (c->kind() == Kind::CommandButton && c->visible() && !c->enabled() &&
                (caption == "Yes" || caption == "OK") && givesIt) {
              why = "the message box's " + caption + " to open";
              return Step::NotReady;
            }
          }
        const KeyChord chord = line.chord;
        const KeyAction how = line.verb == Verb::KeyDown     ? KeyAction::Down
                              : line.verb == Verb::KeyRepeat ? KeyAction::Repeat
                              : line.verb == Verb::KeyUp     ? KeyAction::Up
                                                             : KeyAction::Stroke;
        act([chord, how, &line, this] {
          if (const std::string problem = SendKey(chord, how); !problem.empty()) fail(&line, problem);
        });
        return Step::Done;
      }
      default:
        break;
    }

    const std::string& spec = line.control;
    const std::string& arg = line.arg;
    Control* c = control(line, why);
    if (!c) return Step::NotReady;
    if (ActsOnControl(line.verb)) failBeneathBox(line, *c);

    switch (line.verb) {
      case Verb::Click:
        why = spec + " to be enabled and visible";
        if (!c->enabled() || !c->visible()) return Step::NotReady;
        act([c] { c->click(); });
        return Step::Done;
      case Verb::Hover:
        why = spec + " to be enabled and visible";
        if (!c->enabled() || !c->visible()) return Step::NotReady;
        act([c] {
          if (c->onMouseMove) c->onMouseMove(0, 0, 0, 0);
        });
        return Step::Done;
      case Verb::MouseMove:
      case Verb::MouseClick:
      case Verb::MouseDblClick: {
        // The pointer goes where a person would put it; what it finds there
        // gets the events. A click waits for its control to be enabled, as
        // a person waits before clicking.
        const int item = line.numbers.empty() ? -1 : line.numbers[0];
        const MouseAction action = line.verb == Verb::MouseMove    ? MouseAction::Move
                                   : line.verb == Verb::MouseClick ? MouseAction::Click
                                                                   : MouseAction::DoubleClick;
        if (action != MouseAction::Move && !c->enabled()) {
          why = spec + " to be enabled";
          return Step::NotReady;
        }
        why = MouseTargetProblem(*c, item);
        if (!why.empty()) return Step::NotReady;
        act([c, action, item, &line, this] {
          if (const std::string problem = SendMouse(*c, action, item); !problem.empty()) fail(&line, problem);
        });
        return Step::Done;
      }
      case Verb::Type:
        why = spec + " to be enabled";
        if (!c->enabled()) return Step::NotReady;
        act([c, arg] { c->setText(arg); });
        return Step::Done;
      case Verb::Keyboard: {
        // As a person types into a box: a click into it, everything in it
        // selected, then one key a character, so that the box's own key and
        // change handlers run for each.
        if (!c->enabled()) {
          why = spec + " to be enabled";
          return Step::NotReady;
        }
        why = MouseTargetProblem(*c);
        if (!why.empty()) return Step::NotReady;
        act([c, arg, &line, this] {
          std::string problem = SendMouse(*c, MouseAction::Click);
          if (problem.empty()) problem = TypeKeys(arg);
          if (!problem.empty()) fail(&line, problem);
        });
        return Step::Done;
      }
      case Verb::Select:
      case Verb::Pick: {
        why = spec + " to be enabled";
        if (!c->enabled()) return Step::NotReady;
        std::vector<int> indexes;
        if (line.verb == Verb::Select) {
          indexes = line.numbers;
        } else {
          for (int i = 0; i < c->listCount(); ++i)
            if (Trim(c->list(i)) == Trim(arg)) {
              indexes.push_back(i);
              break;
            }
        }
        for (int i : indexes)
          if (i >= c->listCount()) {
            why = "item " + std::to_string(i) + " in " + spec + " (it has " + std::to_string(c->listCount()) + ")";
            return Step::NotReady;
          }
        if (indexes.empty()) {
          why = "an item \"" + arg + "\" in " + spec;
          return Step::NotReady;
        }
        act([c, indexes] {
          if (c->multiSelect()) {
            for (int i = 0; i < c->listCount(); ++i)
              if (c->selected(i) && std::find(indexes.begin(), indexes.end(), i) == indexes.end())
                c->setSelected(i, false);
            for (int i : indexes)
              if (!c->selected(i)) c->setSelected(i, true);
          } else {
            for (int i : indexes) c->setListIndex(i);
          }
        });
        return Step::Done;
      }
      case Verb::Check: {
        why = spec + " to be enabled";
        if (!c->enabled()) return Step::NotReady;
        const int v = line.numbers.at(0);
        act([c, v] { c->setValue(v); });
        return Step::Done;
      }
      case Verb::Expect: {
        const std::string have = ControlText(c);
        why = spec + " to contain \"" + arg + "\" (it holds \"" + have + "\")";
        return have.find(arg) != std::string::npos ? Step::Done : Step::NotReady;
      }
      case Verb::InView: {
        const std::string shown = VisibleTextOf(*c);
        why = spec + " to show a line with \"" + arg + "\" (it shows \"" + shown + "\")";
        return shown.find(arg) != std::string::npos ? Step::Done : Step::NotReady;
      }
      case Verb::Equals: {
        const std::string want = Trim(arg);
        const auto texts = ComparedTexts(c);
        why = spec + " to equal \"" + want + "\" (it holds \"" + ControlText(c) + "\")";
        return std::find(texts.begin(), texts.end(), want) != texts.end() ? Step::Done : Step::NotReady;
      }
      case Verb::DblClick: {
        const bool hasIndex = !line.numbers.empty();
        const int i = hasIndex ? line.numbers[0] : -1;
        why = spec + " to be enabled";
        if (!c->enabled()) return Step::NotReady;
        if (hasIndex && i >= c->listCount()) {
          why = "item " + std::to_string(i) + " in " + spec;
          return Step::NotReady;
        }
        act([c, hasIndex, i] {
          if (hasIndex) c->setListIndex(i);
          c->doubleClick();
        });
        return Step::Done;
      }
      case Verb::Key: {
        const int code = line.keyCode;
        const std::string ch = code ? std::string() : Trim(arg);
        act([c, code, ch] {
          c->setFocus();
          c->pressKey(code, ch);
        });
        return Step::Done;
      }
      case Verb::Enabled:
      case Verb::Visible: {
        const bool want = line.numbers.at(0) != 0;
        const bool enabled = line.verb == Verb::Enabled;
        const bool have = enabled ? c->enabled() : c->visible();
        why = spec + (enabled ? " enabled" : " visible") + " = " + (want ? "1" : "0");
        return have == want ? Step::Done : Step::NotReady;
      }
      case Verb::Font: {
        const std::string have = c->fontName();
        why = spec + " in the font " + arg + " (it has " + have + ")";
        return ScriptUpper(have) == ScriptUpper(Trim(arg)) ? Step::Done : Step::NotReady;
      }
      default:
        fail(&line, "a known command");
    }
  }

  std::vector<Line> lines_;
  size_t next_ = 0;
  double timeout_ = 10;
  double lineStarted_ = 0;
  bool pending_ = false;
  bool wakePosted_ = false;
  int quickTries_ = 0;
  bool idleRetry_ = false;
  std::string current_;
  QTimer* timer_ = nullptr;
};

bool gActive = false;

// Reads the script and checks every line; a bad line ends the program now.
std::vector<Line> ReadScript(const char* path) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "cannot read script " << path << std::endl;
    ExitProgram(3);
  }
  std::vector<Line> lines;
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    const std::string t = Trim(text);
    if (t.empty() || t[0] == '#') continue;
    Line l;
    l.number = number;
    if (const std::string problem = ParseLine(t, l); !problem.empty()) {
      std::cerr << "script line " << number << " (" << t << ") is not valid: " << problem << std::endl;
      ExitProgram(3);
    }
    lines.push_back(std::move(l));
  }
  return lines;
}

const char* KindName(Kind k) {
  switch (k) {
    case Kind::Label:
      return "label";
    case Kind::CommandButton:
      return "command button";
    case Kind::TextBox:
      return "text box";
    case Kind::ListBox:
      return "list box";
    case Kind::ComboBox:
      return "combo box";
    case Kind::CheckBox:
      return "check box";
    case Kind::OptionButton:
      return "option button";
    case Kind::Frame:
      return "frame";
    case Kind::PictureBox:
      return "picture box";
    case Kind::Timer:
      return "timer";
    case Kind::HScrollBar:
      return "horizontal scroll bar";
    case Kind::VScrollBar:
      return "vertical scroll bar";
    case Kind::DriveListBox:
      return "drive list box";
    case Kind::DirListBox:
      return "folder list box";
    case Kind::FileListBox:
      return "file list box";
  }
  return "control";
}

}  // namespace

bool ScriptActive() { return gActive; }

std::string ScriptLineProblem(const std::string& text) {
  const std::string t = Trim(text);
  if (t.empty() || t[0] == '#') return {};
  Line l;
  return ParseLine(t, l);
}

void StartScriptIfRequested() {
  const char* path = std::getenv("TAVOLIN_SCRIPT");
  if (!path || !*path) return;
  gActive = true;
  gDriver = new Driver(ReadScript(path));
  Post([] { gDriver->start(); });
}

void NoteModalWait() {
  if (gDriver) gDriver->wakeSoon();
}

int ScriptEndCode(int code) {
  // A program that ends before its script has run out has not done what the
  // script expected of it (a box it never showed, a form it never reached):
  // that fails the run as a step that timed out would. A run that is
  // already failing has said why.
  const Line* unrun = gDriver && code != 3 ? gDriver->firstUnrun() : nullptr;
  if (!unrun) return code;
  Driver::Report("script line " + std::to_string(unrun->number) + " (" + unrun->text +
                 ") was not run: the program ended");
  return 3;
}

void ReportMisuse(const Control& c, const char* property) {
  std::ostringstream os;
  os << "form " << c.form().name() << ", control " << c.displayName() << " (" << KindName(c.kind())
     << ") has no property " << property;
  if (gActive) {
    std::cerr << "misuse of a control: " << os.str();
    if (const Line* l = gDriver ? gDriver->lastLine() : nullptr)
      std::cerr << " (written after script line " << l->number << ", " << l->text << ")";
    std::cerr << std::endl;
    ExitProgram(3);
  }
  // Without a script the write is ignored, as before; a developer running
  // the program from a terminal hears of it once.
  static std::set<std::string> told;
  if (told.insert(os.str()).second) std::cerr << "tavolin: ignored: " << os.str() << std::endl;
}

std::string FormatProgramStart(const std::string& name, const std::vector<std::string>& args) {
  std::string line = "start " + name;
  for (const auto& a : args) {
    line += " \"";
    for (char ch : a) {
      if (ch == '"') line += '"';
      line += ch;
    }
    line += '"';
  }
  line += "\n";
  return line;
}

void LogProgramStart(const std::string& name, const std::vector<std::string>& args) {
  const std::string line = FormatProgramStart(name, args);
  const char* log = std::getenv("TAVOLIN_SCRIPT_LOG");
  if (log && *log) {
    std::ofstream out(log, std::ios::app | std::ios::binary);
    out << line;
  } else {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
  }
}

}  // namespace tav::ui
