#pragma once
// Forms and controls of the suite. Geometry is in twips (15 a pixel),
// colours are &H00BBGGRR values (red in the low byte), texts are UTF-8 with
// CR LF line ends as the suite writes them. A form keeps its controls under
// their documented names; control arrays are named with an index.
//
// Every control is of one class and answers every property: a property that
// its kind lacks reads as empty or zero, so the suite's routines that walk
// "every control of a form" may read anything. Writing such a property is a
// mistake in the calling code: it is ignored, and under a script it ends the
// program (platform/script.h). Walkers that write ask the kind first
// (hasFont(), kind()).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tav::ui {

using Color = uint32_t;
inline constexpr Color Rgb(int r, int g, int b) {
  return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

enum class Kind {
  Label,
  CommandButton,
  TextBox,
  ListBox,
  ComboBox,
  CheckBox,
  OptionButton,
  Frame,
  PictureBox,
  Timer,
  HScrollBar,
  VScrollBar,
  DriveListBox,
  DirListBox,
  FileListBox
};

// Key codes of the events (the suite's own numbering of the common keys).
enum Key : int {
  KeyBack = 8,
  KeyTab = 9,
  KeyReturn = 13,
  KeyShift = 16,
  KeyControl = 17,
  KeyAlt = 18,
  KeyEscape = 27,
  KeySpace = 32,
  KeyPageUp = 33,
  KeyPageDown = 34,
  KeyEnd = 35,
  KeyHome = 36,
  KeyLeft = 37,
  KeyUp = 38,
  KeyRight = 39,
  KeyDown = 40,
  KeyDelete = 46,
  KeyF1 = 112,  // F1 to F12 follow one another
  KeyF10 = 121,
  KeyF12 = 123
};
// The shift states of key and mouse events: a sum of these.
enum ShiftMask : int { ShiftKey = 1, CtrlKey = 2, AltKey = 4 };
// Whether the key event being handled now was made by its key's
// auto-repeat, not by the key going down or coming up; false outside a key
// event.
bool KeyAutoRepeat();
// The windowing system's time stamp of the key event being handled now, in
// milliseconds; 0 outside a key event and for events that carry none.
std::uint64_t KeyTime();

class Form;

class Control {
 public:
  Control(Form& form, Kind kind, std::string name, int index, Control* container);
  ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Kind kind() const { return kind_; }
  const std::string& name() const { return name_; }
  int index() const { return index_; }  // -1 outside a control array
  std::string displayName() const;      // "Label1" or "Label1(3)"
  Form& form() const { return form_; }
  Control* container() const { return container_; }

  // Geometry in twips, relative to the container.
  double left() const;
  double top() const;
  double width() const;
  double height() const;
  void setLeft(double v);
  void setTop(double v);
  void setWidth(double v);
  void setHeight(double v);
  void move(double left, double top, double width, double height);

  bool visible() const;
  void setVisible(bool v);
  bool enabled() const;
  void setEnabled(bool v);

  // Caption of labels, buttons, check and option buttons and frames; the
  // text of text and combo boxes. Either name reaches the same property.
  std::string caption() const;
  void setCaption(const std::string& s);
  std::string text() const { return caption(); }
  void setText(const std::string& s) { setCaption(s); }

  std::string fontName() const;
  double fontSize() const;
  bool fontBold() const;
  bool fontItalic() const;
  void setFontName(const std::string& s);
  void setFontSize(double points);
  void setFontBold(bool b);
  void setFontItalic(bool b);
  bool fontUnderline() const;
  void setFontUnderline(bool b);
  bool hasFont() const;

  Color backColor() const;
  Color foreColor() const;
  void setBackColor(Color c);
  void setForeColor(Color c);
  int borderStyle() const;  // 0 none, 1 single
  void setBorderStyle(int s);
  int alignment() const;  // 0 left, 1 right, 2 centre
  void setAlignment(int a);
  bool autoSize() const;
  void setAutoSize(bool on);  // labels: the size follows the caption
  // 1 opaque (the default), 0 transparent: the container shows through
  // around the text of a label.
  int backStyle() const;
  void setBackStyle(int style);
  void setWordWrap(bool on);  // labels: long captions break between words

  // Text boxes.
  void setMultiLine(bool on);
  bool multiLine() const;
  void setLocked(bool on);
  bool locked() const;
  void setScrollBars(int bars);  // 0 none, 1 horizontal, 2 vertical, 3 both
  void setPasswordChar(bool on);
  // Whether Tab stops at the control; a click still gives it the focus.
  void setTabStop(bool on);
  bool tabStop() const;
  int selStart() const;
  void setSelStart(int pos);

  // Buttons.
  void setDefault(bool on);
  bool isDefault() const;
  void setCancel(bool on);
  bool isCancel() const;

  // Check box (0, 1, 2), option button (0, 1), scroll bar position.
  int value() const;
  void setValue(int v);
  void setRange(int min, int max);  // scroll bars
  int min() const;
  int max() const;

  // List and combo boxes (0-based items).
  void addItem(const std::string& item, int at = -1);
  // Items appended at once: a list of many thousand is filled in one step.
  void addItems(const std::vector<std::string>& items);
  // The items replaced by these, as clear() and addItems() leave the list
  // (no item current or selected, scrolled to the top). A list that keeps
  // its number of items keeps its layout and is only repainted: the lag
  // form offers a long series' thousands of lags afresh for every variable.
  void setItems(const std::vector<std::string>& items);
  void removeItem(int i);
  void clear();
  int listCount() const;
  std::string list(int i) const;
  void setList(int i, const std::string& item);
  int listIndex() const;
  void setListIndex(int i);
  bool selected(int i) const;
  void setSelected(int i, bool on);
  int selCount() const;
  void setMultiSelect(bool on);  // a click selects or deselects one item
  // 0 one item, 1 a click toggles an item, 2 Shift and Ctrl extend the selection.
  void setMultiSelectMode(int mode);
  bool multiSelect() const;
  int topIndex() const;
  void setTopIndex(int i);
  void setSorted(bool on);

  // Timer.
  int interval() const;
  void setInterval(int ms);

  // Picture boxes: an image drawn on with lines, points, text and polygons.
  void cls();
  void drawLine(double x1, double y1, double x2, double y2, Color c, int width = 1);
  void drawPoint(double x, double y, Color c);
  void drawText(double x, double y, const std::string& s, Color c);
  void fillPolygon(const std::vector<std::pair<double, double>>& points, Color c);
  bool saveImage(const std::string& path) const;  // format from the extension (.bmp, .png)
  // For names whose extension says nothing of the format (BITMAP.TMP): "BMP", "PNG".
  bool saveImageAs(const std::string& path, const std::string& format) const;
  // The picture encoded in that format, for a writer that puts it in place
  // whole; empty when there is none.
  std::string encodedImage(const std::string& format) const;
  // Replaces the picture by an image file's (.bmp, .png, ...); the box takes
  // the image's size. False when the file cannot be read as an image.
  bool loadImage(const std::string& path);
  double textWidth(const std::string& s) const;  // twips, in the control's font
  double textHeight(const std::string& s) const;

  void setFocus();
  // Takes the focus as Tab gives it: the control shows that it has it, as
  // it does not after a click or after the program moved the focus.
  void setKeyboardFocus();
  bool hasFocus() const;
  void refresh();
  void setToolTip(const std::string& s);
  void setMousePointer(int pointer);  // 0 default, 11 hourglass

  // Acts as a user would: a click, a double click, a key.
  void click();
  void doubleClick();
  void pressKey(int keyCode, const std::string& character = {});

  // Events.
  std::function<void()> onClick, onDblClick, onChange, onGotFocus, onLostFocus, onTimer, onScroll;
  std::function<void(int& keyAscii)> onKeyPress;
  std::function<void(int&keyCode, int shift)> onKeyDown, onKeyUp;
  std::function<void(int button, int shift, double x, double y)> onMouseMove, onMouseDown, onMouseUp;

  struct Impl;
  Impl* impl() const { return d_.get(); }

 private:
  Form& form_;
  Kind kind_;
  std::string name_;
  int index_;
  Control* container_;
  std::unique_ptr<Impl> d_;
};

enum class FormStyle {
  Child,     // opens inside the program's frame window
  TopLevel,  // a window of its own: the frame window
};

class Form {
 public:
  explicit Form(std::string name, FormStyle style = FormStyle::Child);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& name() const { return name_; }
  FormStyle style() const { return style_; }

  // Building: controls are created once, in the form's constructor.
  Control& add(Kind kind, const std::string& name, double left, double top, double width, double height,
               Control* container = nullptr, int index = -1);
  // A control made only when find() first asks for it, set up then by
  // setup: tool controls a form keeps out of sight and a program may never
  // use (work lists, font carriers) cost nothing at the start. Until made it
  // is not among controls().
  void addWhenNeeded(Kind kind, const std::string& name, double left, double top, double width, double height,
                     Control* container, std::function<void(Control&)> setup = {});
  // Case-insensitive lookup; nullptr when the form has no such control. A
  // control registered with addWhenNeeded is made now.
  Control* find(std::string_view name, int index = -1) const;
  // As find(), but a control registered with addWhenNeeded and not made yet
  // is not made: nullptr.
  Control* findMade(std::string_view name, int index = -1) const;
  Control& operator[](std::string_view name) const;
  const std::vector<Control*>& controls() const { return order_; }

  std::string caption() const;
  void setCaption(const std::string& s);
  // Outer geometry in twips; a child form's position is relative to the
  // frame's client area, the frame's to the screen.
  double left() const;
  double top() const;
  double width() const;
  double height() const;
  void setLeft(double v);
  void setTop(double v);
  void setWidth(double v);
  void setHeight(double v);
  void move(double left, double top, double width, double height);
  // A frame's outer geometry as it last was in the normal state, in twips:
  // what it goes back to from maximized or minimized, wherever the user or
  // the program made it. Other forms: their geometry.
  double normalLeft() const;
  double normalTop() const;
  double normalWidth() const;
  double normalHeight() const;
  // The smallest outer size the user can give a frame window, in twips.
  void setMinimumSize(double width, double height);
  // Inner size in twips.
  double scaleWidth() const;
  double scaleHeight() const;

  Color backColor() const;
  void setBackColor(Color c);
  Color foreColor() const;
  void setForeColor(Color c);
  std::string fontName() const;
  double fontSize() const;
  bool fontBold() const;
  void setFontName(const std::string& s);
  void setFontSize(double points);
  void setFontBold(bool b);
  int borderStyle() const;
  void setBorderStyle(int s);
  bool enabled() const;
  void setEnabled(bool on);
  // 0 normal, 1 minimized, 2 maximized.
  int windowState() const;
  void setWindowState(int s);
  void setMousePointer(int pointer);

  // Life: a form is loaded when first shown (or by load()), fires Load
  // once, and is gone after unload(); the registry makes a new one when the
  // form is asked for again.
  bool isLoaded() const { return loaded_; }
  void load();
  void show();
  // Runs place once, just before the form's window next appears, whether
  // show() is called by whoever loads the form or by its own Load handler:
  // a form that shows itself while it loads (and may wait there in a
  // message box) is seen where and as large as it is to stand.
  void placeBeforeShow(std::function<void()> place) { placement_ = std::move(place); }
  // Runs f once the shown window (a top-level form's) has been painted for
  // the first time, from the event loop: what the first view does not show
  // waits until the user sees the window. A window that the window system
  // never exposes (kept minimized) runs it after a few seconds all the same.
  void afterFirstPaint(std::function<void()> f);
  void hide();
  bool visible() const;
  void unload();
  void setFocus();
  bool isActive() const;
  void refresh();
  // Saves a picture of the window.
  bool saveScreenshot(const std::string& path) const;

  std::function<void()> onLoad, onActivate, onDeactivate, onResize, onUnload, onClick, onGotFocus, onLostFocus;
  std::function<void(int button, int shift, double x, double y)> onMouseMove, onMouseDown, onMouseUp;
  std::function<void(int& keyAscii)> onKeyPress;
  // A form hears every key of its controls before they do, coming up as
  // going down; a code set to 0 keeps the key from the control.
  std::function<void(int&keyCode, int shift)> onKeyDown, onKeyUp;

  struct Impl;
  Impl* impl() const { return d_.get(); }
  // The default and cancel buttons of the form (Enter and Escape).
  Control* defaultButton() const;
  Control* cancelButton() const;

 private:
  friend class Control;
  std::string name_;
  FormStyle style_;
  bool loaded_ = false;
  bool unloading_ = false;
  std::function<void()> placement_;
  std::unique_ptr<Impl> d_;
  std::vector<std::unique_ptr<Control>> owned_;
  std::vector<Control*> order_;
  struct Pending {
    Kind kind;
    std::string name;
    double left, top, width, height;
    Control* container;
    std::function<void(Control&)> setup;
  };
  std::vector<Pending> pending_;  // registered with addWhenNeeded, not made yet
};

// The program's frame window, which hosts every child form.
void SetFrameWindow(Form* frame);
Form* FrameWindow();
// Client size of the frame in twips.
double FrameClientWidth();
double FrameClientHeight();

// The registry through which forms are found by name (case-insensitive).
using FormFactory = std::function<std::unique_ptr<Form>()>;
void RegisterForm(const std::string& name, FormFactory factory);
// The form of that name, made when it is not loaded; nullptr when no form
// of that name is registered.
Form* FormByName(std::string_view name);
// The form of that name, made by `make` when it is not loaded: a form that
// takes what the form before it gathered, made in place of the registered
// one (a name need not be registered at all).
Form* FormByName(std::string_view name, const FormFactory& make);
// The loaded form of that name, or nullptr; makes nothing.
Form* LoadedForm(std::string_view name);
std::vector<Form*> LoadedForms();
// Form::unload() ends in here: the object is destroyed from the event loop,
// after the handler that unloaded it has returned.
void ReleaseForm(Form* form);

// Changes the pointer of the whole program (0 default, 11 hourglass).
void SetScreenMousePointer(int pointer);

}  // namespace tav::ui
