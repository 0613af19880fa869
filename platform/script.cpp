// The script driver: one line at a time, each waiting for its condition and
// then acting. Actions are posted to the event loop, so an action that opens
// a modal wait (a message box) leaves the driver free to answer it.
#include "platform/script.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/app.h"
#include "platform/ui_internal.h"

namespace tav::ui {
namespace {

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

struct Line {
  int number = 0;
  std::string text;
  std::string verb;
  std::string rest;  // everything after the verb
};

enum class Step { NotReady, Done };

class Driver {
 public:
  explicit Driver(std::vector<Line> lines) : lines_(std::move(lines)) {}

  void start() {
    timer_ = new QTimer(qApp);
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] { tick(); });
    timer_->start(20);
    lineStarted_ = Now();
  }

 private:
  static double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
  }

  void tick() {
    if (pending_) return;
    if (next_ >= lines_.size()) {
      // The script has run out: the program must end by itself in time.
      if (Now() - lineStarted_ > timeout_) fail(nullptr, "the program to end after the last line");
      return;
    }
    const Line& line = lines_[next_];
    std::string why;
    if (run(line, why) == Step::Done) {
      ++next_;
      lineStarted_ = Now();
    } else if (Now() - lineStarted_ > timeout_) {
      fail(&line, why);
    }
  }

  [[noreturn]] void fail(const Line* line, const std::string& awaited) {
    std::ostringstream os;
    if (line)
      os << "script line " << line->number << " (" << line->text << ") failed: waiting for " << awaited;
    else
      os << "script ended, waiting for " << awaited;
    os << "\nforms shown:";
    bool any = false;
    for (Form* f : LoadedForms()) {
      if (f->visible()) {
        os << ' ' << f->name();
        any = true;
      }
    }
    if (!any) os << " none";
    std::cerr << os.str() << std::endl;
    ExitProgram(3);
  }

  // Posts an action; the next line waits until it has begun to run.
  void act(std::function<void()> f) {
    pending_ = true;
    Post([this, f = std::move(f)] {
      pending_ = false;
      f();
    });
  }

  Form* shownForm(const std::string& name) {
    Form* f = LoadedForm(name);
    return (f && f->visible()) ? f : nullptr;
  }

  // "Label1(3)" -> control of the current form.
  Control* control(const std::string& spec, std::string& why, Form* form = nullptr) {
    if (!form) form = current_.empty() ? nullptr : shownForm(current_);
    if (!form) {
      why = "form " + (current_.empty() ? std::string("(none named)") : current_) + " to be shown";
      return nullptr;
    }
    std::string name = spec;
    int index = -1;
    auto open = spec.find('(');
    if (open != std::string::npos && spec.back() == ')') {
      name = spec.substr(0, open);
      index = std::atoi(spec.substr(open + 1).c_str());
    }
    Control* c = form->find(name, index);
    if (!c) why = "control " + spec + " on form " + form->name();
    return c;
  }

  static std::pair<std::string, std::string> SplitFirst(const std::string& s) {
    const std::string t = Trim(s);
    const auto sp = t.find(' ');
    if (sp == std::string::npos) return {t, ""};
    return {t.substr(0, sp), t.substr(sp + 1)};
  }

  static std::string ControlText(Control* c) {
    if (c->kind() == Kind::ListBox || c->kind() == Kind::FileListBox || c->kind() == Kind::DirListBox ||
        c->kind() == Kind::DriveListBox || (c->kind() == Kind::ComboBox && c->listCount() > 0)) {
      std::string all = c->kind() == Kind::ComboBox ? c->text() + "\n" : std::string();
      for (int i = 0; i < c->listCount(); ++i) all += c->list(i) + "\n";
      return all;
    }
    return c->caption();
  }

  Step run(const Line& line, std::string& why) {
    const std::string verb = line.verb;
    if (verb == "timeout") {
      timeout_ = std::atof(line.rest.c_str());
      if (timeout_ <= 0) timeout_ = 10;
      return Step::Done;
    }
    if (verb == "form") {
      const std::string name = Trim(line.rest);
      why = "form " + name + " to be shown";
      Form* f = shownForm(name);
      if (!f) return Step::NotReady;
      current_ = f->name();
      return Step::Done;
    }
    if (verb == "answer") {
      const int code = std::atoi(line.rest.c_str());
      static const char* captions[] = {"", "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};
      why = "the message box";
      Form* box = shownForm(kMessageBoxForm);
      if (!box) return Step::NotReady;
      if (code < 1 || code > 7) {
        why = "a valid answer code (1 to 7)";
        fail(&line, why);
      }
      Control* button = nullptr;
      for (Control* c : box->controls())
        if (c->kind() == Kind::CommandButton && c->visible() && c->caption() == captions[code]) button = c;
      if (!button) {
        std::string shown;
        for (Control* c : box->controls())
          if (c->kind() == Kind::CommandButton && c->visible()) shown += " " + c->caption();
        fail(&line, std::string("a button ") + captions[code] + " in the message box (it has" + shown + ")");
      }
      act([box, button] {
        // A user moves the mouse over the box before clicking, which unlocks its buttons.
        if (box->onMouseMove) box->onMouseMove(0, 0, 0, 0);
        button->setEnabled(true);
        button->click();
      });
      return Step::Done;
    }
    if (verb == "input") {
      why = "the input box";
      Form* box = shownForm(kInputBoxForm);
      if (!box) return Step::NotReady;
      const std::string text = Trim(line.rest);
      const bool cancel = Trim(line.rest).empty();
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
    if (verb == "shot") {
      Form* frame = FrameWindow();
      why = "a frame window to photograph";
      if (!frame || !frame->visible()) return Step::NotReady;
      std::filesystem::path p(Trim(line.rest));
      if (p.is_relative()) p = std::filesystem::path(InitialFolder()) / p;
      act([frame, p, line, this] {
        if (!frame->saveScreenshot(p.string())) fail(&line, "the picture to be saved as " + p.string());
      });
      return Step::Done;
    }

    const auto split = SplitFirst(line.rest);
    const std::string spec = split.first, arg = split.second;
    Control* c = control(spec, why);
    if (!c) return Step::NotReady;

    if (verb == "click") {
      why = spec + " to be enabled and visible";
      if (!c->enabled() || !c->visible()) return Step::NotReady;
      act([c] { c->click(); });
      return Step::Done;
    }
    if (verb == "hover") {
      why = spec + " to be enabled and visible";
      if (!c->enabled() || !c->visible()) return Step::NotReady;
      act([c] {
        if (c->onMouseMove) c->onMouseMove(0, 0, 0, 0);
      });
      return Step::Done;
    }
    if (verb == "type") {
      why = spec + " to be enabled";
      if (!c->enabled()) return Step::NotReady;
      act([c, arg] { c->setText(arg); });
      return Step::Done;
    }
    if (verb == "select" || verb == "pick") {
      why = spec + " to be enabled";
      if (!c->enabled()) return Step::NotReady;
      std::vector<int> indexes;
      if (verb == "select") {
        std::istringstream is(arg);
        int i;
        while (is >> i) indexes.push_back(i);
      } else {
        for (int i = 0; i < c->listCount(); ++i)
          if (Trim(c->list(i)) == Trim(arg)) {
            indexes.push_back(i);
            break;
          }
      }
      for (int i : indexes)
        if (i < 0 || i >= c->listCount()) {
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
    if (verb == "check") {
      why = spec + " to be enabled";
      if (!c->enabled()) return Step::NotReady;
      const int v = std::atoi(arg.c_str());
      act([c, v] { c->setValue(v); });
      return Step::Done;
    }
    if (verb == "expect") {
      const std::string have = ControlText(c);
      why = spec + " to contain \"" + arg + "\" (it holds \"" + have + "\")";
      return have.find(arg) != std::string::npos ? Step::Done : Step::NotReady;
    }
    if (verb == "dblclick") {
      const bool hasIndex = !Trim(arg).empty();
      const int i = std::atoi(arg.c_str());
      why = spec + " to be enabled";
      if (!c->enabled()) return Step::NotReady;
      if (hasIndex && (i < 0 || i >= c->listCount())) {
        why = "item " + std::to_string(i) + " in " + spec;
        return Step::NotReady;
      }
      act([c, hasIndex, i] {
        if (hasIndex) c->setListIndex(i);
        c->doubleClick();
      });
      return Step::Done;
    }
    if (verb == "key") {
      const std::string k = Upper(Trim(arg));
      int code = 0;
      std::string ch;
      if (k == "ENTER" || k == "RETURN")
        code = KeyReturn;
      else if (k == "ESCAPE" || k == "ESC")
        code = KeyEscape;
      else if (k == "TAB")
        code = KeyTab;
      else if (k == "UP")
        code = KeyUp;
      else if (k == "DOWN")
        code = KeyDown;
      else if (Trim(arg).size() == 1)
        ch = Trim(arg);
      else
        fail(&line, "a key name (Enter, Escape, Tab, Up, Down or one character)");
      act([c, code, ch] {
        c->setFocus();
        c->pressKey(code, ch);
      });
      return Step::Done;
    }
    if (verb == "enabled" || verb == "visible") {
      const bool want = std::atoi(arg.c_str()) != 0;
      const bool have = verb == "enabled" ? c->enabled() : c->visible();
      why = spec + " " + verb + " = " + (want ? "1" : "0");
      return have == want ? Step::Done : Step::NotReady;
    }
    if (verb == "font") {
      const std::string have = c->fontName();
      why = spec + " in the font " + arg + " (it has " + have + ")";
      return Upper(have) == Upper(Trim(arg)) ? Step::Done : Step::NotReady;
    }
    fail(&line, "a known command (\"" + verb + "\" is not one)");
  }

  std::vector<Line> lines_;
  size_t next_ = 0;
  double timeout_ = 10;
  double lineStarted_ = 0;
  bool pending_ = false;
  std::string current_;
  QTimer* timer_ = nullptr;
};

bool gActive = false;

}  // namespace

bool ScriptActive() { return gActive; }

void StartScriptIfRequested() {
  const char* path = std::getenv("TAVOLIN_SCRIPT");
  if (!path || !*path) return;
  gActive = true;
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
    if (!text.empty() && text.back() == '\r') text.pop_back();
    const std::string t = Trim(text);
    if (t.empty() || t[0] == '#') continue;
    Line l;
    l.number = number;
    l.text = t;
    const auto sp = t.find(' ');
    l.verb = sp == std::string::npos ? t : t.substr(0, sp);
    std::transform(l.verb.begin(), l.verb.end(), l.verb.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    l.rest = sp == std::string::npos ? std::string() : t.substr(sp + 1);
    lines.push_back(l);
  }
  auto* driver = new Driver(std::move(lines));
  Post([driver] { driver->start(); });
}

void LogProgramStart(const std::string& name, const std::vector<std::string>& args) {
  std::string line = "start " + name;
  for (const auto& a : args) line += " " + a;
  line += "\n";
  const char* log = std::getenv("TAVOLIN_SCRIPT_LOG");
  if (log && *log) {
    std::ofstream out(log, std::ios::app);
    out << line;
  } else {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
  }
}

}  // namespace tav::ui
