// Controls over Qt widgets.
#include <QtCore/QAbstractListModel>
#include <QtCore/QBuffer>
#include <QtCore/QItemSelectionModel>
#include <QtGui/QAccessible>
#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPolygonF>
#include <QtGui/QRegion>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtGui/QTextLayout>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyledItemDelegate>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/contrast.h"
#include "platform/ui_internal.h"

namespace tav::ui {

QString ToQ(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string FromQ(const QString& s) { return s.toUtf8().toStdString(); }
QString ToQLines(const std::string& s) {
  QString q = ToQ(s);
  q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  q.replace(QChar('\r'), QChar('\n'));
  return q;
}
std::string FromQLines(const QString& s) {
  QString q = s;
  q.replace(QChar('\n'), QStringLiteral("\r\n"));
  return FromQ(q);
}
QRect FrameCaptionRect(const QWidget* frame) {
  auto* g = qobject_cast<const QGroupBox*>(frame);
  if (!g || g->title().isEmpty()) return {};
  // The "&" of a mnemonic only underlines the letter after it.
  QString shown;
  const QString& t = g->title();
  for (qsizetype i = 0; i < t.size(); ++i) {
    if (t[i] == QChar('&') && i + 1 < t.size()) ++i;
    shown += t[i];
  }
  constexpr int kIndent = 8;
  const QFontMetrics fm(g->font());
  return QRect(kIndent, 0, fm.horizontalAdvance(shown), fm.height());
}

QColor ToQColor(Color c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
Color FromQColor(const QColor& c) { return Rgb(c.red(), c.green(), c.blue()); }

namespace {
// The width a line of text takes as it is laid out and painted, in whole
// pixels: the font's rounded advance falls short of it by a pixel or more
// for a long text in a large font, whose last letters a label sized by the
// advance would cut. Never less than the advance.
int TextLineWidth(const QString& text, const QFont& font) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (line.isValid()) line.setLineWidth(1e6);
  layout.endLayout();
  const int laidOut = line.isValid() ? static_cast<int>(std::ceil(line.naturalTextWidth())) : 0;
  return std::max(laidOut, QFontMetrics(font).horizontalAdvance(text));
}

// The items of a list box, as texts in the suite's own encoding one after
// another: a list of many thousand entries (the observations of a data set)
// costs little more than its characters, the view asking for the few rows it
// shows. The rules of a sorted list are those of the widget lists of the
// toolkit: an item goes in at its place in the case-sensitive order of the
// texts, items there before are not sorted, and an item whose text changes
// moves to its place.
class TextListModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : count(); }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= count() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return Q(at(index.row()));
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
  }

  int count() const { return static_cast<int>(ends_.size()); }
  std::string_view at(int row) const {
    const std::size_t from = Begin(row);
    return std::string_view(chars_).substr(from, ends_[static_cast<std::size_t>(row)] - from);
  }
  void setSorted(bool on) { sorted_ = on; }

  // At row (the end when out of range), or at its place in a sorted list.
  void insert(int row, std::string_view item) {
    if (sorted_) row = Place(item, -1);
    if (row < 0 || row > count()) row = count();
    beginInsertRows(QModelIndex(), row, row);
    Put(row, item);
    endInsertRows();
  }
  void append(const std::vector<std::string>& items) {
    if (items.empty()) return;
    if (sorted_) {
      for (const std::string& item : items) insert(-1, item);
      return;
    }
    const int first = count();
    std::size_t size = chars_.size();
    for (const std::string& item : items) size += item.size();
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(items.size()) - 1);
    chars_.reserve(size);
    ends_.reserve(ends_.size() + items.size());
    for (const std::string& item : items) {
      chars_ += item;
      ends_.push_back(static_cast<uint32_t>(chars_.size()));
    }
    endInsertRows();
  }
  // The texts replaced in place where the number of items stays: the view
  // keeps the rows' layout and repaints them.
  void replace(const std::vector<std::string>& items) {
    if (sorted_ || items.size() != ends_.size() || items.empty()) {
      clear();
      append(items);
      return;
    }
    chars_.clear();
    std::size_t size = 0;
    for (const std::string& item : items) size += item.size();
    chars_.reserve(size);
    for (std::size_t r = 0; r < items.size(); ++r) {
      chars_ += items[r];
      ends_[r] = static_cast<uint32_t>(chars_.size());
    }
    emit dataChanged(index(0), index(count() - 1));
  }
  void remove(int row) {
    beginRemoveRows(QModelIndex(), row, row);
    Take(row);
    endRemoveRows();
  }
  void setText(int row, std::string_view item) {
    const int to = sorted_ ? Place(item, row) : row;
    if (to == row) {
      Take(row);
      Put(row, item);
      const QModelIndex i = index(row);
      emit dataChanged(i, i);
      return;
    }
    // Moved down, the item lands before the row that was at `to` + 1.
    beginMoveRows(QModelIndex(), row, row, QModelIndex(), to > row ? to + 1 : to);
    Take(row);
    Put(to, item);
    endMoveRows();
  }
  void clear() {
    beginResetModel();
    std::string().swap(chars_);
    std::vector<uint32_t>().swap(ends_);
    endResetModel();
  }

 private:
  static QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
  std::size_t Begin(int row) const { return row == 0 ? 0 : ends_[static_cast<std::size_t>(row) - 1]; }

  void Put(int row, std::string_view item) {
    const std::size_t from = Begin(row);
    chars_.insert(from, item);
    ends_.insert(ends_.begin() + row, static_cast<uint32_t>(from));
    for (std::size_t r = static_cast<std::size_t>(row); r < ends_.size(); ++r)
      ends_[r] += static_cast<uint32_t>(item.size());
  }
  void Take(int row) {
    const std::size_t from = Begin(row);
    const auto size = static_cast<uint32_t>(ends_[static_cast<std::size_t>(row)] - from);
    chars_.erase(from, size);
    ends_.erase(ends_.begin() + row);
    for (std::size_t r = static_cast<std::size_t>(row); r < ends_.size(); ++r) ends_[r] -= size;
  }

  // The row an item takes in the sorted list without the item at row
  // `except` (-1: none): after those less than it.
  int Place(std::string_view item, int except) const {
    const QString text = Q(item);
    int lo = 0, hi = count() - (except >= 0 ? 1 : 0);
    while (lo < hi) {
      const int mid = lo + (hi - lo) / 2;
      const int row = except >= 0 && mid >= except ? mid + 1 : mid;
      if (Q(at(row)).compare(text, Qt::CaseSensitive) < 0)
        lo = mid + 1;
      else
        hi = mid;
    }
    return lo;
  }

  std::string chars_;           // the texts one after another
  std::vector<uint32_t> ends_;  // where each ends in chars_
  bool sorted_ = false;
};

// A list view that repaints, and does not lay out again, the rows of a list
// of uniform rows whose texts change. The toolkit's view sizes such rows by
// its last one and cuts every wider row with "..."; this view gives all rows
// the width of the widest, so a row wider than the list is read whole by
// the horizontal scroll bar, as in the classic list box. The widest row is
// kept as rows come and go, so a change that leaves it as it was leaves
// every row where it is; the view of the toolkit would lay out all rows
// again, thousands of them in the lag form, at every mark set or taken.
class TextListView : public QListView {
 public:
  explicit TextListView(QWidget* parent);

  void setModel(QAbstractItemModel* model) override {
    QListView::setModel(model);
    // A row moved to its place in a sorted list takes its new text with it.
    connect(model, &QAbstractItemModel::rowsMoved, this, [this] { widest_.reset(); });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { widest_.reset(); });
  }
  void doItemsLayout() override {
    QListView::doItemsLayout();
    laidOutRows_ = model()->rowCount(rootIndex());
    lastRowSize_ = LastRowSize();
  }

  // The row whose text is widest in the view's font, -1 in an empty list.
  int WidestRow() const {
    if (!widest_) {
      widest_ = Widest{-1, 0};
      Measure(0, model()->rowCount(rootIndex()) - 1);
    }
    return widest_->row;
  }

 protected:
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override {
    // A row that was the widest may be narrower now, and any row wider.
    if (widest_ && widest_->row >= topLeft.row() && widest_->row <= bottomRight.row())
      widest_.reset();
    else if (widest_)
      Measure(topLeft.row(), bottomRight.row());
    const bool sameRows =
        uniformItemSizes() && model()->rowCount(rootIndex()) == laidOutRows_ && LastRowSize() == lastRowSize_;
    if (!sameRows) {
      QListView::dataChanged(topLeft, bottomRight, roles);
    } else if (topLeft == bottomRight || QAccessible::isActive()) {
      // Past the list view's own handler, which is the new layout.
      QAbstractItemView::dataChanged(topLeft, bottomRight, roles);  // NOLINT(bugprone-parent-virtual-call)
    } else {
      // A range is repainted by the rectangles of all its rows; the visible
      // ones are the viewport.
      viewport()->update();
    }
  }
  void rowsInserted(const QModelIndex& parent, int start, int end) override {
    if (widest_) {
      if (widest_->row >= start) widest_->row += end - start + 1;
      Measure(start, end);
    }
    QListView::rowsInserted(parent, start, end);
  }
  void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override {
    if (widest_ && widest_->row >= start) {
      if (widest_->row <= end)
        widest_.reset();
      else
        widest_->row -= end - start + 1;
    }
    QListView::rowsAboutToBeRemoved(parent, start, end);
  }
  void reset() override {
    widest_.reset();
    QListView::reset();
  }
  void changeEvent(QEvent* e) override {
    if (e->type() == QEvent::FontChange) widest_.reset();
    QListView::changeEvent(e);
  }

 private:
  struct Widest {
    int row;
    qreal width;
  };
  // The rows from first to last measured against the widest so far. The
  // font's fractional advance is the width the row's text is laid out in.
  void Measure(int first, int last) const {
    const QFontMetricsF fm(font());
    for (int r = first; r <= last; ++r) {
      const qreal w = fm.horizontalAdvance(model()->index(r, modelColumn(), rootIndex()).data().toString());
      if (widest_->row < 0 || w > widest_->width) *widest_ = Widest{r, w};
    }
  }
  QSize LastRowSize() const {
    return laidOutRows_ > 0 ? sizeHintForIndex(model()->index(laidOutRows_ - 1, modelColumn(), rootIndex())) : QSize();
  }

  mutable std::optional<Widest> widest_;  // none until measured
  QSize lastRowSize_;
  int laidOutRows_ = -1;
};

// The size of a row of a list of uniform rows, which the view asks of its
// last row alone: as high as that row, as wide as the widest.
class TextRowDelegate : public QStyledItemDelegate {
 public:
  explicit TextRowDelegate(TextListView* view) : QStyledItemDelegate(view), view_(view) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize hint = QStyledItemDelegate::sizeHint(option, index);
    if (!view_->uniformItemSizes()) return hint;
    const int widest = view_->WidestRow();
    if (widest >= 0 && widest != index.row())
      hint.setWidth(std::max(hint.width(), QStyledItemDelegate::sizeHint(option, index.siblingAtRow(widest)).width()));
    return hint;
  }

 private:
  TextListView* view_;
};

TextListView::TextListView(QWidget* parent) : QListView(parent) { setItemDelegate(new TextRowDelegate(this)); }

QListView* MakeTextList(QWidget* parent) {
  auto* view = new TextListView(parent);
  view->setModel(new TextListModel(view));
  return view;
}

TextListModel* ItemsOf(const QListView* view) { return static_cast<TextListModel*>(view->model()); }

// A picture box: paints its image; the image grows with the widget.
class PictureWidget : public QWidget {
 public:
  PictureWidget(QWidget* parent, Control::Impl* d) : QWidget(parent), d_(d) {}
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(d_->back));
    if (!d_->image.isNull()) p.drawImage(0, 0, d_->image);
    if (d_->border) {
      p.setPen(Qt::black);
      p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
  }
  void resizeEvent(QResizeEvent*) override {
    if (d_->image.size() == size()) return;
    QImage grown(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    grown.fill(ToQColor(d_->back));
    if (!d_->image.isNull()) {
      QPainter p(&grown);
      p.drawImage(0, 0, d_->image);
    }
    d_->image = grown;
  }

 private:
  Control::Impl* d_;
};

// A frame drawn as the classic desktop draws it: an etched line whose top
// edge the caption breaks, on the frame's own flat colour. (The style would
// draw the line below the caption, through the controls the forms place
// there, and tint the inside.)
class FrameBox : public QGroupBox {
 public:
  FrameBox(QWidget* parent, Control::Impl* d) : QGroupBox(parent), d_(d) {}
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QRect caption = FrameCaptionRect(this);
    if (d_->border) {
      constexpr int kGap = 2;
      const QRect gap = caption.isEmpty() ? QRect() : caption.adjusted(-kGap, 0, kGap, 0);
      const int top = caption.isEmpty() ? 0 : caption.height() / 2;
      const QRect box(0, top, width() - 2, height() - top - 2);
      // Each line of the outline is filled as the one-pixel rectangles of
      // its four edges, less the caption's gap: the pixels a one-pixel pen
      // draws round the box, without stroking it through a clipped region.
      auto outline = [&](const QRect& r, const QColor& color) {
        const QRect edges[] = {
            QRect(r.x(), r.y(), r.width() + 1, 1), QRect(r.x(), r.y() + r.height(), r.width() + 1, 1),
            QRect(r.x(), r.y(), 1, r.height() + 1), QRect(r.x() + r.width(), r.y(), 1, r.height() + 1)};
        for (const QRect& edge : edges) {
          const QRect e = edge & rect();
          if (e.isEmpty()) continue;
          if (gap.isEmpty() || !e.intersects(gap)) {
            p.fillRect(e, color);
            continue;
          }
          for (const QRect& piece : QRegion(e).subtracted(QRegion(gap))) p.fillRect(piece, color);
        }
      };
      outline(box, QColor(128, 128, 128));
      outline(box.translated(1, 1), Qt::white);
    }
    if (!caption.isEmpty()) {
      p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
      p.setFont(font());
      p.drawText(caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, title());
    }
  }

 private:
  Control::Impl* d_;
};

QWidget* ParentWidgetFor(Form& form, Control* container) {
  if (container && container->impl()->widget) return container->impl()->widget;
  return form.impl()->window;
}

template <class W>
W* As(const Control::Impl* d) {
  return qobject_cast<W*>(d->widget.data());
}

// The properties a program may write, grouped as the kinds have them. Every
// control answers every read; a write to a property its kind lacks is a
// mistake in the calling code, which a scripted run reports.
enum class Prop {
  Caption,
  Font,
  Colors,
  BorderStyle,
  Alignment,
  AutoSize,
  BackStyle,
  WordWrap,
  MultiLine,
  Locked,
  ScrollBars,
  PasswordChar,
  SelStart,
  Default,
  Cancel,
  Value,
  Range,
  Items,
  Clear,
  Selected,
  MultiSelect,
  TopIndex,
  Sorted,
  Interval,
  Drawing,
  Visible,
  TabStop,
  ToolTip,
  MousePointer
};

bool KindHas(Kind k, Prop p) {
  const bool list = k == Kind::ListBox || k == Kind::DriveListBox || k == Kind::DirListBox || k == Kind::FileListBox;
  const bool scroll = k == Kind::HScrollBar || k == Kind::VScrollBar;
  switch (p) {
    case Prop::Caption:
      return k == Kind::Label || k == Kind::CommandButton || k == Kind::CheckBox || k == Kind::OptionButton ||
             k == Kind::Frame || k == Kind::TextBox || k == Kind::ComboBox;
    case Prop::Font:
    case Prop::Colors:
      return k != Kind::Timer && !scroll;
    case Prop::BorderStyle:
      return k == Kind::Label || k == Kind::TextBox || k == Kind::PictureBox || k == Kind::Frame;
    case Prop::Alignment:
      return k == Kind::Label || k == Kind::TextBox;
    case Prop::AutoSize:
    case Prop::BackStyle:
    case Prop::WordWrap:
      return k == Kind::Label;
    case Prop::MultiLine:
    case Prop::Locked:
    case Prop::ScrollBars:
    case Prop::PasswordChar:
    case Prop::SelStart:
      return k == Kind::TextBox;
    case Prop::Default:
    case Prop::Cancel:
      return k == Kind::CommandButton;
    case Prop::Value:
      return k == Kind::CheckBox || k == Kind::OptionButton || scroll;
    case Prop::Range:
      return scroll;
    case Prop::Items:
      return list || k == Kind::ComboBox;
    case Prop::Clear:
      return list || k == Kind::ComboBox || k == Kind::TextBox || k == Kind::PictureBox;
    case Prop::Selected:
    case Prop::TopIndex:
      return list;
    case Prop::MultiSelect:
      return k == Kind::ListBox || k == Kind::FileListBox;
    case Prop::Sorted:
      return k == Kind::ListBox;
    case Prop::Interval:
      return k == Kind::Timer;
    case Prop::Drawing:
      return k == Kind::PictureBox;
    case Prop::Visible:
    case Prop::ToolTip:
    case Prop::MousePointer:
      return k != Kind::Timer;
    case Prop::TabStop:
      return k != Kind::Timer && k != Kind::Label && k != Kind::Frame;
  }
  return false;
}

// True when the control's kind has the property; otherwise reports the
// write, under the name the suite's code knows it by.
bool Has(const Control& c, Prop p, const char* name) {
  if (KindHas(c.kind(), p)) return true;
  ReportMisuse(c, name);
  return false;
}

}  // namespace

void Control::Impl::applyGeometry() {
  if (!widget) return;
  widget->setGeometry(ToPixels(l), ToPixels(t), std::max(0, ToPixels(w)), std::max(0, ToPixels(h)));
}

void Control::Impl::applyFont() {
  if (!widget) return;
  // A form's code sets a control's font name, size and style one at a time
  // before the form is shown; a widget that took each in turn would load
  // every font on the way and lay its text out again. While the widget is
  // not on the screen (its form not shown yet, though the frame around it
  // is, or the control itself hidden) the font waits until the widget is
  // shown or measured.
  if (!widget->isVisible()) {
    fontHeldBack = true;
    return;
  }
  giveFont();
}

void Control::Impl::settleFont() {
  if (fontHeldBack && widget) giveFont();
}

void Control::Impl::giveFont() {
  fontHeldBack = false;
  QFont f(ToQ(fontName));
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(fontSize * 96.0 / 72.0))));
  f.setBold(bold);
  f.setItalic(italic);
  f.setUnderline(underline);
  widget->setFont(f);
}

void Control::Impl::applyColors() {
  if (!widget) return;
  // Forms set a control's colours more than once on its way to the screen
  // (its kind's, its form's, the suite's style), mostly to what it has
  // already: a palette given again still travels through the widget and its
  // children.
  if (colorsCurrent && appliedBack == back && appliedFore == fore && appliedTransparent == transparent) return;
  colorsCurrent = true;
  appliedBack = back;
  appliedFore = fore;
  appliedTransparent = transparent;
  QPalette pal = widget->palette();
  const QColor b = ToQColor(back), fg = ToQColor(fore);
  pal.setColor(QPalette::Window, b);
  pal.setColor(QPalette::Button, b);
  pal.setColor(QPalette::Base, b);
  // A disabled control shows greyed text that tells the user it cannot be
  // used, but faded only as far as it stays legible on this background: the
  // style's own grey is all but invisible on the suite's grey forms. Buttons
  // and drop-down boxes stand on a face that the style shades lighter and
  // darker than their colour; the text must hold its contrast on all of it.
  std::vector<Color> behind{back};
  if (qobject_cast<QPushButton*>(widget) || qobject_cast<QComboBox*>(widget))
    behind.insert(behind.end(), {FromQColor(b.lighter(200)), FromQColor(b.darker(115))});
  const QColor disabled = ToQColor(DisabledTextColor(fore, behind));
  for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
    pal.setColor(QPalette::Active, role, fg);
    pal.setColor(QPalette::Inactive, role, fg);
    pal.setColor(QPalette::Disabled, role, disabled);
  }
  // The selected item of a disabled list: a bar of that grey, the text in
  // the list's colour, as legible as the rest.
  pal.setColor(QPalette::Disabled, QPalette::Highlight, disabled);
  pal.setColor(QPalette::Disabled, QPalette::HighlightedText, b);
  widget->setPalette(pal);
  widget->setAutoFillBackground(!transparent);
  widget->update();
}

void Control::Impl::applyBorder() {
  if (auto* l = qobject_cast<QLabel*>(widget.data())) {
    l->setFrameStyle(border ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    l->setLineWidth(1);
    l->setMargin(border ? 1 : 0);
  } else if (auto* e = qobject_cast<QLineEdit*>(widget.data())) {
    e->setFrame(border != 0);
  } else if (auto* p = qobject_cast<QPlainTextEdit*>(widget.data())) {
    p->setFrameStyle(border ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
  } else if (widget) {
    widget->update();
  }
}

void Control::Impl::applyAlignment() {
  const Qt::Alignment h = align == 1 ? Qt::AlignRight : align == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
  if (auto* l = qobject_cast<QLabel*>(widget.data())) l->setAlignment(h | Qt::AlignTop);
  if (auto* e = qobject_cast<QLineEdit*>(widget.data())) e->setAlignment(h | Qt::AlignVCenter);
  if (auto* p = qobject_cast<QPlainTextEdit*>(widget.data())) {
    QTextOption option = p->document()->defaultTextOption();
    option.setAlignment(h);
    p->document()->setDefaultTextOption(option);
  }
}

// A locked box of results lets the user select its text with the mouse
// and with the keyboard (Shift and the arrow keys, Ctrl+A) and copy it with
// Ctrl+C, as a read-only text box of the classic desktop does; Qt's
// read-only text allows the mouse only.
static void KeepLockedTextSelectable(QPlainTextEdit& box) {
  box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void Control::Impl::applyTextBoxState() {
  if (auto* e = qobject_cast<QLineEdit*>(widget.data())) {
    e->setReadOnly(locked);
    e->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
  }
  if (auto* p = qobject_cast<QPlainTextEdit*>(widget.data())) {
    p->setReadOnly(locked);
    if (locked) KeepLockedTextSelectable(*p);
    if (scrollBars < 0) return;  // as made until the program asks for bars
    p->setHorizontalScrollBarPolicy((scrollBars & 1) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    p->setVerticalScrollBarPolicy((scrollBars & 2) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    // Without a horizontal bar long lines wrap, as in a multi-line box without one.
    p->setLineWrapMode(scrollBars & 1 ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
  }
}

// A control left out of the tab order still takes the focus on a click.
void Control::Impl::applyTabStop() {
  if (!widget) return;
  int policy = widget->focusPolicy();
  policy = tabStop ? (policy | Qt::TabFocus) : (policy & ~Qt::TabFocus);
  widget->setFocusPolicy(static_cast<Qt::FocusPolicy>(policy));
}

void Control::Impl::applyTimer() {
  if (!timer) return;
  if (enabled && interval > 0) {
    timer->start(interval);
  } else {
    timer->stop();
  }
}

Control::Control(Form& form, Kind kind, std::string name, int index, Control* container)
    : form_(form),
      kind_(kind),
      name_(std::move(name)),
      index_(index),
      container_(container),
      d_(std::make_unique<Impl>()) {
  // A control starts in its form's font: every font a widget passes through
  // on its way is laid out and loaded, which costs more than the control.
  if (hasFont()) {
    d_->fontName = form.impl()->fontName;
    d_->fontSize = form.impl()->fontSize;
    d_->bold = form.impl()->bold;
  }
  QWidget* parent = ParentWidgetFor(form, container);
  QWidget* w = nullptr;
  switch (kind) {
    case Kind::Label: {
      auto* l = new QLabel(parent);
      l->setTextFormat(Qt::PlainText);
      l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      // A bordered label keeps one pixel clear inside its border on every
      // side (setBorderStyle); Qt's own indent of half an "x" at the top and
      // left would push the text out at the bottom of the forms' sizes.
      l->setIndent(0);
      d_->back = Rgb(192, 192, 192);
      w = l;
      break;
    }
    case Kind::CommandButton: {
      auto* b = new QPushButton(parent);
      b->setAutoDefault(false);
      QObject::connect(b, &QPushButton::clicked, b, [this] {
        if (onClick) onClick();
      });
      d_->back = Rgb(192, 192, 192);
      w = b;
      break;
    }
    case Kind::TextBox: {
      auto* e = new QLineEdit(parent);
      QObject::connect(e, &QLineEdit::textChanged, e, [this] {
        if (onChange) onChange();
      });
      d_->border = 1;
      w = e;
      break;
    }
    case Kind::ListBox: {
      auto* lw = MakeTextList(parent);
      lw->setSelectionMode(QAbstractItemView::SingleSelection);
      // Rows of one font have one height: the view then lays out a list of
      // thousands of entries (the lags of a long series) without measuring
      // every one of them.
      lw->setUniformItemSizes(true);
      QObject::connect(lw->selectionModel(), &QItemSelectionModel::currentRowChanged, lw,
                       [this](const QModelIndex& current) {
                         if (!d_->multiSelect && current.row() >= 0 && !d_->suppress && onClick) onClick();
                       });
      QObject::connect(lw->selectionModel(), &QItemSelectionModel::selectionChanged, lw, [this] {
        if (d_->multiSelect && !d_->suppress && onClick) onClick();
      });
      QObject::connect(lw, &QAbstractItemView::doubleClicked, lw, [this](const QModelIndex& index) {
        if (index.isValid() && onDblClick) onDblClick();
      });
      d_->border = 1;
      d_->inner = lw->viewport();
      w = lw;
      break;
    }
    case Kind::ComboBox:
    case Kind::DriveListBox: {
      // A drive list is a drop-down box: one line showing the chosen volume.
      auto* c = new QComboBox(parent);
      QObject::connect(c, &QComboBox::currentIndexChanged, c, [this](int i) {
        if (i >= 0 && !d_->suppress && onClick) onClick();
      });
      w = c;
      break;
    }
    case Kind::CheckBox: {
      auto* c = new QCheckBox(parent);
      QObject::connect(c, &QCheckBox::stateChanged, c, [this] {
        if (!d_->suppress && onClick) onClick();
      });
      d_->back = Rgb(192, 192, 192);
      w = c;
      break;
    }
    case Kind::OptionButton: {
      auto* r = new QRadioButton(parent);
      QObject::connect(r, &QRadioButton::toggled, r, [this](bool on) {
        if (on && !d_->suppress && onClick) onClick();
      });
      d_->back = Rgb(192, 192, 192);
      w = r;
      break;
    }
    case Kind::Frame: {
      auto* g = new FrameBox(parent, d_.get());
      d_->back = Rgb(192, 192, 192);
      d_->border = 1;
      w = g;
      break;
    }
    case Kind::PictureBox: {
      w = new PictureWidget(parent, d_.get());
      d_->border = 1;
      break;
    }
    case Kind::HScrollBar:
    case Kind::VScrollBar: {
      auto* s = new QScrollBar(kind == Kind::HScrollBar ? Qt::Horizontal : Qt::Vertical, parent);
      s->setRange(0, 32767);
      s->setPageStep(1);  // a click in the trough moves one step, as on the classic desktop
      QObject::connect(s, &QScrollBar::valueChanged, s, [this] {
        if (!d_->suppress && onChange) onChange();
      });
      w = s;
      break;
    }
    case Kind::DirListBox:
    case Kind::FileListBox: {
      // Listing boxes are plain lists that the file routines fill.
      auto* lw = MakeTextList(parent);
      QObject::connect(lw->selectionModel(), &QItemSelectionModel::currentRowChanged, lw,
                       [this](const QModelIndex& current) {
                         if (current.row() >= 0 && !d_->suppress && onClick) onClick();
                       });
      QObject::connect(lw, &QAbstractItemView::doubleClicked, lw, [this](const QModelIndex& index) {
        if (index.isValid() && onDblClick) onDblClick();
      });
      d_->inner = lw->viewport();
      w = lw;
      break;
    }
    case Kind::Timer: {
      auto* t = new QTimer(form.impl()->window);
      QObject::connect(t, &QTimer::timeout, t, [this] {
        if (onTimer) onTimer();
      });
      d_->timer = t;
      d_->enabled = true;
      break;
    }
  }
  d_->widget = w;
  if (w) {
    w->setProperty("tavControl", QVariant::fromValue<void*>(this));
    w->setMouseTracking(true);
    if (!d_->inner) d_->inner = w;
    d_->inner->setProperty("tavControl", QVariant::fromValue<void*>(this));
    d_->inner->setMouseTracking(true);
    d_->applyFont();
    d_->applyColors();
    d_->applyBorder();
    // A child shown before it has a size is first sized to what its content
    // asks for, measured in the application's font, which loads that font
    // and lays out the text; the form places the control right after, so
    // the widget gets its (empty) size first and skips the measure.
    d_->applyGeometry();
    w->show();
  }
}

Control::~Control() {
  if (d_->widget) delete d_->widget.data();
  if (d_->timer) delete d_->timer.data();
}

std::string Control::displayName() const { return index_ < 0 ? name_ : name_ + "(" + std::to_string(index_) + ")"; }

double Control::left() const { return d_->l; }
double Control::top() const { return d_->t; }
double Control::width() const { return d_->w; }
double Control::height() const { return d_->h; }
void Control::setLeft(double v) {
  d_->l = v;
  d_->applyGeometry();
}
void Control::setTop(double v) {
  d_->t = v;
  d_->applyGeometry();
}
void Control::setWidth(double v) {
  d_->w = v;
  d_->applyGeometry();
}
void Control::setHeight(double v) {
  d_->h = v;
  d_->applyGeometry();
}
void Control::move(double l, double t, double w, double h) {
  d_->l = l;
  d_->t = t;
  d_->w = w;
  d_->h = h;
  d_->applyGeometry();
}

bool Control::visible() const { return kind_ == Kind::Timer ? false : d_->visible; }
void Control::setVisible(bool v) {
  if (!Has(*this, Prop::Visible, "Visible")) return;
  d_->visible = v;
  if (d_->widget) d_->widget->setVisible(v);
}
bool Control::enabled() const { return d_->enabled; }
void Control::setEnabled(bool v) {
  d_->enabled = v;
  if (d_->widget) d_->widget->setEnabled(v);
  d_->applyTimer();
}

std::string Control::caption() const {
  switch (kind_) {
    case Kind::Label:
      return FromQLines(As<QLabel>(d_.get())->text());
    case Kind::CommandButton:
      return FromQ(As<QPushButton>(d_.get())->text());
    case Kind::CheckBox:
      return FromQ(As<QCheckBox>(d_.get())->text());
    case Kind::OptionButton:
      return FromQ(As<QRadioButton>(d_.get())->text());
    case Kind::Frame:
      return FromQ(As<QGroupBox>(d_.get())->title());
    case Kind::TextBox:
      if (d_->multiLine) return FromQLines(As<QPlainTextEdit>(d_.get())->toPlainText());
      return FromQ(As<QLineEdit>(d_.get())->text());
    case Kind::ComboBox:
      return FromQ(As<QComboBox>(d_.get())->currentText());
    case Kind::ListBox:
    case Kind::FileListBox:
    case Kind::DirListBox:
    case Kind::DriveListBox: {
      int i = listIndex();
      return i >= 0 ? list(i) : std::string();
    }
    default:
      return d_->caption;
  }
}

void Control::setCaption(const std::string& s) {
  if (!Has(*this, Prop::Caption, "Caption")) return;
  switch (kind_) {
    case Kind::Label:
      As<QLabel>(d_.get())->setText(ToQLines(s));
      if (d_->autoSize) setAutoSize(true);
      break;
    case Kind::CommandButton:
      As<QPushButton>(d_.get())->setText(ToQ(s));
      break;
    case Kind::CheckBox:
      As<QCheckBox>(d_.get())->setText(ToQ(s));
      break;
    case Kind::OptionButton:
      As<QRadioButton>(d_.get())->setText(ToQ(s));
      break;
    case Kind::Frame:
      As<QGroupBox>(d_.get())->setTitle(ToQ(s));
      break;
    case Kind::TextBox:
      if (d_->multiLine) {
        auto* e = As<QPlainTextEdit>(d_.get());
        const QString text = ToQLines(s);
        if (e->toPlainText() == text) break;
        // A text box lays its text out as soon as it has it: in the font held
        // back for it, not in the one it has until shown, which would only
        // be laid out to be thrown away.
        if (!text.isEmpty()) d_->settleFont();
        e->setPlainText(text);
      } else {
        // A text put into a box that nobody is typing in shows from its
        // start, its sign in view, where QLineEdit would scroll to its end.
        auto* e = As<QLineEdit>(d_.get());
        if (e->text() != ToQ(s)) {
          e->setText(ToQ(s));
          if (!e->hasFocus()) e->setCursorPosition(0);
        }
      }
      break;
    case Kind::ComboBox: {
      auto* c = As<QComboBox>(d_.get());
      if (c->isEditable())
        c->setEditText(ToQ(s));
      else {
        int i = c->findText(ToQ(s));
        if (i >= 0) c->setCurrentIndex(i);
      }
      break;
    }
    default:
      d_->caption = s;
      break;
  }
}

std::string Control::fontName() const { return hasFont() ? d_->fontName : std::string(); }
double Control::fontSize() const { return hasFont() ? d_->fontSize : 0; }
bool Control::fontBold() const { return hasFont() && d_->bold; }
bool Control::fontItalic() const { return hasFont() && d_->italic; }
void Control::setFontName(const std::string& s) {
  if (Has(*this, Prop::Font, "FontName")) {
    d_->fontName = s;
    d_->applyFont();
  }
}
void Control::setFontSize(double pt) {
  if (!Has(*this, Prop::Font, "FontSize")) return;
  d_->fontSize = pt;
  d_->applyFont();
  if (d_->autoSize) setAutoSize(true);
}
void Control::setFontBold(bool b) {
  if (Has(*this, Prop::Font, "FontBold")) {
    d_->bold = b;
    d_->applyFont();
    if (d_->autoSize) setAutoSize(true);
  }
}
void Control::setFontItalic(bool b) {
  if (Has(*this, Prop::Font, "FontItalic")) {
    d_->italic = b;
    d_->applyFont();
  }
}
bool Control::fontUnderline() const { return hasFont() && d_->underline; }
void Control::setFontUnderline(bool b) {
  if (Has(*this, Prop::Font, "FontUnderline")) {
    d_->underline = b;
    d_->applyFont();
  }
}
bool Control::hasFont() const { return kind_ != Kind::Timer && kind_ != Kind::HScrollBar && kind_ != Kind::VScrollBar; }

Color Control::backColor() const { return d_->back; }
Color Control::foreColor() const { return d_->fore; }
void Control::setBackColor(Color c) {
  if (!Has(*this, Prop::Colors, "BackColor")) return;
  d_->back = c;
  d_->backSet = true;
  d_->applyColors();
}
void Control::setForeColor(Color c) {
  if (!Has(*this, Prop::Colors, "ForeColor")) return;
  d_->fore = c;
  d_->applyColors();
}

int Control::borderStyle() const { return d_->border; }
void Control::setBorderStyle(int s) {
  if (!Has(*this, Prop::BorderStyle, "BorderStyle")) return;
  d_->border = s;
  d_->applyBorder();
}

int Control::alignment() const { return d_->align; }
void Control::setAlignment(int a) {
  if (!Has(*this, Prop::Alignment, "Alignment")) return;
  d_->align = a;
  d_->applyAlignment();
}

bool Control::autoSize() const { return d_->autoSize; }
int Control::backStyle() const { return d_->transparent ? 0 : 1; }
void Control::setBackStyle(int style) {
  if (!Has(*this, Prop::BackStyle, "BackStyle")) return;
  d_->transparent = style == 0;
  d_->applyColors();
}
void Control::setWordWrap(bool on) {
  if (Has(*this, Prop::WordWrap, "WordWrap")) As<QLabel>(d_.get())->setWordWrap(on);
}
void Control::setAutoSize(bool on) {
  if (!Has(*this, Prop::AutoSize, "AutoSize")) return;
  d_->autoSize = on;
  if (!on) return;
  auto* l = As<QLabel>(d_.get());
  d_->settleFont();
  QFontMetrics fm(l->font());
  const QStringList lines = l->text().split(QChar('\n'));
  int wpx = 0;
  for (const QString& line : lines) wpx = std::max(wpx, TextLineWidth(line, l->font()));
  int hpx = fm.lineSpacing() * std::max<qsizetype>(1, lines.size());
  const int frame = (d_->border ? 2 : 0) + 2 * l->margin();
  d_->w = ToTwips(wpx + frame + 2);
  d_->h = ToTwips(hpx + frame);
  d_->applyGeometry();
}

// A text box changes its widget kind when it turns multi-line. The new
// widget takes the old one's place in the stacking and tab order and gets
// every property the control holds, so the switch may come at any time.
void Control::setMultiLine(bool on) {
  if (!Has(*this, Prop::MultiLine, "MultiLine") || on == d_->multiLine) return;
  QWidget* old = d_->widget;
  const std::string keep = caption();
  const bool hadFocus = old && old->hasFocus();
  d_->multiLine = on;
  QWidget* w = nullptr;
  QWidget* inner = nullptr;
  if (on) {
    auto* e = new QPlainTextEdit(old->parentWidget());
    e->setFont(old->font());  // the text is laid out once, in the font it is shown in
    e->setLineWrapMode(QPlainTextEdit::NoWrap);
    e->setPlainText(ToQLines(keep));
    QObject::connect(e, &QPlainTextEdit::textChanged, e, [this] {
      if (onChange) onChange();
    });
    inner = e->viewport();
    w = e;
  } else {
    auto* e = new QLineEdit(old->parentWidget());
    e->setFont(old->font());
    e->setText(ToQ(keep));
    QObject::connect(e, &QLineEdit::textChanged, e, [this] {
      if (onChange) onChange();
    });
    inner = e;
    w = e;
  }
  w->setFocusPolicy(old->focusPolicy());
  w->stackUnder(old);
  QWidget::setTabOrder(old, w);
  w->setToolTip(old->toolTip());
  if (old->testAttribute(Qt::WA_SetCursor)) w->setCursor(old->cursor());
  delete old;
  d_->widget = w;
  d_->inner = inner;
  for (QWidget* x : {w, inner}) {
    x->setProperty("tavControl", QVariant::fromValue<void*>(this));
    x->setMouseTracking(true);
    InstallEventRouter(x);
  }
  d_->applyFont();
  d_->colorsCurrent = false;  // a new widget
  d_->applyColors();
  d_->applyGeometry();
  d_->applyBorder();
  d_->applyAlignment();
  d_->applyTextBoxState();
  d_->applyTabStop();
  w->setEnabled(d_->enabled);
  w->setVisible(d_->visible);
  if (hadFocus) w->setFocus(Qt::OtherFocusReason);
}
bool Control::multiLine() const { return d_->multiLine; }
void Control::setLocked(bool on) {
  if (!Has(*this, Prop::Locked, "Locked")) return;
  d_->locked = on;
  d_->applyTextBoxState();
}
bool Control::locked() const { return d_->locked; }
void Control::setScrollBars(int bars) {
  if (!Has(*this, Prop::ScrollBars, "ScrollBars")) return;
  d_->scrollBars = bars;
  d_->applyTextBoxState();
}
void Control::setPasswordChar(bool on) {
  if (!Has(*this, Prop::PasswordChar, "PasswordChar")) return;
  d_->password = on;
  d_->applyTextBoxState();
}
void Control::setTabStop(bool on) {
  if (!Has(*this, Prop::TabStop, "TabStop")) return;
  d_->tabStop = on;
  d_->applyTabStop();
}
bool Control::tabStop() const { return KindHas(kind_, Prop::TabStop) && d_->tabStop; }
int Control::selStart() const {
  if (auto* e = As<QLineEdit>(d_.get())) return e->cursorPosition();
  if (auto* p = As<QPlainTextEdit>(d_.get())) return p->textCursor().position();
  return 0;
}
void Control::setSelStart(int pos) {
  if (!Has(*this, Prop::SelStart, "SelStart")) return;
  if (auto* e = As<QLineEdit>(d_.get())) e->setCursorPosition(pos);
  if (auto* p = As<QPlainTextEdit>(d_.get())) {
    QTextCursor c = p->textCursor();
    c.setPosition(std::clamp(pos, 0, static_cast<int>(p->document()->characterCount()) - 1));
    p->setTextCursor(c);
    p->ensureCursorVisible();
  }
}

std::string VisibleTextOf(const Control& c) {
  auto* p = qobject_cast<QPlainTextEdit*>(c.impl()->widget.data());
  if (!p) return c.caption();
  const int height = p->viewport()->height();
  std::string shown;
  for (QTextBlock b = p->document()->firstBlock(); b.isValid(); b = b.next()) {
    const QRect row = p->cursorRect(QTextCursor(b));
    if (row.top() >= height) break;
    if (row.top() >= 0 && row.bottom() < height) shown += FromQ(b.text()) + "\n";
  }
  return shown;
}

void Control::setDefault(bool on) {
  if (!Has(*this, Prop::Default, "Default")) return;
  if (on) {
    for (Control* c : form_.controls())
      if (c != this) c->d_->isDefault = false;
  }
  d_->isDefault = on;
  if (auto* b = As<QPushButton>(d_.get())) b->setDefault(on);
}
bool Control::isDefault() const { return d_->isDefault; }
void Control::setCancel(bool on) {
  if (Has(*this, Prop::Cancel, "Cancel")) d_->isCancel = on;
}
bool Control::isCancel() const { return d_->isCancel; }

int Control::value() const {
  if (auto* c = As<QCheckBox>(d_.get()))
    return c->checkState() == Qt::Checked ? 1 : c->checkState() == Qt::PartiallyChecked ? 2 : 0;
  if (auto* r = As<QRadioButton>(d_.get())) return r->isChecked() ? 1 : 0;
  if (auto* s = As<QScrollBar>(d_.get())) return s->value();
  return d_->value;
}
void Control::setValue(int v) {
  if (!Has(*this, Prop::Value, "Value")) return;
  if (auto* c = As<QCheckBox>(d_.get())) {
    c->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
  } else if (auto* r = As<QRadioButton>(d_.get())) {
    r->setChecked(v != 0);
  } else if (auto* s = As<QScrollBar>(d_.get())) {
    s->setValue(v);
  } else {
    d_->value = v;
  }
}
void Control::setRange(int lo, int hi) {
  if (!Has(*this, Prop::Range, "Min/Max")) return;
  d_->min = lo;
  d_->max = hi;
  if (auto* s = As<QScrollBar>(d_.get())) s->setRange(std::min(lo, hi), std::max(lo, hi));
}
int Control::min() const { return d_->min; }
int Control::max() const { return d_->max; }

namespace {
QListView* ListOf(const Control::Impl* d) { return qobject_cast<QListView*>(d->widget.data()); }
}  // namespace

void Control::addItem(const std::string& item, int at) {
  if (!Has(*this, Prop::Items, "AddItem")) return;
  if (auto* l = ListOf(d_.get())) {
    ItemsOf(l)->insert(at, item);
  } else if (auto* c = As<QComboBox>(d_.get())) {
    d_->suppress = true;
    if (at < 0 || at > c->count())
      c->addItem(ToQ(item));
    else
      c->insertItem(at, ToQ(item));
    if (!c->isEditable() && c->count() == 1) c->setCurrentIndex(-1);
    d_->suppress = false;
  }
}
void Control::addItems(const std::vector<std::string>& items) {
  if (!Has(*this, Prop::Items, "AddItem")) return;
  if (auto* l = ListOf(d_.get())) {
    ItemsOf(l)->append(items);
  } else if (auto* c = As<QComboBox>(d_.get())) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(items.size()));
    for (const std::string& item : items) list.push_back(ToQ(item));
    d_->suppress = true;
    const bool wasEmpty = c->count() == 0;
    c->addItems(list);
    if (!c->isEditable() && wasEmpty && c->count() > 0) c->setCurrentIndex(-1);
    d_->suppress = false;
  }
}
void Control::setItems(const std::vector<std::string>& items) {
  auto* l = ListOf(d_.get());
  if (!l) {
    clear();
    addItems(items);
    return;
  }
  if (!Has(*this, Prop::Items, "AddItem")) return;
  d_->suppress = true;
  l->selectionModel()->clear();
  ItemsOf(l)->replace(items);
  l->scrollToTop();
  if (QScrollBar* across = l->horizontalScrollBar()) across->setValue(across->minimum());
  d_->suppress = false;
}
void Control::removeItem(int i) {
  if (!Has(*this, Prop::Items, "RemoveItem")) return;
  if (auto* l = ListOf(d_.get())) {
    if (i >= 0 && i < ItemsOf(l)->count()) ItemsOf(l)->remove(i);
  } else if (auto* c = As<QComboBox>(d_.get())) {
    if (i >= 0 && i < c->count()) c->removeItem(i);
  }
}
void Control::clear() {
  if (!Has(*this, Prop::Clear, "Clear")) return;
  d_->suppress = true;
  if (auto* l = ListOf(d_.get())) {
    l->selectionModel()->clear();
    ItemsOf(l)->clear();
  } else if (auto* c = As<QComboBox>(d_.get())) {
    c->clear();
  } else if (kind_ == Kind::TextBox) {
    setCaption("");
  } else if (kind_ == Kind::PictureBox) {
    cls();
  }
  d_->suppress = false;
}
int Control::listCount() const {
  if (auto* l = ListOf(d_.get())) return ItemsOf(l)->count();
  if (auto* c = As<QComboBox>(d_.get())) return c->count();
  return 0;
}
std::string Control::list(int i) const {
  if (auto* l = ListOf(d_.get()))
    return (i >= 0 && i < ItemsOf(l)->count()) ? std::string(ItemsOf(l)->at(i)) : std::string();
  if (auto* c = As<QComboBox>(d_.get())) return (i >= 0 && i < c->count()) ? FromQ(c->itemText(i)) : std::string();
  return {};
}
void Control::setList(int i, const std::string& item) {
  if (!Has(*this, Prop::Items, "List")) return;
  if (auto* l = ListOf(d_.get())) {
    if (i >= 0 && i < ItemsOf(l)->count()) ItemsOf(l)->setText(i, item);
  } else if (auto* c = As<QComboBox>(d_.get())) {
    if (i >= 0 && i < c->count()) c->setItemText(i, ToQ(item));
  }
}
int Control::listIndex() const {
  if (auto* l = ListOf(d_.get())) return l->currentIndex().row();
  if (auto* c = As<QComboBox>(d_.get())) return c->currentIndex();
  return -1;
}
void Control::setListIndex(int i) {
  if (!Has(*this, Prop::Items, "ListIndex")) return;
  if (auto* l = ListOf(d_.get())) {
    QItemSelectionModel* selection = l->selectionModel();
    if (i < 0 || i >= ItemsOf(l)->count()) {
      d_->suppress = true;
      selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
      selection->clearSelection();
      d_->suppress = false;
      return;
    }
    const QModelIndex index = ItemsOf(l)->index(i);
    if (d_->multiSelect) {
      d_->suppress = true;
      selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
      d_->suppress = false;
      if (onClick) onClick();
    } else if (l->currentIndex().row() == i) {
      selection->select(index, QItemSelectionModel::Select);
    } else {
      // One item: the current one is the selected one.
      selection->setCurrentIndex(index, l->selectionMode() == QAbstractItemView::SingleSelection
                                            ? QItemSelectionModel::ClearAndSelect
                                            : QItemSelectionModel::SelectCurrent);
    }
  } else if (auto* c = As<QComboBox>(d_.get())) {
    c->setCurrentIndex(i < c->count() ? i : -1);
  }
}
bool Control::selected(int i) const {
  if (auto* l = ListOf(d_.get()))
    return i >= 0 && i < ItemsOf(l)->count() && l->selectionModel()->isSelected(ItemsOf(l)->index(i));
  if (auto* c = As<QComboBox>(d_.get())) return i >= 0 && c->currentIndex() == i;
  return false;
}
void Control::setSelected(int i, bool on) {
  if (!Has(*this, Prop::Selected, "Selected")) return;
  if (auto* l = ListOf(d_.get())) {
    if (i < 0 || i >= ItemsOf(l)->count()) return;
    if (!d_->multiSelect && on) {
      setListIndex(i);
      return;
    }
    l->selectionModel()->select(ItemsOf(l)->index(i), on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
  }
}
int Control::selCount() const {
  if (auto* l = ListOf(d_.get())) return static_cast<int>(l->selectionModel()->selectedIndexes().size());
  return 0;
}
void Control::setMultiSelect(bool on) { setMultiSelectMode(on ? 1 : 0); }
void Control::setMultiSelectMode(int mode) {
  if (!Has(*this, Prop::MultiSelect, "MultiSelect")) return;
  d_->multiSelect = mode != 0;
  if (auto* l = ListOf(d_.get()))
    l->setSelectionMode(mode == 2   ? QAbstractItemView::ExtendedSelection
                        : mode == 1 ? QAbstractItemView::MultiSelection
                                    : QAbstractItemView::SingleSelection);
}
bool Control::multiSelect() const { return d_->multiSelect; }
int Control::topIndex() const {
  if (auto* l = ListOf(d_.get())) {
    const QModelIndex top = l->indexAt(QPoint(2, 2));
    return top.isValid() ? top.row() : 0;
  }
  return 0;
}
void Control::setTopIndex(int i) {
  if (!Has(*this, Prop::TopIndex, "TopIndex")) return;
  if (auto* l = ListOf(d_.get()))
    if (i >= 0 && i < ItemsOf(l)->count()) l->scrollTo(ItemsOf(l)->index(i), QAbstractItemView::PositionAtTop);
}
void Control::setSorted(bool on) {
  if (!Has(*this, Prop::Sorted, "Sorted")) return;
  if (auto* l = ListOf(d_.get())) ItemsOf(l)->setSorted(on);
}

int Control::interval() const { return d_->interval; }
void Control::setInterval(int ms) {
  if (!Has(*this, Prop::Interval, "Interval")) return;
  d_->interval = ms;
  d_->applyTimer();
}

void Control::cls() {
  if (!Has(*this, Prop::Drawing, "Cls")) return;
  d_->image.fill(ToQColor(d_->back));
  if (d_->widget) d_->widget->update();
}

namespace {
QPointF Px(double x, double y) { return QPointF(x / kTwipsPerPixel, y / kTwipsPerPixel); }
}  // namespace

void Control::drawLine(double x1, double y1, double x2, double y2, Color c, int width) {
  if (!Has(*this, Prop::Drawing, "Line") || d_->image.isNull()) return;
  QPainter p(&d_->image);
  p.setPen(QPen(ToQColor(c), width));
  p.drawLine(Px(x1, y1), Px(x2, y2));
  d_->widget->update();
}
void Control::drawPoint(double x, double y, Color c) {
  if (!Has(*this, Prop::Drawing, "PSet") || d_->image.isNull()) return;
  QPainter p(&d_->image);
  p.setPen(ToQColor(c));
  p.drawPoint(Px(x, y));
  d_->widget->update();
}
void Control::drawText(double x, double y, const std::string& s, Color c) {
  if (!Has(*this, Prop::Drawing, "Print") || d_->image.isNull()) return;
  d_->settleFont();
  QPainter p(&d_->image);
  p.setPen(ToQColor(c));
  p.setFont(d_->widget->font());
  QFontMetrics fm(d_->widget->font());
  p.drawText(Px(x, y) + QPointF(0, fm.ascent()), ToQ(s));
  d_->widget->update();
}
void Control::fillPolygon(const std::vector<std::pair<double, double>>& points, Color c) {
  if (!Has(*this, Prop::Drawing, "Polygon") || d_->image.isNull()) return;
  QPolygonF poly;
  for (auto& [x, y] : points) poly << Px(x, y);
  QPainter p(&d_->image);
  p.setPen(ToQColor(c));
  p.setBrush(ToQColor(c));
  p.drawPolygon(poly);
  d_->widget->update();
}
bool Control::saveImage(const std::string& path) const {
  if (kind_ != Kind::PictureBox || d_->image.isNull()) return false;
  return d_->image.save(ToQ(path));
}
bool Control::saveImageAs(const std::string& path, const std::string& format) const {
  if (kind_ != Kind::PictureBox || d_->image.isNull() || format.empty()) return false;
  return d_->image.save(ToQ(path), format.c_str());
}
std::string Control::encodedImage(const std::string& format) const {
  if (kind_ != Kind::PictureBox || d_->image.isNull() || format.empty()) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!d_->image.save(&buffer, format.c_str())) return {};
  return bytes.toStdString();
}
bool Control::loadImage(const std::string& path) {
  if (!Has(*this, Prop::Drawing, "Picture") || !d_->widget) return false;
  QImage loaded;
  if (!loaded.load(ToQ(path))) return false;
  // The box takes the size first: a resize keeps only what fits the new size.
  setWidth(ToTwips(loaded.width()));
  setHeight(ToTwips(loaded.height()));
  d_->image = loaded.convertToFormat(QImage::Format_RGB32);
  d_->widget->update();
  return true;
}
double Control::textWidth(const std::string& s) const {
  if (!d_->widget) return 0;
  d_->settleFont();
  QFontMetrics fm(d_->widget->font());
  return ToTwips(fm.horizontalAdvance(ToQ(s)));
}
double Control::textHeight(const std::string& s) const {
  if (!d_->widget) return 0;
  d_->settleFont();
  QFontMetrics fm(d_->widget->font());
  return ToTwips(fm.lineSpacing() * std::max<qsizetype>(1, ToQ(s).split(QChar('\n')).size()));
}

void Control::setFocus() {
  if (!d_->widget || !d_->widget->isEnabled() || !d_->widget->isVisible()) return;
  d_->widget->setFocus(Qt::OtherFocusReason);
}
void Control::setKeyboardFocus() {
  if (!d_->widget || !d_->widget->isEnabled() || !d_->widget->isVisible()) return;
  // The style draws a focus frame only in a window whose focus the
  // keyboard moved; a click there clears the mark again.
  d_->widget->window()->setAttribute(Qt::WA_KeyboardFocusChange);
  d_->widget->setFocus(Qt::TabFocusReason);
  d_->widget->update();
}
bool Control::hasFocus() const { return d_->widget && d_->widget->hasFocus(); }
void Control::refresh() {
  if (d_->widget) d_->widget->repaint();
}
void Control::setToolTip(const std::string& s) {
  if (!Has(*this, Prop::ToolTip, "ToolTipText")) return;
  if (d_->widget) d_->widget->setToolTip(ToQ(s));
}
void Control::setMousePointer(int pointer) {
  if (!Has(*this, Prop::MousePointer, "MousePointer")) return;
  if (d_->widget) d_->widget->setCursor(pointer == 11 ? Qt::WaitCursor : Qt::ArrowCursor);
}

void Control::click() {
  switch (kind_) {
    case Kind::CommandButton:
      if (auto* b = As<QPushButton>(d_.get())) {
        if (b->isEnabled()) b->click();
      }
      break;
    case Kind::CheckBox:
      setValue(value() == 1 ? 0 : 1);
      break;
    case Kind::OptionButton:
      if (value() == 1) {
        if (onClick) onClick();
      } else {
        setValue(1);
      }
      break;
    default:
      if (onClick) onClick();
      break;
  }
}

void Control::doubleClick() {
  if (onDblClick) onDblClick();
}

void Control::pressKey(int keyCode, const std::string& character) {
  QWidget* target = d_->widget;
  if (!target) return;
  Qt::Key key = Qt::Key_unknown;
  QString text = ToQ(character);
  switch (keyCode) {
    case KeyReturn:
      key = Qt::Key_Return;
      text = "\r";
      break;
    case KeyEscape:
      key = Qt::Key_Escape;
      text = QString(QChar(27));
      break;
    case KeyTab:
      key = Qt::Key_Tab;
      text = "\t";
      break;
    case KeyUp:
      key = Qt::Key_Up;
      break;
    case KeyDown:
      key = Qt::Key_Down;
      break;
    case KeyLeft:
      key = Qt::Key_Left;
      break;
    case KeyRight:
      key = Qt::Key_Right;
      break;
    case KeyBack:
      key = Qt::Key_Backspace;
      text = QString(QChar(8));
      break;
    case KeyDelete:
      key = Qt::Key_Delete;
      break;
    default:
      if (!text.isEmpty()) key = static_cast<Qt::Key>(text.at(0).toUpper().unicode());
      break;
  }
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  if (d_->widget) QApplication::sendEvent(d_->widget, &release);
}

}  // namespace tav::ui
