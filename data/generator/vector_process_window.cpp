/*
 * Builds the frames the vector generators have in common and runs their fixed steps. StartModel
 * opens the intercepts, AcceptIntercepts hands over to the derived window, AskForImpact opens D,
 * and AcceptImpact hands over again; what lies between is decided in the two callbacks. StartModel
 * sets k_, which sizes the entries of a and D, and a_ and D_ receive only accepted values. Text0
 * gathers the model text along the way, and Generate stores it with the simulated series.
 */
#include "data/generator/vector_process_window.h"

#include <vector>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/random_numbers.h"
#include "data/generator/generator_frame.h"
#include "data/generator/vector_entry.h"
#include "forms/command_button.h"
#include "text/core/text_cells.h"
#include "text/generator/vector_texts.h"

namespace tav {

using ui::Kind;

namespace {

std::string InterceptDefaultText(int k) {
  std::string s;
  for (int i = 0; i < k; ++i) s += "0\r\n";
  return s;
}

}  // namespace

VectorProcessWindow::VectorProcessWindow(const std::string& name, const std::string& title, uint32_t seed)
    : Form(name), seed_(seed) {
  move(0, 0, 9450, 6840);
  Label0 = &add(Kind::Label, "Label0", 0, 0, 7095, 375);
  Label0->setCaption(title);

  Frame0 = &add(Kind::Frame, "Frame0", 120, 360, 9135, 3495);
  Frame0->setCaption("VAR model");
  Frame0->setVisible(false);
  Text0 = &add(Kind::TextBox, "Text0", 120, 240, 8895, 3015, Frame0);
  Text0->setMultiLine(true);
  Text0->setLocked(true);
  Text0->setScrollBars(2);
  // An invisible marker: its top is the line down to which ShowFinalLayout stretches Text0.
  BottomText0 = &add(Kind::Label, "BottomText0", 120, 5280, 1215, 135, Frame0);
  BottomText0->setVisible(false);
  Command10 = &AddCommandButton(*this, "Command10", "Cancel", 120, 5400, 1575, Frame0);
  // At 5400 the two buttons lie below the frame's first height of 3495 and come into view only in
  // the final layout. The handler of Command9 is set by the derived window, which knows what to
  // simulate.
  Command9 = &AddCommandButton(*this, "Command9", "Generate y(t)", 7440, 5400, 1575, Frame0);
  Command10->onClick = CancelToMenu;

  Frame2 = &add(Kind::Frame, "Frame2", 120, kEntryFrameTop, 9135, kEntryFrameHeight);
  Frame2->setCaption("Specify the vector a of intercepts");
  Frame2->setVisible(false);
  Text1 = &add(Kind::TextBox, "Text1", 120, 300, 2895, 1455, Frame2);
  Text1->setMultiLine(true);
  Text1->setScrollBars(2);
  Label5 = &add(Kind::Label, "Label5", 3240, 300, 5655, 495, Frame2);
  Label5->setCaption("Modify the vector 'a' and click 'a OK'");
  Label5->setWordWrap(true);
  Command4 = &AddCommandButton(*this, "Command4", "Cancel", 120, 1920, 1575, Frame2);
  Command3 = &AddCommandButton(*this, "Command3", "a OK", 7440, 1920, 1575, Frame2);
  Command3->onClick = [this] { AcceptIntercepts(); };
  Command4->onClick = CancelToMenu;

  Frame3 = &add(Kind::Frame, "Frame3", 120, kEntryFrameTop, 9135, kEntryFrameHeight);
  Frame3->setCaption("Specify the matrix D");
  Frame3->setVisible(false);
  D_Val = &add(Kind::TextBox, "D_Val", 120, 300, 4695, 1455, Frame3);
  D_Val->setMultiLine(true);
  D_Val->setScrollBars(3);
  ErrorVar = &add(Kind::TextBox, "ErrorVar", 5040, 300, 1215, 495, Frame3);
  ErrorVar->setMultiLine(true);
  ErrorVar->setVisible(false);
  Label6 = &add(Kind::Label, "Label6", 5040, 300, 3855, 735, Frame3);
  Label6->setCaption("Modify the matrix D and click 'D OK'");
  Label6->setWordWrap(true);
  Command6 = &AddCommandButton(*this, "Command6", "Cancel", 120, 1920, 1575, Frame3);
  Command5 = &AddCommandButton(*this, "Command5", "D OK", 7440, 1920, 1575, Frame3);
  Command5->onClick = [this] { AcceptImpact(); };
  Command6->onClick = CancelToMenu;

  onActivate = [this] {
    if (FirstActivation()) StyleTitleLabel(*this, *Label0);
  };
}

// Being static, it can be assigned to the Cancel buttons directly, without capturing the window.
void VectorProcessWindow::CancelToMenu() { CancelGeneratorRun(); }

void VectorProcessWindow::AppendModelText(const std::string& text) { Text0->setText(Text0->text() + text); }

// The specification replaces the contents of Text0, while every later step appends to it, so this
// has to be the first step of a model. k_ is set here because AcceptIntercepts reads the text
// against it.
void VectorProcessWindow::StartModel(int k, const std::string& specification) {
  k_ = k;
  Text0->setText(specification);
  Frame0->setVisible(true);
  Frame2->setVisible(true);
  Text1->setText(InterceptDefaultText(k));
  Text1->setFocus();
}

// A refusal puts the k_ zeros back and leaves the frame open, with a_ and the model text
// unchanged.
void VectorProcessWindow::AcceptIntercepts() {
  Eigen::VectorXd a;
  if (!ReadTypedVector(Text1->text(), k_, a)) {
    Text1->setText(InterceptDefaultText(k_));
    Label5->setCaption("Try again: Modify the vector 'a' and click 'a OK'");
    Text1->setFocus();
    return;
  }
  a_ = AsShown(a);
  AppendModelText(VectorBlock("a", a_));
  // The frame is hidden before the callback, which opens another frame in the same place.
  Frame2->setVisible(false);
  InterceptsAccepted();
}

// With the identity the errors Du(t) are just u(t): independent, each with variance 1.
void VectorProcessWindow::AskForImpact() {
  D_Val->setText(MatrixLayoutText(Eigen::MatrixXd::Identity(k_, k_)));
  Frame3->setVisible(true);
  D_Val->setFocus();
}

void VectorProcessWindow::AcceptImpact() {
  Eigen::MatrixXd D;
  // D D' must exist too: entries so large that it overflows are refused like a text of the wrong shape.
  const bool read = ReadTypedMatrix(D_Val->text(), k_, D);
  Eigen::MatrixXd DDt;
  if (read) {
    // D D' is the variance matrix of Du(t). It is formed from the AsShown value, the same one that
    // is stored and written below.
    D = AsShown(D);
    DDt = D * D.transpose();
  }
  // An entry of 1e200 is a valid number, but its square, 1e400, is beyond the largest double of
  // about 1.8e308 and makes D D' infinite. D_ is still unchanged at this point.
  if (!read || !DDt.allFinite()) {
    D_Val->setText(MatrixLayoutText(Eigen::MatrixXd::Identity(k_, k_)));
    Label6->setCaption("Try again: Modify the matrix D and click 'D OK'");
    D_Val->setFocus();
    return;
  }
  // D is accepted once; a second click would append its block to the model text again.
  Command5->setEnabled(false);
  D_ = D;
  D_Val->setText(MatrixLayoutText(D_));
  ErrorVar->setText(MatrixLayoutText(DDt));
  AppendModelText(ImpactBlock(D_, DDt));
  Frame3->setVisible(false);
  ImpactAccepted();
}

void VectorProcessWindow::ShowFinalLayout() {
  // Both positions are relative to Frame0, so the text box becomes 5280 - 240 = 5040 high.
  Text0->setHeight(BottomText0->top() - Text0->top());
  // 3960 + 2415 - 360 = 6015: the frame now ends where the entry frames end, and the buttons at
  // 5400 lie inside it.
  Frame0->setHeight(kEntryFrameTop + kEntryFrameHeight - Frame0->top());
}

// Runs once for each window, as Command9 is not enabled again. After an overflow nothing is
// staged, and the model text stays on view with the message appended.
void VectorProcessWindow::Generate(const std::string& processName, int n,
                                   const std::function<VectorProcessSimulation(const NormalSource&)>& simulate) {
  Command9->setEnabled(false);
  // Locks the whole window during the simulation. It is released around the messages and has to be
  // off on every way out, or the window would stay disabled.
  const auto busy = [this](bool on) {
    setEnabled(!on);
    setMousePointer(on ? 11 : 0);
  };
  busy(true);
  // The same number seeds the simulation and is written into the model text, so the text names the
  // seed of this very series.
  const uint32_t seed = seed_;
  const VectorProcessSimulation run = simulate(SeededNormalSource(seed));
  // This warning is for results that are large but still finite, and the run goes on after it; an
  // overflow has its own message below.
  if (!run.overflowed() && run.largest > kVectorProcessWarningSize) {
    busy(false);
    ShowMessage(LargeValuesWarning(run.largest), 48, "Warning!");
    busy(true);
  }
  // Written before the overflow is dealt with, so a failed run also leaves its span and seed in
  // the text, and before modelText is taken from Text0 below.
  AppendModelText(SimulationSpanText(processName, n) + "Seed of the random numbers: " + std::to_string(seed) + "\r\n");
  busy(false);
  if (run.overflowed()) {
    ShowMessage(kVectorProcessOverflow, 16, Trimmed(Label0->caption()));
    AppendModelText(std::string(kVectorProcessOverflow) + "\r\n");
    return;
  }
  GeneratedDataSet data;
  data.n = n;
  data.k = k_;
  data.values.assign(run.data.data(), run.data.data() + run.data.size());  // column by column: series by series
  // The names follow the order of the values: with n = 50 and k = 2, values 0 to 49 belong to Y(1)
  // and 50 to 99 to Y(2).
  for (int i = 1; i <= k_; ++i) data.names.push_back("Y(" + std::to_string(i) + ")");
  data.dataType = 1;
  data.modelText = Text0->text();
  // If staging fails, the run is not finished and the window stays open.
  if (!StageGeneratedDataSet(*this, *Label0, data)) return;
  FinishGeneratorRun();
}

}  // namespace tav
