// The layout check. Texts are placed the way the style paints them (the same
// rectangles, alignment and line breaking) and their ink is compared with the
// part of the control that shows; the rows of lists and the lines of text
// boxes of many lines are compared with what their scroll bars reach;
// overlaps are looked for between any two controls but a container and the
// controls inside it, which are meant to lie on it; and the text of every label and text box must stand out from
// its background by the contrast ordinary text needs.
#include "platform/layout_check.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtGui/QFontMetrics>
#include <QtGui/QRegion>
#include <QtGui/QTextDocument>
#include <QtGui/QTextLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>

#include "platform/app.h"
#include "platform/contrast.h"
#include "platform/layout_check_internal.h"
#include "platform/script.h"
#include "platform/ui_internal.h"

namespace tav::ui {

const std::vector<IntendedOverlap>& IntendedOverlaps() {
  static const char* kShadow =
      "a drop shadow: the black copy of the text lies under the coloured one, offset down and left";
  static const char* kConfirmation =
      "the confirmation of Done opens over the foot of the session text and closes as the pointer enters the text";
  static const std::vector<IntendedOverlap> list = {
      {"TAVOLIN", "TavolinFront", "TLTitle", "TLTitleShade", kShadow},
      {"TAVOLIN", "TavolinFront", "TLTitle2", "TLTitle2Shade", kShadow},
      {"TAVOLIN", "TavolinFront", "Vanter", "VanterShade", kShadow},
      {"TAVOLIN", "TavolinFront", "JaarLabel", "JaarLabelShade", kShadow},
      {"TAVOLIN", "TavolinFront", "DNU", "DNUshade", kShadow},
      {"TAVOLINNET", "TavolinNetwork", "TLLabel2", "TLLabel1", kShadow},
      {"TAVOLINNET", "TavolinNetwork", "Network2", "Network1", kShadow},
      {"SHEETLOAD", "CSV1", "Command1", "Frame2",
       "the Start button stands in the lower right corner of the Local setting frame, clear of what the frame holds"},
      {"POSTFIT", "FPostfit", "Text1", "Frame1", kConfirmation},
      {"BOXFIT", "ARIMAPOSTFIT", "Text1", "Frame1", kConfirmation},
      {"VOLFIT", "GARCHPOSTFIT", "Text1", "Frame1", kConfirmation},
  };
  return list;
}

namespace {

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

int Twips(int pixels) { return static_cast<int>(ToTwips(pixels)); }

// The part of w that its containers let show, in w's own coordinates.
QRect ShownPart(QWidget* w, QWidget* top) {
  QRect r = w->rect();
  QPoint offset(0, 0);
  for (QWidget* p = w; p != top && p->parentWidget(); p = p->parentWidget()) {
    offset += p->pos();
    r = r.intersected(p->parentWidget()->rect().translated(-offset));
  }
  return r;
}

bool Shows(const Control& c, QWidget* top) {
  QWidget* w = c.impl()->widget;
  return w && c.kind() != Kind::Timer && w->isVisibleTo(top) && !ShownPart(w, top).isEmpty();
}

// Buttons, check boxes and frame captions underline the letter after "&".
QString WithoutMnemonics(const QString& s) {
  QString out;
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s[i] == QChar('&') && i + 1 < s.size()) ++i;
    out += s[i];
  }
  return out;
}

// Where a text's ink falls when painted into box with the alignment, lines
// broken at line ends and, when wrapping, at the box's width.
struct Ink {
  QRect glyphs;   // every pixel a glyph touches
  QRect text;     // the same within each line's advance
  QRegion lines;  // that, line by line
};

Ink InkOf(const QString& text, const QFont& font, const QRect& box, Qt::Alignment align, bool wrap) {
  const QFontMetrics fm(font);
  QString t = text;
  t.replace(QChar('\n'), QChar::LineSeparator);
  QTextLayout layout(t, font);
  QTextOption option;
  option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
  layout.setTextOption(option);
  struct Line {
    QString text;
    double width;
  };
  std::vector<Line> lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(wrap ? box.width() : 1e6);
    lines.push_back({t.mid(line.textStart(), line.textLength()), line.naturalTextWidth()});
  }
  layout.endLayout();
  const int blockHeight = static_cast<int>(lines.size()) * fm.lineSpacing() - fm.leading();
  int top = box.top();
  if (align & Qt::AlignBottom)
    top = box.bottom() + 1 - blockHeight;
  else if (align & Qt::AlignVCenter)
    top = box.top() + (box.height() - blockHeight) / 2;
  Ink ink;
  for (size_t i = 0; i < lines.size(); ++i) {
    const QRect tight = fm.tightBoundingRect(lines[i].text);
    if (tight.isEmpty()) continue;
    const int advance = static_cast<int>(std::ceil(lines[i].width));
    int x = box.left();
    if (align & Qt::AlignRight)
      x = box.right() + 1 - advance;
    else if (align & Qt::AlignHCenter)
      x = box.left() + (box.width() - advance) / 2;
    const int baseline = top + static_cast<int>(i) * fm.lineSpacing() + fm.ascent();
    const QRect glyphs = tight.translated(x, baseline);
    ink.glyphs = ink.glyphs.united(glyphs);
    // A glyph that leans out of its advance (a side bearing) loses a sliver
    // wherever the text stands; what counts is whether the text fits.
    const QRect text = glyphs.intersected(QRect(x, glyphs.top(), advance, glyphs.height()));
    ink.text = ink.text.united(text);
    ink.lines += text;
  }
  return ink;
}

TextPlacement Placed(const QString& text, const Ink& ink, const QRect& room) {
  return {text, ink.text, ink.glyphs, ink.lines, room};
}

// A label paints inside its border, and a bordered label keeps half an "x"
// clear of the border on its aligned sides.
TextPlacement PlaceLabel(QLabel* l) {
  const int m = l->margin();
  QRect box = l->contentsRect().adjusted(m, m, -m, -m);
  const Qt::Alignment align = l->alignment();
  int indent = l->indent();
  if (indent < 0 && l->frameWidth() > 0) indent = l->fontMetrics().horizontalAdvance(QChar('x')) / 2 - m;
  if (indent > 0) {
    if (align & Qt::AlignLeft) box.setLeft(box.left() + indent);
    if (align & Qt::AlignRight) box.setRight(box.right() - indent);
    if (align & Qt::AlignTop) box.setTop(box.top() + indent);
    if (align & Qt::AlignBottom) box.setBottom(box.bottom() - indent);
  }
  return Placed(l->text(), InkOf(l->text(), l->font(), box, align, l->wordWrap()), l->contentsRect());
}

TextPlacement PlaceButton(QPushButton* b) {
  QStyleOptionButton opt;
  opt.initFrom(b);
  opt.text = b->text();
  if (b->autoDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
  if (b->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
  const QRect box = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
  const QString shown = WithoutMnemonics(b->text());
  return Placed(shown, InkOf(shown, b->font(), box, Qt::AlignCenter, false), box);
}

TextPlacement PlaceCheck(QAbstractButton* b, QStyle::SubElement contents) {
  QStyleOptionButton opt;
  opt.initFrom(b);
  opt.text = b->text();
  const QRect box = b->style()->subElementRect(contents, &opt, b);
  const QString shown = WithoutMnemonics(b->text());
  return Placed(shown, InkOf(shown, b->font(), box, Qt::AlignLeft | Qt::AlignVCenter, false), box);
}

TextPlacement PlaceFrameCaption(QGroupBox* g) {
  const QString shown = WithoutMnemonics(g->title());
  return Placed(shown, InkOf(shown, g->font(), FrameCaptionRect(g), Qt::AlignLeft | Qt::AlignTop, false), g->rect());
}

// A number as a text box holds it: a sign, digits with or without a point,
// an exponent.
bool IsNumberText(const QString& text) {
  static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][-+]?\\d+)?\\s*$"));
  return number.match(text).hasMatch();
}

// A one-line text box paints its text inside the frame, two pixels in from
// the sides and centred from top to bottom (as QLineEdit does). Text the user
// can scroll through is only checked from top to bottom; a number, whose
// sign or last digits a scroll would hide, is checked whole in any box.
TextPlacement PlaceLineText(QLineEdit* e, bool fixed) {
  QStyleOptionFrame panel;
  panel.initFrom(e);
  panel.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, e) : 0;
  panel.midLineWidth = 0;
  panel.state |= QStyle::State_Sunken;
  if (e->isReadOnly()) panel.state |= QStyle::State_ReadOnly;
  const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &panel, e).marginsRemoved(e->textMargins());
  constexpr int kHorizontalMargin = 2;
  const QFontMetrics fm(e->font());
  const QRect line(r.x() + kHorizontalMargin, r.y() + (r.height() - fm.height() + 1) / 2,
                   r.width() - 2 * kHorizontalMargin, fm.height());
  // QLineEdit aligns text that fits by a scroll offset of its own: the width
  // it uses counts a pixel and the cursor besides the text, and centring
  // halves the difference in whole pixels.
  const Qt::Alignment h = e->alignment() & Qt::AlignHorizontal_Mask;
  const int widthUsed = fm.horizontalAdvance(e->text()) + 1 + e->style()->pixelMetric(QStyle::PM_TextCursorWidth);
  QRect box = line;
  if (widthUsed <= line.width()) {
    if (h & Qt::AlignRight)
      box.translate(line.width() - 1 - widthUsed, 0);
    else if (h & Qt::AlignHCenter)
      box.translate(-((widthUsed - line.width()) / 2), 0);
  }
  TextPlacement p = Placed(e->text(), InkOf(e->text(), e->font(), box, Qt::AlignLeft | Qt::AlignTop, false), r);
  if (fixed) {
    p.room.setLeft(line.left());
    p.room.setRight(line.right());
  } else if (!p.ink.isEmpty()) {
    p.ink.setLeft(std::max(p.ink.left(), p.room.left()));
    p.ink.setRight(std::min(p.ink.right(), p.room.right()));
  }
  return p;
}

}  // namespace

std::optional<TextPlacement> PlaceText(const Control& c) {
  QWidget* w = c.impl()->widget;
  switch (c.kind()) {
    case Kind::Label:
      return PlaceLabel(qobject_cast<QLabel*>(w));
    case Kind::CommandButton:
      return PlaceButton(qobject_cast<QPushButton*>(w));
    case Kind::CheckBox:
      return PlaceCheck(qobject_cast<QCheckBox*>(w), QStyle::SE_CheckBoxContents);
    case Kind::OptionButton:
      return PlaceCheck(qobject_cast<QRadioButton*>(w), QStyle::SE_RadioButtonContents);
    case Kind::Frame:
      return PlaceFrameCaption(qobject_cast<QGroupBox*>(w));
    case Kind::TextBox: {
      auto* e = qobject_cast<QLineEdit*>(w);
      if (!e || e->echoMode() != QLineEdit::Normal) return std::nullopt;
      return PlaceLineText(e, e->isReadOnly() || !c.enabled() || IsNumberText(e->text()));
    }
    default:
      return std::nullopt;
  }
}

namespace {

std::string Quoted(const QString& s) {
  QString one = s;
  one.replace(QChar('\n'), QStringLiteral("\\n"));
  return "\"" + FromQ(one) + "\"";
}

void CheckTexts(const Form& form, QWidget* top, std::vector<LayoutFault>& faults) {
  for (Control* c : form.controls()) {
    if (!Shows(*c, top)) continue;
    const auto placed = PlaceText(*c);
    if (!placed || placed->ink.isEmpty()) continue;
    QWidget* w = c->impl()->widget;
    const QRect room = placed->room.intersected(ShownPart(w, top));
    const QRect& ink = placed->ink;
    if (room.contains(ink)) continue;
    std::vector<std::string> sides;
    auto side = [&](int by, const char* where) {
      if (by > 0) sides.push_back(std::to_string(Twips(by)) + " twips " + where);
    };
    side(ink.right() - room.right(), "on the right");
    side(room.left() - ink.left(), "on the left");
    side(ink.bottom() - room.bottom(), "at the bottom");
    side(room.top() - ink.top(), "at the top");
    std::string how;
    for (size_t i = 0; i < sides.size(); ++i) how += (i ? ", " : "") + sides[i];
    faults.push_back({form.name(),
                      {c->displayName()},
                      c->displayName() + " cuts off its text " + Quoted(placed->text) + " by " + how +
                          " (the text is " + std::to_string(Twips(ink.width())) + " x " +
                          std::to_string(Twips(ink.height())) + " twips, the room " +
                          std::to_string(Twips(room.width())) + " x " + std::to_string(Twips(room.height())) + ")"});
  }
}

// A text for a fault's message: one line, the start of a long one.
std::string Excerpt(const QString& s) {
  constexpr int kShown = 60;
  QString one = s.simplified();
  if (one.size() > kShown) one = one.left(kShown) + QStringLiteral("...");
  return "\"" + FromQ(one) + "\"";
}

// Whether the user can scroll a box along a side: its scroll bar is not
// switched off and the strip the bar takes, shown or shown as the text
// needs it, is on view.
bool CanScroll(QAbstractScrollArea* area, Qt::Orientation along, QWidget* top) {
  const bool across = along == Qt::Horizontal;
  if ((across ? area->horizontalScrollBarPolicy() : area->verticalScrollBarPolicy()) == Qt::ScrollBarAlwaysOff)
    return false;
  const int extent = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
  const QRect inside = area->contentsRect();
  const QRect strip = across ? QRect(inside.left(), inside.bottom() + 1 - extent, inside.width(), extent)
                             : QRect(inside.right() + 1 - extent, inside.top(), extent, inside.height());
  return ShownPart(area, top).contains(strip);
}

// How far a box's text may reach, from the top left of its viewport, and
// still be read: anywhere along a side the box scrolls on and shows whole,
// else as far as its viewport shows.
struct Reach {
  int width, height;
};
Reach ReachOf(QAbstractScrollArea* area, QWidget* top) {
  QWidget* view = area->viewport();
  const QRect viewport(view->mapTo(area, QPoint(0, 0)), view->size());
  const QRect room = viewport.intersected(ShownPart(area, top));
  constexpr int kAnywhere = std::numeric_limits<int>::max();
  const bool wide = room.left() == viewport.left() && room.right() == viewport.right();
  const bool high = room.top() == viewport.top() && room.bottom() == viewport.bottom();
  return {wide && CanScroll(area, Qt::Horizontal, top) ? kAnywhere : std::max(0, room.right() + 1 - viewport.left()),
          high && CanScroll(area, Qt::Vertical, top) ? kAnywhere : std::max(0, room.bottom() + 1 - viewport.top())};
}

std::string Rows(int n, const char* one) { return std::to_string(n) + " " + one + (n == 1 ? "" : "s"); }

// Every row of a list is read whole: none is cut short with "..." (the row
// narrower than its text), and a row wider or lower than the list is
// reached by a scroll bar. The style's own measure of a row decides; the
// font's advance passes the rows well clear of their edge without it.
void CheckListRows(const Control& c, QListView* list, QWidget* top, std::vector<LayoutFault>& faults) {
  QAbstractItemModel* model = list->model();
  const int rows = model ? model->rowCount(list->rootIndex()) : 0;
  if (rows == 0) return;
  const QModelIndex first = model->index(0, list->modelColumn(), list->rootIndex());
  list->visualRect(first);  // lays out the rows a change has left to lay out
  const Reach reach = ReachOf(list, top);
  const QFontMetricsF fm(list->font());
  const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
  QStyleOptionViewItem option;
  option.initFrom(list);
  option.font = list->font();
  option.fontMetrics = QFontMetrics(option.font);
  option.features = QStyleOptionViewItem::HasDisplay;
  option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  option.textElideMode = list->textElideMode();
  // Where each row stands in the list scrolled to its start: the rows are
  // as high as one another, one under the other.
  const int rowHeight = list->visualRect(first).height();
  int cut = 0;
  std::string how;
  for (int r = 0; r < rows; ++r) {
    const QModelIndex index = first.siblingAtRow(r);
    const QRect shown(0, r * rowHeight, list->visualRect(index).width(), rowHeight);
    const QString text = index.data().toString();
    if (shown.isEmpty() || text.isEmpty()) continue;
    const int limit = std::min(shown.width(), reach.width - shown.left());
    bool fits = fm.horizontalAdvance(text) + margins + 2 < limit;
    int need = 0;
    if (!fits) {
      option.text = text;
      option.rect = shown;
      need = list->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), list).width();
      fits = need <= limit;
    }
    const bool reached = shown.bottom() < reach.height;
    if (fits && reached) continue;
    if (cut++ > 0) continue;
    const std::string row = "row " + std::to_string(r + 1) + " " + Excerpt(text);
    if (!fits && need > shown.width())
      how = row + " with \"...\": the text takes " + std::to_string(Twips(need)) + " twips, the row " +
            std::to_string(Twips(shown.width()));
    else if (!fits)
      how = row + ", " + std::to_string(Twips(need)) + " twips wide, with " + std::to_string(Twips(reach.width)) +
            " twips in view and no scroll bar to the rest";
    else
      how =
          row + ", below the " + std::to_string(Twips(reach.height)) + " twips in view, with no scroll bar down to it";
  }
  if (cut == 0) return;
  faults.push_back(
      {c.form().name(),
       {c.displayName()},
       c.displayName() + " cuts off " + how + (cut > 1 ? " (and " + Rows(cut - 1, "row") + " more)" : std::string())});
}

// Every line of a text box of many lines is read whole: wrapped to the
// box, or reached by a scroll bar where it runs past the box's right edge
// or below its bottom.
void CheckTextLines(const Control& c, QPlainTextEdit* box, QWidget* top, std::vector<LayoutFault>& faults) {
  const Reach reach = ReachOf(box, top);
  const int margin = static_cast<int>(std::ceil(box->document()->documentMargin()));
  const bool wrap = box->lineWrapMode() != QPlainTextEdit::NoWrap;
  const int width = box->viewport()->width() - 2 * margin;
  const QFont font = box->font();
  const QFontMetricsF fm(font);
  QTextOption option = box->document()->defaultTextOption();
  option.setWrapMode(wrap ? box->wordWrapMode() : QTextOption::NoWrap);
  int lines = 0, past = 0;
  std::string how;
  const QStringList blocks = box->toPlainText().split(QChar('\n'));
  for (qsizetype b = 0; b < blocks.size(); ++b) {
    const QString& text = blocks[b];
    // The widest line a block lays out into, and how many lines.
    qreal widest = fm.horizontalAdvance(text);
    int count = 1;
    if (text.contains(QChar('\t')) || (wrap ? widest > width - 2 : margin + widest + 2 > reach.width)) {
      QTextLayout layout(text, font);
      layout.setTextOption(option);
      layout.beginLayout();
      widest = 0;
      count = 0;
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(wrap ? width : 1e6);
        widest = std::max(widest, line.naturalTextWidth());
        ++count;
      }
      layout.endLayout();
      count = std::max(count, 1);
    }
    const int right = margin + static_cast<int>(std::ceil(widest));
    lines += count;
    const int bottom = margin + static_cast<int>(std::ceil(lines * fm.height()));
    const bool across = right > reach.width, below = bottom > reach.height;
    if (!across && !below) continue;
    if (past++ > 0) continue;
    const std::string line = "line " + std::to_string(b + 1) + " " + Excerpt(text);
    how = across ? line + " past its right edge by " + std::to_string(Twips(right - reach.width)) +
                       " twips, neither wrapped nor reached by a scroll bar"
                 : line + " below its bottom edge, with no scroll bar down to it";
  }
  if (past == 0) return;
  faults.push_back(
      {c.form().name(),
       {c.displayName()},
       c.displayName() + " runs " + how + (past > 1 ? " (and " + Rows(past - 1, "line") + " more)" : std::string())});
}

void CheckScrolledTexts(const Form& form, QWidget* top, std::vector<LayoutFault>& faults) {
  for (Control* c : form.controls()) {
    if (!Shows(*c, top)) continue;
    QWidget* w = c->impl()->widget;
    if (auto* list = qobject_cast<QListView*>(w)) CheckListRows(*c, list, top, faults);
    if (auto* box = qobject_cast<QPlainTextEdit*>(w)) CheckTextLines(*c, box, top, faults);
  }
}

bool NameMatches(const char* pattern, const Control& c) {
  const std::string p = Upper(pattern);
  return p.find('(') != std::string::npos ? p == Upper(c.displayName()) : p == Upper(c.name());
}

// The control or a container that holds it: a frame that is meant to lie
// over a control brings what it holds along.
bool NameMatchesOrHolds(const char* pattern, const Control& c) {
  for (const Control* p = &c; p; p = p->container())
    if (NameMatches(pattern, *p)) return true;
  return false;
}

bool Intended(const std::vector<IntendedOverlap>& intended, const std::string& program, const Form& form,
              const Control& a, const Control& b) {
  for (const IntendedOverlap& o : intended) {
    if (std::string(o.program) != "*" && Upper(o.program) != Upper(program)) continue;
    if (Upper(o.form) != Upper(form.name())) continue;
    if ((NameMatchesOrHolds(o.first, a) && NameMatchesOrHolds(o.second, b)) ||
        (NameMatchesOrHolds(o.first, b) && NameMatchesOrHolds(o.second, a)))
      return true;
  }
  return false;
}

bool Contains(const Control* container, const Control* c) {
  for (const Control* p = c->container(); p; p = p->container())
    if (p == container) return true;
  return false;
}

// The colour a control's text is painted on: its own where it paints a
// background, else that of the control or form it stands in.
Color BackgroundOf(const Control& c) {
  for (const Control* p = &c; p; p = p->container())
    if (p->backStyle() != 0) return p->backColor();
  return c.form().backColor();
}

std::string RatioText(double r) {
  std::ostringstream os;
  os.precision(2);
  os << std::fixed << r;
  std::string s = os.str();
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s + ":1";
}

// Every label and text box that shows text shows it legibly: its text
// colour (the faded one, when disabled) against what lies behind it.
// A text drawn over its drop shadow (a label of the same caption under it,
// the overlap listed as intended) is read against the shadow that edges it.
void CheckContrast(const Form& form, const std::string& program, const std::vector<IntendedOverlap>& intended,
                   QWidget* top, std::vector<LayoutFault>& faults) {
  for (Control* c : form.controls()) {
    if ((c->kind() != Kind::Label && c->kind() != Kind::TextBox) || !Shows(*c, top)) continue;
    const std::string text = c->kind() == Kind::Label ? c->caption() : c->text();
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) continue;
    const Color back = BackgroundOf(*c);
    const Color fore = c->enabled() ? c->foreColor() : DisabledTextColor(c->foreColor(), back);
    double ratio = ContrastRatio(fore, back);
    for (const Control* shadow : form.controls())
      if (shadow != c && shadow->kind() == Kind::Label && shadow->caption() == text && Shows(*shadow, top) &&
          Intended(intended, program, form, *c, *shadow))
        ratio = std::max(ratio, ContrastRatio(fore, shadow->foreColor()));
    if (ratio >= kLegibleContrast) continue;
    std::string shown = text.substr(0, 40);
    for (char& ch : shown)
      if (ch == '\r' || ch == '\n') ch = ' ';
    faults.push_back({form.name(),
                      {c->displayName()},
                      c->displayName() + " shows its text \"" + shown + (text.size() > 40 ? "..." : "") +
                          "\" with a contrast of " + RatioText(ratio) + " against its background (at least " +
                          RatioText(kLegibleContrast) + " is needed to read it)"});
  }
}

// One shared row or column of pixels is the forms' usual pitch (rows 240
// twips apart, 255 high) and covers nothing of either control; in a frame
// stretched beyond its normal width of 9600 twips, the forms with it, that
// row is as many pixels as the stretch.
int Pitch(QWidget* top) {
  return std::max(1, static_cast<int>(std::ceil(top->width() * kTwipsPerPixel / 9600.0 - 1e-9)));
}

// What of a control covers the controls beside it, in the form's pixels: a
// label without background only its text, any other control its shown part.
QRegion CoveredArea(const Control& c, QWidget* top) {
  QWidget* w = c.impl()->widget;
  QRegion area(ShownPart(w, top));
  if (c.kind() == Kind::Label && c.backStyle() == 0) {
    const auto placed = PlaceText(c);
    area = placed ? area.intersected(placed->lines) : QRegion();
  }
  return area.translated(w->mapTo(top, QPoint(0, 0)));
}

// Every pair of controls but a container and what it holds: a control on a
// frame that the frame does not hold overlaps the frame and what is in it.
void CheckOverlaps(const Form& form, const std::string& program, const std::vector<IntendedOverlap>& intended,
                   QWidget* top, std::vector<LayoutFault>& faults) {
  std::vector<std::pair<const Control*, QRegion>> shown;
  for (Control* c : form.controls())
    if (Shows(*c, top)) shown.push_back({c, CoveredArea(*c, top)});
  const int pitch = Pitch(top);
  for (size_t i = 0; i < shown.size(); ++i) {
    for (size_t j = i + 1; j < shown.size(); ++j) {
      const Control &a = *shown[i].first, &b = *shown[j].first;
      if (Contains(&a, &b) || Contains(&b, &a)) continue;
      const QRect both = shown[i].second.intersected(shown[j].second).boundingRect();
      if (both.width() <= pitch || both.height() <= pitch) continue;
      if (Intended(intended, program, form, a, b)) continue;
      faults.push_back({form.name(),
                        {a.displayName(), b.displayName()},
                        a.displayName() + " and " + b.displayName() + " overlap by " +
                            std::to_string(Twips(both.width())) + " x " + std::to_string(Twips(both.height())) +
                            " twips"});
    }
  }
}

// Every control that shows lies inside the window: no part of it reaches
// beyond the edges of its form or of the window the form stands in, where
// the user could neither see nor reach it. A label without background
// counts with its text alone. The forms' usual pitch of one row of pixels
// (as many as the frame's stretch) is no fault.
void CheckEdges(const Form& form, QWidget* top, int pitch, std::vector<LayoutFault>& faults) {
  QWidget* window = top->window();
  QRect room = window->rect();
  for (QWidget* p = top; p && p != window; p = p->parentWidget())
    room = room.intersected(QRect(p->mapTo(window, QPoint(0, 0)), p->size()));
  for (Control* c : form.controls()) {
    if (!Shows(*c, top)) continue;
    QWidget* w = c->impl()->widget;
    QRect area = w->rect();
    if (c->kind() == Kind::Label && c->backStyle() == 0) {
      const auto placed = PlaceText(*c);
      area = placed ? placed->lines.boundingRect() : QRect();
    }
    if (area.isEmpty()) continue;
    area.translate(w->mapTo(window, QPoint(0, 0)));
    std::vector<std::string> sides;
    auto side = [&](int by, const char* where) {
      if (by > pitch) sides.push_back(std::to_string(Twips(by)) + " twips beyond its " + where + " edge");
    };
    side(area.right() - room.right(), "right");
    side(room.left() - area.left(), "left");
    side(area.bottom() - room.bottom(), "bottom");
    side(room.top() - area.top(), "top");
    if (sides.empty()) continue;
    std::string how;
    for (size_t i = 0; i < sides.size(); ++i) how += (i ? ", " : "") + sides[i];
    faults.push_back({form.name(), {c->displayName()}, c->displayName() + " reaches out of the window: " + how});
  }
}

}  // namespace

std::vector<LayoutFault> CheckLayout(const Form& form, const std::string& program,
                                     const std::vector<IntendedOverlap>& intended) {
  std::vector<LayoutFault> faults;
  QWidget* top = form.impl()->window;
  if (!top) return faults;
  CheckTexts(form, top, faults);
  CheckScrolledTexts(form, top, faults);
  CheckContrast(form, program, intended, top, faults);
  CheckOverlaps(form, program, intended, top, faults);
  CheckEdges(form, top, Pitch(top), faults);
  return faults;
}

std::string DescribeLayoutFaults(const std::vector<LayoutFault>& faults) {
  std::ostringstream os;
  for (const LayoutFault& f : faults) os << "form " << f.form << ": " << f.what << "\n";
  return os.str();
}

LayoutCheckMode CurrentLayoutCheckMode() {
  if (!ScriptActive()) return LayoutCheckMode::Off;
  const char* v = std::getenv("TAVOLIN_LAYOUT_CHECK");
  const std::string s = v ? Upper(v) : std::string();
  if (s == "0" || s == "OFF" || s == "NO" || s == "FALSE") return LayoutCheckMode::Off;
  if (s == "WARN") return LayoutCheckMode::Warn;
  return LayoutCheckMode::Fail;
}

void CheckLayoutOrFail(const Form& form, LayoutCheckMode mode) {
  if (mode == LayoutCheckMode::Off) return;
  const auto faults = CheckLayout(form, ExeName());
  if (faults.empty()) return;
  std::cerr << "layout check of form " << form.name() << " in " << ExeName()
            << (mode == LayoutCheckMode::Fail ? " failed:\n" : " found:\n") << DescribeLayoutFaults(faults);
  if (mode == LayoutCheckMode::Warn) return;
  std::cerr << "(TAVOLIN_LAYOUT_CHECK=0 switches the check off, =warn only reports)" << std::endl;
  ExitProgram(3);
}

void CheckLayoutWhenShown(Form& form) {
  const LayoutCheckMode mode = CurrentLayoutCheckMode();
  if (mode == LayoutCheckMode::Off) return;
  QPointer<QWidget> window = form.impl()->window;
  Form* f = &form;
  // The window's life is the form's: while it stands, so does the form.
  Post([window, f, mode] {
    if (window && f->visible()) CheckLayoutOrFail(*f, mode);
  });
}

}  // namespace tav::ui
