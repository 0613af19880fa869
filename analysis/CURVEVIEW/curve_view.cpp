#include "analysis/CURVEVIEW/curve_view.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/plot_picture.h"
#include "common/session.h"
#include "common/session_header.h"
#include "files/curve_data_file.h"
#include "files/regular_file.h"
#include "files/viewer_handover.h"
#include "forms/picture_help.h"
#include "forms/plot_subs.h"
#include "forms/plot_window.h"
#include "platform/files.h"
#include "text/core/numtext.h"
#include "text/core/shown_path.h"
#include "text/plotting/function_plot_layout.h"

namespace tav::curveview {

using ui::Kind;

CurvePlotState& C() {
  static CurvePlotState state;
  return state;
}

namespace {

constexpr double kScaleHeight = 1.1;

// A path as the suite writes it ("TAVOLIN.DAT\HAZARD1.TMP"), on this disk.
std::string DiskPath(const std::string& suitePath) {
  std::string p = suitePath;
  std::replace(p.begin(), p.end(), '\\', '/');
  std::string resolved;
  size_t start = 0;
  if (!p.empty() && p[0] == '/') {
    resolved = "/";
    start = 1;
  }
  while (start <= p.size()) {
    const size_t slash = p.find('/', start);
    const std::string part = p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!part.empty()) resolved = ui::ResolveCase(resolved.empty() ? part : ui::JoinPath(resolved, part));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return resolved;
}

// A number written, read back and written again by the suite's routines.
std::string Normalized(const std::string& formatted) {
  return std::string(TrimBlanks(NumToText(ReadNumber(TrimBlanks(formatted)).value)));
}

// The file as the suite names it (as a hand-over file writes it) and why it
// could not be drawn, under the viewer's own line.
void GiveUp(const std::string& file, const std::string& cause) {
  ShowMessage("Input file is missing or corrupt!\r\n" + ShownPath(file) + CauseSuffix(cause), 0, ProgramName());
  EndModule();
}

}  // namespace

int DigitsForRange(double d) {
  if (d > 100) return 0;
  if (d > 10) return 1;
  if (d > 1) return 2;
  if (d > 0.1) return 3;
  return 4;
}

std::string XReadout(double x) {
  const CurvePlotState& c = C();
  if (!c.DigitsChosen) {
    static const char* const kPatterns[] = {"#############0", "#############0.#", "#############0.##",
                                            "#############0.###", "#############0.####"};
    return Normalized(FormatNum(x, kPatterns[DigitsForRange(c.LastX - c.FirstX)]));
  }
  const double scale = std::pow(10.0, c.ReadoutDigits);
  return Normalized(NumToText(std::nearbyint(scale * x) / scale));
}

Plot1::Plot1() : Form("Plot1") {
  move(0, 0, 9480, 6510);
  setBackColor(kFormBackground);
  AddPlotButtonRow(*this, " Plot of f(x), where f(x) = ", Label0, Command6, Command1, Command2, Command7);
  Picture1 = &add(Kind::PictureBox, "Picture1", 120, 960, 8900, 4335);
  Picture1->setBackColor(kWhite);
  Label1 = &add(Kind::Label, "Label1", 120, 5400, 6495, 615);
  Label1->setCaption(
      "Move the mousepointer over the picture in order to see the observation. Double click the picture to print the "
      "observation.");
  Label1->setWordWrap(true);
  Label1->setBackColor(kFormBackground);
  Command3 = &add(Kind::CommandButton, "Command3", 6960, 5400, 2055, 375);
  Command3->setCaption("Display options");

  onLoad = [this] {
    ApplyStandardFontToForm(*this);
    C().PlotTitle = Label0->caption();
    show();
  };
  onActivate = [this] {
    if (FirstActivation()) ReadCurvePointer();
  };
  onMouseMove = [this](int, int, double, double) { Label0->setCaption(C().PlotTitle); };
  Picture1->onMouseMove = [this](int, int, double x, double y) { MouseMove(x, y); };
  Picture1->onDblClick = [this] { DoubleClick(); };
  Command1->onClick = [this] { Save(); };
  Command2->onClick = [this] { FinishPlot(*Command2, EndModule); };
  Command3->onClick = [] { ShowMainForm("Plot1Display"); };
  Command6->onClick = [] { ShowSideForm("APicPrn"); };
  Command7->onClick = [this] { RestoreShownPicture(*this, *Command7, *Picture1); };
}

void Plot1::ReadCurvePointer() {
  StyleTitleLabel(*this, *Label0);
  setMousePointer(11);
  std::string shownHandOver = std::string(kDataFolderName) + "\\" + kCurveViewFile;
  std::string handOver = DiskPath(shownHandOver);
  if (DataFolderWritable() != 1) {
    handOver = shownHandOver = ui::JoinPath(S().WorkFolder, kCurveViewFile);
    Command1->setVisible(false);
    Command6->setWidth(Command1->left() + Command1->width() - Command6->left());
    Command6->setCaption("How to print, edit and/or save this picture");
  }
  refresh();
  const auto h = ReadCurveViewHandOver(handOver);
  if (!h) return GiveUp(shownHandOver, h.failure().cause);
  // Only a program of the suite, by its plain name, is started at the end.
  S().ReturnModule = h->returnProgram.value_or("");
  const std::string dataPath = DiskPath(h->curveFile);
  const auto caption = ReadCurveCaption(dataPath);
  if (!caption) return GiveUp(h->curveFile, caption.failure().cause);
  Label0->setCaption(Label0->caption() + *caption);
  C().PictureNote = std::string(TrimBlanks(Label0->caption()));
  C().PlotTitle = Label0->caption();
  if (const std::string why = DrawCurve(dataPath); !why.empty()) return GiveUp(h->curveFile, why);
  Command7->setEnabled(false);
  setMousePointer(0);
  show();
}

std::string Plot1::DrawCurve(const std::string& dataPath) {
  CurvePlotState& c = C();
  const auto curve = ReadCurveDataFile(dataPath);
  if (!curve) return curve.failure().cause.empty() ? "it cannot be read" : curve.failure().cause;
  const size_t n = curve->x.size();
  c.FirstX = curve->x.front();
  c.LastX = curve->x.back();
  c.DataBottom = *std::min_element(curve->y.begin(), curve->y.end());
  c.DataTop = *std::max_element(curve->y.begin(), curve->y.end());
  c.LowerValue = c.BottomChosen ? c.NewBottom : c.DataBottom;
  c.UpperValue = c.TopChosen ? c.NewTop : c.DataTop;
  // A curve without an x range or a y range has no scale.
  if (!(c.LastX != c.FirstX)) return "its curve has no range of x";
  if (!(c.UpperValue != c.LowerValue)) return "its curve has no range of y";

  ScaledPicture pic(*Picture1, 1.0, kScaleHeight);
  pic.clear();
  PlotBox box;
  box.low = c.FirstX;
  box.high = c.LastX;
  box.floor = c.LowerValue;
  box.fmax = c.UpperValue;
  box.reach = 1.0;
  // The value labels keep two blanks between themselves and the frame.
  const std::string top = "  " + ScaleLabel(box.fmax, ScaleLabels::Trimmed);
  const std::string bottom = "  " + ScaleLabel(box.floor, ScaleLabels::Trimmed);
  FrameTexts texts;
  texts.lowWidth = pic.textWidth(BoundLabel(box.low, BoundLabels::Shortest));
  texts.highWidth = pic.textWidth(BoundLabel(box.high, BoundLabels::Shortest));
  texts.topWidth = pic.textWidth(top);
  texts.zeroWidth = pic.textWidth(bottom);
  texts.edge = pic.edgeRoom();
  PlaceSides(box, texts);
  // The curve reaches down to the scale's bottom; the labels under it take
  // the tenth below.
  box.top = 2 * std::max(pic.textHeight(top), pic.textHeight(bottom));
  box.bottom = 1.0;
  box.height = box.bottom - box.top;
  c.Box = box;
  pic.print(box.left, 0, curve->caption, kBlack);
  pic.rectangle(box.left, box.top, box.right, box.bottom, kBlack);
  for (size_t j = 1; j < n; ++j)
    pic.line(box.XOf(curve->x[j - 1]), box.YOf(curve->y[j - 1]), box.XOf(curve->x[j]), box.YOf(curve->y[j]), kBlack);
  const std::vector<AxisTick> scale = ValueTicks(box, ScaleLabels::Trimmed);
  pic.print(box.right, scale[0].at - 0.2 * pic.textHeight(top), top, kBlack);
  pic.print(box.right, scale[1].at - 0.8 * pic.textHeight(bottom), bottom, kBlack);
  for (const AxisTick& tick : IntervalTicks(box, BoundLabels::Shortest, ZeroMark::None))
    pic.print(tick.at - pic.textWidth(tick.label) / 2, box.bottom, tick.label, kBlack);
  Picture1->setVisible(true);
  // The clean copy that "Restore picture" puts back; a failure only means a redraw then.
  (void)Picture1->saveImageAs(CleanPicturePath(), "BMP");
  if (!c.DigitsSet) {
    c.ReadoutDigits = DigitsForRange(c.LastX - c.FirstX);
    c.DigitsSet = true;
  }
  currentX_ = 0;
  return {};
}

void Plot1::MouseMove(double xTwips, double yTwips) {
  const CurvePlotState& c = C();
  const PlotBox& box = c.Box;
  ScaledPicture pic(*Picture1, 1.0, kScaleHeight);
  const double X = pic.UnitsX(xTwips), Y = pic.UnitsY(yTwips);
  const float fx = static_cast<float>(X);
  if (fx < static_cast<float>(box.left) || fx > static_cast<float>(box.right)) {
    Label0->setCaption(c.PlotTitle);
    return;
  }
  const double p = (X - box.left) / box.width;
  if (p <= 0 || p >= 1) {
    Label0->setCaption(c.PlotTitle);
    return;
  }
  const double x = box.ValueAtX(X);
  const double q = 1 - (Y - box.top) / box.height;
  if (q <= 0 || q >= 1) {
    Label0->setCaption(c.PlotTitle);
    return;
  }
  const double y = box.floor + q * (box.fmax - box.floor);
  Label0->setCaption(" Mousepointer: x = " + XReadout(x) + " y = " + Normalized(FormatNum(y, "#############0.####")));
  currentX_ = X;
  currentY_ = Y;
}

void Plot1::DoubleClick() {
  const CurvePlotState& c = C();
  Command1->setEnabled(true);
  const PlotBox& box = c.Box;
  const double X = currentX_;
  const double p = (X - box.left) / box.width;
  if (X >= box.left && X <= box.right && p > 0 && p < 1) {
    ScaledPicture pic(*Picture1, 1.0, kScaleHeight);
    MarkUnderFrame(pic, X, box.bottom, XReadout(box.ValueAtX(X)));
    Command7->setEnabled(true);
  } else {
    Label0->setCaption(c.PlotTitle);
  }
}

void Plot1::Save() {
  // The note names the curve before the picture.
  SaveShownPicture(
      *this, *Label0, *Command1, *Picture1, PicturePrefix(0), 5, " Plot saved as ", [](const std::string& name) {
        return AppendSessionText("\r\nPicture:\r\n" + C().PictureNote + "\r\nInsert picture file " + name + "\r\n");
      });
}

Plot1Display::Plot1Display() : Form("Plot1Display") {
  move(0, 0, 9390, 6645);
  setBackColor(kFormBackground);
  Label0 = &add(Kind::Label, "Label0", 0, 0, 6735, 255);
  Label0->setCaption(" Display options");
  Frame1 = &add(Kind::Frame, "Frame1", 120, 480, 8895, 1575);
  Frame1->setCaption("Horizontal display");
  Label1 = &add(Kind::Label, "Label1", 120, 360, 8415, 495, Frame1);
  Label1->setWordWrap(true);
  Command1 = &add(Kind::CommandButton, "Command1", 120, 960, 2055, 375, Frame1);
  Command1->setCaption("Digits down");
  Command2 = &add(Kind::CommandButton, "Command2", 2280, 960, 2055, 375, Frame1);
  Command2->setCaption("Digits up");
  Label2 = &add(Kind::Label, "Label2", 4560, 960, 2775, 255, Frame1);
  Label2->setCaption("Number of digits =");
  Frame2 = &add(Kind::Frame, "Frame2", 120, 2160, 8895, 1455);
  Frame2->setCaption("Vertical display: Bottom");
  Label3 = &add(Kind::Label, "Label3", 120, 360, 8535, 615, Frame2);
  Label3->setWordWrap(true);
  Label4 = &add(Kind::Label, "Label4", 120, 960, 2055, 255, Frame2);
  Label4->setCaption("Enter a lower value:");
  Text1 = &add(Kind::TextBox, "Text1", 2280, 960, 2055, 360, Frame2);
  Label5 = &add(Kind::Label, "Label5", 4560, 960, 1215, 255, Frame2);
  Label5->setCaption("and click ->");
  Command3 = &add(Kind::CommandButton, "Command3", 6480, 960, 2175, 375, Frame2);
  Command3->setCaption("New value OK");
  Frame3 = &add(Kind::Frame, "Frame3", 120, 3720, 8895, 1455);
  Frame3->setCaption("Vertical display: Top");
  Label6 = &add(Kind::Label, "Label6", 120, 360, 8535, 615, Frame3);
  Label6->setWordWrap(true);
  Label7 = &add(Kind::Label, "Label7", 120, 960, 2055, 255, Frame3);
  Label7->setCaption("Enter a higher value:");
  Text2 = &add(Kind::TextBox, "Text2", 2280, 960, 2055, 375, Frame3);
  Label8 = &add(Kind::Label, "Label8", 4560, 960, 1215, 255, Frame3);
  Label8->setCaption("and click ->");
  Command4 = &add(Kind::CommandButton, "Command4", 6480, 960, 2175, 375, Frame3);
  Command4->setCaption("New value OK");
  Command5 = &add(Kind::CommandButton, "Command5", 120, 5280, 2175, 375);
  Command5->setCaption("Redo");
  Redisplay = &add(Kind::CommandButton, "Redisplay", 6840, 5280, 2175, 375);
  Redisplay->setCaption("Re-display plot");

  onLoad = [this] {
    ApplyStandardFontToForm(*this);
    CurvePlotState& c = C();
    Label1->setCaption("The current display of the horizontal values is in " + std::to_string(c.ReadoutDigits) +
                       " digits after the decimal delimiter. You may change that now:");
    Command1->setEnabled(c.ReadoutDigits > 0);
    Label2->setVisible(false);
    const std::string bottom(TrimBlanks(NumToText(c.DataBottom))), top(TrimBlanks(NumToText(c.DataTop)));
    Label3->setCaption("The bottom of the picture corresponds to the function value " + bottom +
                       ". You may choose a LOWER value.");
    Text1->setText(bottom);
    Label6->setCaption("The top of the picture corresponds to the function value " + top +
                       ". You may choose a HIGHER value.");
    Text2->setText(top);
    c.BottomChosen = c.TopChosen = false;
    show();
  };
  onActivate = [this] {
    if (FirstActivation()) StyleTitleLabel(*this, *Label0);
  };
  Command1->onClick = [this] {
    CurvePlotState& c = C();
    c.ReadoutDigits = std::max(0, c.ReadoutDigits - 1);
    if (c.ReadoutDigits == 0) Command1->setEnabled(false);
    ShowDigits();
  };
  Command2->onClick = [this] {
    ++C().ReadoutDigits;
    Command1->setEnabled(true);
    ShowDigits();
  };
  const auto newValue = [](ui::Control* text, ui::Control* button, ui::Control* label, ui::Control* tail, bool lower) {
    CurvePlotState& c = C();
    const NumberReading r = ReadNumber(text->text());
    const double data = lower ? c.DataBottom : c.DataTop;
    if (r.valid && (lower ? r.value < data : r.value > data)) {
      (lower ? c.NewBottom : c.NewTop) = r.value;
      (lower ? c.BottomChosen : c.TopChosen) = true;
      button->setEnabled(false);
      label->setCaption("New value = " + std::string(TrimBlanks(NumToText(r.value))));
      tail->setVisible(false);
      text->setVisible(false);
      return;
    }
    text->setText(std::string(TrimBlanks(NumToText(data))));
    text->setFocus();
  };
  Command3->onClick = [this, newValue] { newValue(Text1, Command3, Label4, Label5, true); };
  Command4->onClick = [this, newValue] { newValue(Text2, Command4, Label7, Label8, false); };
  Text1->onChange = [this] { Command3->setDefault(true); };
  Text2->onChange = [this] { Command4->setDefault(true); };
  Command5->onClick = [] { ShowMainForm("Plot1Display"); };
  Redisplay->onClick = [] { ShowMainForm("Plot1"); };
}

void Plot1Display::ShowDigits() {
  Label2->setCaption("Number of digits = " + std::to_string(C().ReadoutDigits));
  Label2->setVisible(true);
  C().DigitsChosen = true;
}

}  // namespace tav::curveview
