#include "main/TAVOLIN/front_page.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "common/folders.h"
#include "common/session.h"
#include "data/intake_routines.h"
#include "main/TAVOLIN/main_session.h"
#include "main/TAVOLIN/menu_commands.h"
#include "platform/app.h"
#include "platform/process.h"
#include "text/core/numtext.h"
#include "text/core/text_cells.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

constexpr ui::Color kBlack = ui::Rgb(0, 0, 0);
constexpr ui::Color kWhite = ui::Rgb(255, 255, 255);
constexpr ui::Color kDarkBlue = ui::Rgb(0, 0, 128);
constexpr ui::Color kRed = ui::Rgb(255, 0, 0);
constexpr ui::Color kBlue = ui::Rgb(0, 0, 255);
constexpr ui::Color kGrey = ui::Rgb(192, 192, 192);
constexpr ui::Color kDisabledGrey = ui::Rgb(128, 128, 128);
constexpr int kRows = 21;
constexpr int kTopLabels = 9;
constexpr int kFiller = 8;
const std::string kEmDash = "\xE2\x80\x94";

bool BeginsWithDash(const std::string& s) { return s.rfind(kEmDash, 0) == 0; }

class TavolinFront : public ui::Form {
 public:
  TavolinFront() : Form(kFrontPage) {
    setBackColor(kGrey);
    setBorderStyle(0);
    move(0, 0, 9480, 7200);
    // Shades first: each coloured label is drawn above its shade.
    TLTitleShade = &title("TLTitleShade", kProductTitle, 99.75, kBlack, 240);
    TLTitle = &title("TLTitle", kProductTitle, 99.75, kRed, 240);
    TLTitle2Shade = &title("TLTitle2Shade", kProductTitle2, 69.75, kBlack, 2400);
    TLTitle2 = &title("TLTitle2", kProductTitle2, 69.75, kRed, 2400);
    VanterShade = &title("VanterShade", kAuthorName, 30, kBlack, 4200);
    Vanter = &title("Vanter", kAuthorName, 30, kWhite, 4200);
    JaarLabelShade = &title("JaarLabelShade", "February 13, 2006", 14.25, kBlack, 4440);
    JaarLabel = &title("JaarLabel", "February 13, 2006", 14.25, kRed, 4440);
    DNUshade = &title("DNUshade", kMakerName, 30, kBlack, 5400);
    DNU = &title("DNU", kMakerName, 30, kBlue, 5400);

    Picture1 = &add(Kind::PictureBox, "Picture1", 0, 0, 9735, 240);
    Picture1->setBackColor(kWhite);
    Picture1->setBorderStyle(0);
    static const char* kBar[kTopLabels] = {" Help ",  " Level ", " File ", " Menu ", " Tours ",
                                           " Tools ", " WWW ",   "Exit",   "Blank"};
    static const double kBarLeft[kTopLabels] = {0, 720, 1440, 2040, 2760, 3480, 4320, 5160, 5760};
    for (int i = 0; i < kTopLabels; ++i) {
      Control& l = add(Kind::Label, "Label1", kBarLeft[i], 0, 600, 225, Picture1, i);
      l.setCaption(kBar[i]);
      l.setFontBold(true);
      Label1[i] = &l;
      l.onMouseMove = [this, i](int, int, double, double) {
        if (i == kFiller) {
          Picture2->setVisible(false);
          Picture3->setVisible(false);
        } else {
          HoverTopItem(i);
        }
      };
      l.onClick = [this, i] { BarClick(i); };
      l.onDblClick = [this, i] { BarClick(i); };
    }
    Picture2 = &column("Picture2", 240, 7920, 2655, Label2);
    Picture3 = &column("Picture3", 3720, 7920, 2295, Label3);
    for (int i = 0; i < kRows; ++i) {
      Label2[i]->onMouseMove = [this, i](int, int, double, double) { HoverColumn2Item(i); };
      Label2[i]->onClick = [this, i] { Choose(*Label2[i]); };
      Label2[i]->onDblClick = Label2[i]->onClick;
      Label3[i]->onMouseMove = [this, i](int, int, double, double) { HoverColumn3Item(i); };
      Label3[i]->onClick = [this, i] { Choose(*Label3[i]); };
      Label3[i]->onDblClick = Label3[i]->onClick;
    }
    Picture1->onMouseMove = [this](int, int, double, double) {
      if (!barSelected_) PlainBar();
    };
    onMouseMove = [this](int, int, double, double) { CloseMenuColumns(); };
    for (Control* c : {TLTitle, TLTitle2, JaarLabel, Vanter, DNU})
      c->onMouseMove = [this](int, int, double, double) { CloseMenuColumns(); };
    // A click anywhere off the menu closes it, as a click off a menu does.
    onMouseDown = [this](int, int, double, double) { CloseMenuColumns(); };
    for (Control* c : {TLTitle, TLTitleShade, TLTitle2, TLTitle2Shade, Vanter, VanterShade, JaarLabel, JaarLabelShade,
                       DNU, DNUshade})
      c->onMouseDown = [this](int, int, double, double) { CloseMenuColumns(); };
    onKeyDown = [this](int& keyCode, int shift) { MenuKey(keyCode, shift); };
    Vanter->onDblClick = [this] { ShowDedication(); };
    VanterShade->onDblClick = [this] { ShowDedication(); };

    onLoad = [this] { Form_Load(); };
    onResize = [this] {
      if (ui::Form* frame = ui::FrameWindow(); frame && frame->windowState() != 1) {
        setLeft(0);
        setTop(0);
      }
    };
    onUnload = [] { M().rebuildMenu = nullptr; };
  }

 private:
  Control& title(const char* name, const char* text, double points, ui::Color colour, double top) {
    Control& l = add(Kind::Label, name, 0, top, 9000, 600);
    l.setFontName("Arial");
    l.setFontSize(points);
    l.setFontBold(true);
    l.setFontItalic(true);
    l.setForeColor(colour);
    l.setBackColor(kGrey);
    l.setBackStyle(0);
    l.setCaption(text);
    l.setAutoSize(true);
    return l;
  }

  Control& column(const char* name, double left, double top, double width, std::array<Control*, kRows>& rows) {
    Control& pic = add(Kind::PictureBox, name, left, top, width, 5295);
    pic.setBackColor(kWhite);
    pic.setBorderStyle(0);
    pic.setVisible(false);
    for (int i = 0; i < kRows; ++i) {
      Control& l = add(Kind::Label, "Label" + std::string(1, name[7]), 0, 240.0 * i, width, 255, &pic, i);
      l.setFontName("Arial");
      l.setFontSize(9);
      rows[i] = &l;
    }
    return pic;
  }

  void Form_Load() {
    setBackColor(kGrey);
    setTop(0);
    setLeft(0);
    const ReleaseDate& d = M().release;
    if (d.found) {
      JaarLabel->setCaption(ReleaseDateText(d.month, d.day, d.year));
      JaarLabelShade->setCaption(JaarLabel->caption());
    } else {
      JaarLabel->setVisible(false);
      JaarLabelShade->setVisible(false);
    }
    M().rebuildMenu = [this] {
      CloseMenuColumns();
      BuildMenuBar();
    };
    ScaleFrontControls(0);
    ScaleFrontControls(1);
  }

  // --- Layout ---------------------------------------------------------------

  void LayoutFrontTitles() {
    move(0, 0, ui::FrameClientWidth(), ui::FrameClientHeight());
    for (Control* c : {TLTitle, TLTitleShade, TLTitle2, TLTitle2Shade, Vanter, VanterShade, JaarLabel, JaarLabelShade,
                       DNU, DNUshade})
      c->setAutoSize(true);
    const double w = std::max(TLTitle->width(), TLTitle2->width());
    const double left = (width() - w) / 2;
    for (Control* c : {TLTitle, TLTitleShade, TLTitle2, TLTitle2Shade, Vanter, VanterShade, DNU, DNUshade})
      c->setLeft(left);
    JaarLabel->setLeft(left + TLTitle2->width() - JaarLabel->width());
    JaarLabelShade->setLeft(JaarLabel->left());
    for (auto [label, shade] : {std::pair{TLTitle, TLTitleShade},
                                {TLTitle2, TLTitle2Shade},
                                {JaarLabel, JaarLabelShade},
                                {Vanter, VanterShade},
                                {DNU, DNUshade}}) {
      const double d = 0.05 * label->height();
      shade->setLeft(label->left() - d);
      shade->setTop(label->top() + d);
    }
    SetMenuAvailability();
    BuildMenuBar();
  }

  struct Recorded {
    double top, left, height, width, font;
  };

  void ScaleFrontControls(int mode) {
    if (mode == 0) {
      recorded_.clear();
      for (Control* c : controls()) recorded_.push_back({c->top(), c->left(), c->height(), c->width(), c->fontSize()});
      return;
    }
    ui::Form* frame = ui::FrameWindow();
    const int state = frame ? frame->windowState() : 0;
    if (state == 1) return;
    // Drawn for the client area the frame has, maximized or sized by the user.
    double fh = 1, fw = 1;
    if (state != 1) {
      Session& s = S();
      if (s.NormalClientHeight == 0) s.NormalClientHeight = 6390;
      if (s.NormalClientWidth == 0) s.NormalClientWidth = 9420;
      fh = ui::FrameClientHeight() / s.NormalClientHeight;
      fw = ui::FrameClientWidth() / s.NormalClientWidth;
    }
    const double ff = std::min(fh, fw);
    const auto& all = controls();
    for (size_t i = 0; i < all.size() && i < recorded_.size(); ++i) {
      Control* c = all[i];
      const Recorded& r = recorded_[i];
      if (c->hasFont()) c->setFontSize(r.font * ff);
      c->move(r.left * fw, r.top * fh, r.width * fw, r.height * fh);
    }
    LayoutFrontTitles();
    refresh();
  }

  // --- The drawn menu ---------------------------------------------------------

  // A disabled entry shows as disabled text.
  static void Plain(Control& l) {
    l.setBackStyle(1);
    l.setForeColor(l.enabled() ? kBlack : kDisabledGrey);
    l.setBackColor(kWhite);
  }
  static void Highlight(Control& l) {
    l.setForeColor(kWhite);
    l.setBackColor(kDarkBlue);
  }

  void BuildMenuBar() {
    const auto& rows = M().flat = FlattenMenuTree(M().tree);
    int i = -1;
    for (const auto& r : rows) {
      if (r.level == 0 && r.state >= 0) {
        ++i;
        if (i < kFiller) {
          Label1[i]->setEnabled(r.state != 1);
          tag1_[i] = 0;
        }
      } else if (i >= 0 && i < kFiller) {
        tag1_[i] = 1;
      }
    }
    Picture1->setBorderStyle(0);
    Picture1->setLeft(0);
    for (Control* l : Label1) {
      l->setBorderStyle(0);
      Plain(*l);
      l->setVisible(true);
      l->setFontBold(true);
      l->setAutoSize(true);
    }
    Picture1->move(0, 0, ui::FrameClientWidth(), Picture1->height());
    Control& filler = *Label1[kFiller];
    filler.setCaption("");
    filler.setAutoSize(false);
    filler.setWidth(std::max(0.0, Picture1->width() - filler.left()));
    filler.setHeight(Picture1->height());
    Picture1->setVisible(true);
  }

  // Styles rows 0 to n of a column and stacks them; returns the column width.
  double StackRows(std::array<Control*, kRows>& rows, int n) {
    double w = 0;
    for (int k = 0; k < kRows; ++k) {
      Control& l = *rows[k];
      if (k > n) {
        l.setVisible(false);
        continue;
      }
      l.setAutoSize(true);
      Plain(l);
      l.setBorderStyle(0);
      l.setFontBold(true);
      l.setVisible(true);
      w = std::max(w, l.width());
    }
    for (int k = 0; k <= n; ++k) {
      Control& l = *rows[k];
      l.setTop(k == 0 ? 0 : rows[k - 1]->top() + rows[k - 1]->height());
      l.setLeft(0);
      l.setAutoSize(false);
      l.setWidth(w);
      if (k > 0 && Trimmed(l.caption()) == "-") {
        l.setCaption(kEmDash);
        l.setAutoSize(true);
        while (l.width() < w) l.setCaption(l.caption() + kEmDash);
        l.setAutoSize(false);
        l.setWidth(w);
      }
    }
    return w;
  }

  void StartColumn(std::array<Control*, kRows>& rows, std::array<int, kRows>& tags, const std::string& header) {
    rows[0]->setCaption(header);
    rows[1]->setCaption("-");
    tags[0] = tags[1] = 1;
    for (int k = 0; k < 2; ++k) rows[k]->setEnabled(true);
  }

  // Calls f(item, caption) for each item of the flattened menu after the one
  // captioned header (an item captioned like the header is passed over),
  // until f returns false.
  template <class F>
  static void ForItemsAfter(const std::string& header, F f) {
    bool found = false;
    for (const auto& r : M().flat) {
      const std::string c = StripOuterQuotes(r.caption, 0);
      if (Trimmed(header) == c) {
        found = true;
        continue;
      }
      if (found && !f(r, c)) break;
    }
  }

  void OpenColumn2() {
    const int t = currentTopItem_;
    const std::string header = Label1[t]->caption();
    StartColumn(Label2, tag2_, header);
    int n = 1;
    ForItemsAfter(header, [&](const auto& r, const std::string& c) {
      if (r.state >= 0 && r.level == 1) {
        if (n + 1 >= kRows) return false;
        ++n;
        Label2[n]->setCaption(" " + c + " ");
        tag2_[n] = 1;
        Label2[n]->setEnabled(r.state != 1);
      } else if (n > 1) {
        tag2_[n] = 2;
      }
      return r.level != 0;
    });
    const double w = StackRows(Label2, n);
    Picture2->move(Picture2->left(), Picture1->top() + Picture1->height(), w, Label2[n]->top() + Label2[n]->height());
    double left = Label1[t]->left();
    if (left + w > ui::FrameClientWidth()) left = ui::FrameClientWidth() - w;
    Picture2->setLeft(left);
    Picture2->setVisible(true);
    Highlight(*Label2[0]);
    Picture2->refresh();
  }

  void OpenColumn3() {
    const int j = currentColumn2Item_;
    const std::string header = Label2[j]->caption();
    StartColumn(Label3, tag3_, header);
    int n = 1;
    ForItemsAfter(header, [&](const auto& r, const std::string& c) {
      if (r.level < 2) return false;
      if (r.state < 0) return true;
      if (n + 1 >= kRows) return false;
      ++n;
      Label3[n]->setCaption(" " + c + " ");
      tag3_[n] = 2;
      Label3[n]->setEnabled(r.state != 1);
      return true;
    });
    if (n == 1) {
      Picture3->setVisible(false);
      return;
    }
    const double w = StackRows(Label3, n);
    const double h = Label3[n]->top() + Label3[n]->height();
    double top = Picture2->top() + Label2[j]->top();
    double left;
    const double inner = ui::FrameClientWidth();
    const double room = inner - (Picture2->left() + Picture2->width());
    const double rowHeight = Label3[n]->height();
    if (room >= w) {
      left = Picture2->left() + Picture2->width();
      top -= rowHeight;
    } else if (Picture2->left() >= w) {
      left = Picture2->left() - w;
      top -= rowHeight;
    } else {
      top += Label2[j]->height();
      left = Picture2->left() + Picture2->width() / 2;
      if (left + w > inner) left = inner - w;
    }
    Picture3->move(left, top, w, h);
    Picture3->setBorderStyle(0);
    Picture3->setVisible(true);
    Highlight(*Label3[0]);
  }

  void CloseMenuColumns() {
    Picture2->setVisible(false);
    Picture3->setVisible(false);
    barSelected_ = false;
    keyColumn_ = 0;
    PlainBar();
  }

  void PlainBar() {
    for (Control* l : Label1) Plain(*l);
  }

  void HoverTopItem(int i) {
    if (BeginsWithDash(Label1[i]->caption())) return;
    PlainBar();
    Highlight(*Label1[i]);
    currentTopItem_ = i;
    Picture3->setVisible(false);
    if (tag1_[i] == 1) {
      if (!Picture2->visible() || Label2[0]->caption() != Label1[i]->caption()) OpenColumn2();
    } else {
      Label2[0]->setCaption("");
      Picture2->setVisible(false);
      Picture3->setVisible(false);
    }
  }

  void HoverColumn2Item(int i) {
    if (i < 2 || BeginsWithDash(Label2[i]->caption())) return;
    keyColumn_ = 2;
    sel2_ = i;
    for (int k = 2; k < kRows; ++k) Plain(*Label2[k]);
    Highlight(*Label2[i]);
    currentColumn2Item_ = i;
    if (tag2_[i] == 2) {
      if (!Picture3->visible() || Label3[0]->caption() != Label2[i]->caption()) OpenColumn3();
    } else {
      Label3[0]->setCaption("");
      Picture3->setVisible(false);
    }
  }

  void HoverColumn3Item(int i) {
    if (i < 2 || BeginsWithDash(Label3[i]->caption())) return;
    keyColumn_ = 3;
    sel3_ = i;
    for (int k = 2; k < kRows; ++k) Plain(*Label3[k]);
    Highlight(*Label3[i]);
  }

  // --- The menu from the keyboard ---------------------------------------------
  // F10 selects the bar and Alt with a title's first letter opens its column
  // (again: the next title of that letter); Left and Right go from title to
  // title, Up and Down from item to item, Right or Enter opens a sub-menu,
  // Enter runs the item, Escape closes the innermost column.

  bool MenuOpen() const { return barSelected_ || Picture2->visible(); }

  // Titles a key can reach: shown, enabled, not the filler.
  bool Reachable(int i) const { return i >= 0 && i < kFiller && Label1[i]->visible() && Label1[i]->enabled(); }

  static bool Selectable(const Control& l) {
    return l.visible() && l.enabled() && !BeginsWithDash(l.caption()) && !Trimmed(l.caption()).empty();
  }

  // The next selectable row of a column after row `from` in direction step
  // (wrapping around); -1 when it has none.
  static int NextRow(const std::array<Control*, kRows>& rows, int from, int step) {
    for (int n = 1; n <= kRows; ++n) {
      const int k = 2 + (((from - 2 + step * n) % (kRows - 2)) + (kRows - 2)) % (kRows - 2);
      if (Selectable(*rows[k])) return k;
    }
    return -1;
  }

  // Selects title i from the keyboard; opens its column when asked (the
  // titles without one run at once, as a click on them does).
  void SelectTitle(int i, bool open) {
    if (!open) {
      Picture2->setVisible(false);
      Picture3->setVisible(false);
      PlainBar();
      Highlight(*Label1[i]);
      currentTopItem_ = i;
      barSelected_ = true;
      keyColumn_ = 0;
      return;
    }
    if (tag1_[i] != 1) {
      CloseMenuColumns();
      BarClick(i);
      return;
    }
    HoverTopItem(i);
    barSelected_ = true;
    keyColumn_ = 2;
    sel2_ = 1;
    if (const int k = NextRow(Label2, 1, 1); k >= 0) HoverColumn2Item(k);
  }

  void StepTitle(int step) {
    const bool open = Picture2->visible();
    for (int n = 1; n <= kFiller; ++n) {
      const int i = ((currentTopItem_ + step * n) % kFiller + kFiller) % kFiller;
      if (Reachable(i)) {
        // Titles without a column are only highlighted on the way.
        SelectTitle(i, open && tag1_[i] == 1);
        return;
      }
    }
  }

  void OpenSubmenu() {
    if (keyColumn_ != 2 || tag2_[sel2_] != 2) return;
    if (!Picture3->visible()) OpenColumn3();
    if (!Picture3->visible()) return;
    if (const int k = NextRow(Label3, 1, 1); k >= 0) HoverColumn3Item(k);
  }

  void MenuKey(int& code, int shift) {
    if (code == ui::KeyF10 && shift == 0) {
      code = 0;
      if (MenuOpen()) {
        CloseMenuColumns();
        return;
      }
      for (int i = 0; i < kFiller; ++i)
        if (Reachable(i)) {
          SelectTitle(i, false);
          return;
        }
      return;
    }
    if ((shift & ui::AltKey) && code >= 'A' && code <= 'Z') {
      // Titles sharing a letter take turns.
      const int start = MenuOpen() ? currentTopItem_ : -1;
      for (int n = 1; n <= kFiller; ++n) {
        const int i = (start + n + kFiller) % kFiller;
        const std::string t = Trimmed(Label1[i]->caption());
        if (Reachable(i) && !t.empty() && std::toupper(static_cast<unsigned char>(t[0])) == code) {
          code = 0;
          SelectTitle(i, true);
          return;
        }
      }
      return;
    }
    if (!MenuOpen() || shift != 0) return;
    const int key = code;
    code = 0;
    switch (key) {
      case ui::KeyLeft:
        if (keyColumn_ == 3) {
          Picture3->setVisible(false);
          keyColumn_ = 2;
          Highlight(*Label2[sel2_]);
        } else {
          StepTitle(-1);
        }
        return;
      case ui::KeyRight:
        if (keyColumn_ == 2 && tag2_[sel2_] == 2)
          OpenSubmenu();
        else
          StepTitle(1);
        return;
      case ui::KeyUp:
      case ui::KeyDown: {
        const int step = key == ui::KeyDown ? 1 : -1;
        if (keyColumn_ == 3) {
          if (const int k = NextRow(Label3, sel3_, step); k >= 0) HoverColumn3Item(k);
        } else if (keyColumn_ == 2) {
          if (const int k = NextRow(Label2, sel2_, step); k >= 0) HoverColumn2Item(k);
        } else if (key == ui::KeyDown) {
          SelectTitle(currentTopItem_, true);
        }
        return;
      }
      case ui::KeyReturn:
        if (keyColumn_ == 3 && Selectable(*Label3[sel3_]))
          Choose(*Label3[sel3_]);
        else if (keyColumn_ == 2 && tag2_[sel2_] == 2)
          OpenSubmenu();
        else if (keyColumn_ == 2 && Selectable(*Label2[sel2_]))
          Choose(*Label2[sel2_]);
        else if (keyColumn_ == 0)
          SelectTitle(currentTopItem_, true);
        return;
      case ui::KeyEscape:
        if (keyColumn_ == 3) {
          Picture3->setVisible(false);
          keyColumn_ = 2;
          Highlight(*Label2[sel2_]);
        } else if (Picture2->visible()) {
          SelectTitle(currentTopItem_, false);
        } else {
          CloseMenuColumns();
        }
        return;
      default:
        code = key;  // not a menu key: the front page has no other use for it
        return;
    }
  }

  void BarClick(int i) {
    QuitAutomationObject();
    if (i == kFiller) return;
    const std::string caption = Trimmed(Label1[i]->caption());
    if (caption == "Help" || caption == "Tours") {
      Choose(*Label1[i]);
    } else {
      HoverTopItem(i);
    }
  }

  void Choose(Control& label) { DispatchMenuCaption(Trimmed(label.caption())); }

  void ShowDedication() {
    setMousePointer(0);
    // The front page's own launcher stays silent when the program is missing.
    const std::string path = ProgramPath("DEDICATION");
    if (NonEmptyFileExists(path) == 1) LaunchProgram(path);
    setMousePointer(0);
  }

  Control *TLTitle, *TLTitleShade, *TLTitle2, *TLTitle2Shade, *Vanter, *VanterShade, *JaarLabel, *JaarLabelShade, *DNU,
      *DNUshade;
  Control *Picture1, *Picture2, *Picture3;
  std::array<Control*, kTopLabels> Label1{};
  std::array<Control*, kRows> Label2{}, Label3{};
  std::array<int, kTopLabels> tag1_{};
  std::array<int, kRows> tag2_{}, tag3_{};
  int currentTopItem_ = 0;
  int currentColumn2Item_ = 0;
  bool barSelected_ = false;  // the keyboard is in the menu
  int keyColumn_ = 0;         // the column whose item the keyboard is on: 0 none (the bar), 2, 3
  int sel2_ = 1, sel3_ = 1;   // the item the keyboard is on in each column
  std::vector<Recorded> recorded_;
};

}  // namespace

std::unique_ptr<ui::Form> MakeFrontPage() { return std::make_unique<TavolinFront>(); }

}  // namespace tav
