#pragma once
// What the VAR and VECM generator windows share: the model frame with its
// growing model text and the buttons "Generate y(t)" and "Cancel", the entry
// of the intercepts a and of the matrix D, and the run that simulates the
// series and stages it as the new data set. Each window adds its own first
// step and the steps between.
#include <Eigen/Core>
#include <functional>
#include <string>

#include "num/generator/var_simulation.h"
#include "platform/ui.h"

namespace tav {

class VectorProcessWindow : public ui::Form {
 protected:
  // title: the caption of the title label.
  VectorProcessWindow(const std::string& name, const std::string& title, uint32_t seed);

  // The model frame shown with the intercepts' entry below it, k lines "0".
  void StartModel(int k, const std::string& specification);
  // Called once a and D are accepted; D is then shown in D_Val.
  virtual void InterceptsAccepted() = 0;
  virtual void ImpactAccepted() = 0;
  // Shows the entry of D, the identity to begin with.
  void AskForImpact();
  // The model frame enlarged over the entry frames: the model text whole,
  // "Generate y(t)" and its "Cancel" in view.
  void ShowFinalLayout();
  // The run of "Generate y(t)": simulate from a fresh seed, which the model
  // text records, warn of large values, refuse an overflow, stage
  // Y(1)..Y(k) and hand them to the installation.
  void Generate(const std::string& processName, int n,
                const std::function<VectorProcessSimulation(const NormalSource&)>& simulate);
  void AppendModelText(const std::string& text);
  // Every Cancel: the generator's own files deleted, nothing staged, the menu.
  static void CancelToMenu();

  int k_ = 2;
  Eigen::VectorXd a_;
  Eigen::MatrixXd D_;

  ui::Control *Label0 = nullptr, *Frame0 = nullptr, *Text0 = nullptr, *Command9 = nullptr, *Command10 = nullptr,
              *BottomText0 = nullptr;
  ui::Control *Frame2 = nullptr, *Text1 = nullptr, *Label5 = nullptr, *Command3 = nullptr, *Command4 = nullptr;
  ui::Control *Frame3 = nullptr, *D_Val = nullptr, *ErrorVar = nullptr, *Label6 = nullptr, *Command5 = nullptr,
              *Command6 = nullptr;

 private:
  void AcceptIntercepts();
  void AcceptImpact();
  uint32_t seed_;
};

// The entry frames lie one over the other below the model frame.
inline constexpr double kEntryFrameTop = 3960;
inline constexpr double kEntryFrameHeight = 2415;

}  // namespace tav
