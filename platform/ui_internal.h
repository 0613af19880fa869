#pragma once
// Qt side of forms and controls; included only by the platform's own sources.
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <string>

#include "platform/app.h"
#include "platform/ui.h"

namespace tav::ui {

QString ToQ(const std::string& s);
std::string FromQ(const QString& s);
// The suite's texts end lines in CR LF; Qt's widgets use LF.
QString ToQLines(const std::string& s);
std::string FromQLines(const QString& s);
QColor ToQColor(Color c);
Color FromQColor(const QColor& c);
// Where a frame paints its caption: at the top left, breaking its line.
QRect FrameCaptionRect(const QWidget* frame);

struct Control::Impl {
  QPointer<QWidget> widget;  // nullptr for a timer
  QPointer<QWidget> inner;   // where mouse and key events arrive (list viewport, ...)
  QPointer<QTimer> timer;
  QImage image;                       // picture boxes
  double l = 0, t = 0, w = 0, h = 0;  // twips
  Color back = Rgb(255, 255, 255);
  Color fore = Rgb(0, 0, 0);
  bool backSet = false;
  int border = 0;
  int align = 0;
  bool autoSize = false;
  bool transparent = false;  // back style 0
  bool multiLine = false;
  bool locked = false;
  int scrollBars = -1;  // -1 until set: a multi-line box keeps its long lines
  bool password = false;
  bool tabStop = true;
  bool isDefault = false;
  bool isCancel = false;
  bool visible = true;
  bool enabled = true;
  bool multiSelect = false;
  bool suppress = false;  // set while the platform changes a value itself
  int interval = 0;
  int value = 0;
  int min = 0, max = 32767;
  std::string caption;  // for kinds whose widget does not hold it
  std::string fontName = "Arial";
  double fontSize = 9;
  bool bold = false, italic = false, underline = false;

  void applyGeometry();
  void applyFont();
  void settleFont();  // gives the widget a font held back while it was hidden
  void giveFont();
  bool fontHeldBack = false;
  void applyColors();
  // The colours the widget was last given (applyColors skips giving them again).
  bool colorsCurrent = false;
  Color appliedBack = 0, appliedFore = 0;
  bool appliedTransparent = false;
  void applyTimer();
  void applyBorder();
  void applyAlignment();
  void applyTextBoxState();  // locked, scroll bars, password
  void applyTabStop();
};

struct Form::Impl {
  QPointer<QWidget> window;                 // the form's widget; for the frame its top-level window
  double l = 0, t = 0, w = 4800, h = 3600;  // twips
  Color back = Rgb(224, 224, 224);
  Color fore = Rgb(0, 0, 0);
  std::string caption;
  std::string fontName = "Arial";
  double fontSize = 9;
  bool bold = false;
  int border = 0;
  int state = 0;
  bool shown = false;
  // A frame's outer geometry as it last stood in the normal state (twips).
  double normalL = 0, normalT = 0, normalW = 9600, normalH = 7200;

  void applyGeometry(Form& f);
};

// Window-level decoration the suite's geometry counts in a frame's outer size.
inline constexpr double kFrameBorderWidth = 120;   // twips: both side borders
inline constexpr double kFrameBorderHeight = 510;  // twips: caption bar and borders

QWidget* FrameClientWidget();
Form* FormOfWidget(QWidget* w);
// While one of the suite's boxes waits for its answer, the pointer reaches
// the box alone, as a modal dialog of the desktop holds it: true for a widget
// of any other form of the program (the form behind, its menu, another of
// its windows), whose pointer events then go nowhere.
bool HeldFromPointer(QObject* receiver);
Control* ControlOfWidget(QWidget* w);
void NoteActiveForm(Form* f);
// The lines of a multi-line text box whose row shows whole in the box as it
// is scrolled now, each ended by a line break; other controls: their text.
std::string VisibleTextOf(const Control& c);

}  // namespace tav::ui

namespace tav::ui {
// How deep the program is inside DoEvents or a modal wait.
int EventNesting();
void PostRelease();
// A modal wait begins: the script driver may answer it at once.
void NoteModalWait();
// Work waits for a window's first paint (Form::afterFirstPaint): until it
// has begun, a script, like a user, does nothing in a window not yet seen.
bool FirstPaintWorkPending();
// The exit code of a program that ends with this code: under a script that
// still has lines to run, the runner's failure code 3, with a message naming
// the first of them.
int ScriptEndCode(int code);
// A control was asked to take a property its kind lacks: under a script the
// program ends with exit code 3, otherwise the write is ignored.
void ReportMisuse(const Control& c, const char* property);
// Routes a widget's events to the control or form it belongs to.
void InstallEventRouter(QWidget* w);
}  // namespace tav::ui
