#include "regression/POSTFIT/arch_test_form.h"

#include <algorithm>

#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/session.h"
#include "files/fit_series_files.h"
#include "files/handover_lines.h"
#include "files/observation_flags_file.h"
#include "files/variable_file.h"
#include "forms/model_form_support.h"
#include "num/timeseries/arch_lm.h"
#include "regression/POSTFIT/postfit_state.h"
#include "regression/postfit/postfit_windows.h"
#include "text/core/numtext.h"
#include "text/timeseries/arch_test_text.h"

namespace tav::postfit {

using ui::Kind;

ArchTestWindow::ArchTestWindow() : Form("ARCHTEST") {
  move(-30, 240, 9480, 6495);
  setBackColor(kFormBackground);
  Label0 = &add(Kind::Label, "Label0", 0, 0, 9495, 375);
  Text1 = &add(Kind::TextBox, "Text1", 120, 480, 9000, 4695);
  Text1->setMultiLine(true);
  Text1->setScrollBars(2);
  Text1->setLocked(true);
  Option1 = &add(Kind::OptionButton, "Option1", 120, 5280, 3135, 375);
  Option1->setCaption("Test for ARCH(p)");
  Option1->setValue(1);
  Option2 = &add(Kind::OptionButton, "Option2", 3360, 5280, 4575, 375);
  Option2->setCaption("Test for ARCH(p), p=1,....,");
  for (ui::Control* o : {Option1, Option2}) o->setBackColor(kFormBackground);
  Label1 = &add(Kind::Label, "Label1", 120, 5760, 375, 255);
  Label1->setCaption("p = ");
  OrderValue = &add(Kind::Label, "OrderValue", 480, 5760, 495, 255);
  OrderValue->setCaption("1");
  for (ui::Control* l : {Label1, OrderValue}) l->setBackColor(kFormBackground);
  pdown = &add(Kind::CommandButton, "pdown", 1080, 5760, 975, 372);
  pdown->setCaption("p down");
  pup = &add(Kind::CommandButton, "pup", 2160, 5760, 1095, 372);
  pup->setCaption("p up");
  Test = &add(Kind::CommandButton, "Test", 3360, 5760, 1695, 375);
  Test->setCaption("Conduct test");
  Done = &add(Kind::CommandButton, "Done", 5160, 5760, 1815, 375);
  Done->setCaption("Done");
  SampleSize = &add(Kind::TextBox, "SampleSize", 7440, 5760, 615, 375);
  SampleSize->setText("n");
  List1 = &add(Kind::ListBox, "List1", 8160, 5760, 1095, 375);

  onLoad = [this] { FormLoad(); };
  onActivate = [this] {
    if (!FirstActivation()) return;
    Label0->setCaption(" Test for ARCH(p)");
    StyleTitleLabel(*this, *Label0);
  };
  pup->onClick = [this] {
    SetOrder(p_ + 1);
    pdown->setEnabled(true);
    UpdateOrderOptions();
  };
  pdown->onClick = [this] {
    if (p_ != 1) {
      SetOrder(p_ - 1);
      if (p_ <= 1) pdown->setEnabled(false);
    }
    UpdateOrderOptions();
  };
  Test->onClick = [this] { ConductTest(); };
  Done->onClick = [] { ShowPostfitMenu(); };
}

void ArchTestWindow::SetOrder(int p) {
  p_ = std::max(1, p);
  OrderValue->setCaption(std::to_string(p_));
}

std::vector<double> ArchTestWindow::ResidualSample(std::string* name) const {
  std::vector<double> u;
  const auto obs = ReadObservationFlagsFile(DataFile(kObservationFlagsFile));
  if (!obs) return u;
  const auto res = ReadVariableFile(DataFile(kResidualFile), static_cast<int>(obs->flags.size()));
  if (!res || res->values.cols() < 1) return u;
  if (name) *name = res->names.back();
  for (size_t t = 0; t < obs->flags.size(); ++t)
    if (obs->flags[t].c == 1) u.push_back(res->values(static_cast<Eigen::Index>(t), res->values.cols() - 1));
  return u;
}

void ArchTestWindow::FormLoad() {
  ApplyStandardFontToForm(*this);
  ApplyListFont(*SampleSize);
  ApplyListFont(*Text1);
  Option1->setVisible(false);
  Option2->setVisible(false);
  SampleSize->setVisible(false);
  List1->setVisible(false);
  pdown->setEnabled(false);
  OrderValue->setCaption("1");
  done_.clear();
  if (FileExists(DataFile(kArchDoneFile)) == 1)
    if (const auto lines = ReadLines(DataFile(kArchDoneFile)))
      for (const auto& line : *lines)
        if (const auto q = IntegerOfLine(line); q && *q >= 1) done_.insert(*q);
  std::string name;
  const std::vector<double> u = ResidualSample(&name);
  SampleSize->setText(std::to_string(u.size()));
  header_ = ArchTestHeader(name);
  Text1->setText(header_ +
                 "\r\nN.B.: An alternative for this test is to re-estimate the model with (G)ARCH errors, and test "
                 "whether the (G)ARCH parameters are jointly zero.\r\n\r\n");
  show();
  Test->setFocus();
}

void ArchTestWindow::UpdateOrderOptions() {
  Option1->setValue(1);
  if (p_ == 1) {
    Option1->setVisible(false);
    Option2->setVisible(false);
    return;
  }
  Option1->setVisible(true);
  Option2->setVisible(true);
  const std::string p = std::to_string(p_);
  Option1->setCaption("Test for ARCH(" + p + ") only");
  Option2->setCaption(p_ == 2   ? "Test for ARCH(p), p = 1,2"
                      : p_ == 3 ? "Test for ARCH(p), p = 1,2,3"
                                : "Test for ARCH(p), p = 1,2,...," + p);
}

void ArchTestWindow::ConductTest() {
  setMousePointer(11);
  const std::vector<double> u = ResidualSample(nullptr);
  std::string shown = header_, forOutput = header_;
  const int q0 = Option1->value() == 1 ? p_ : 1;
  bool first = true;
  for (int q = q0; q <= p_; ++q)
    if (done_.count(q)) {
      shown += first ? "\r\nTest has already been done for p = " + std::to_string(q) : ", " + std::to_string(q);
      first = false;
    }
  bool tested = false;
  for (int q = q0; q <= p_; ++q) {
    if (done_.count(q)) continue;
    const ArchLMResult r = ArchLMStatistic(u, q);
    const std::string block = ArchOrderBlock(q, r);
    shown += block;
    forOutput += block;
    tested = true;
    // An order whose statistic could not be computed is not done: it may be
    // asked for again.
    if (r.status == NumericStatus::Success) done_.insert(q);
  }
  Text1->setText(shown);
  if (tested && !AppendToSessionOutput({"", forOutput})) model_forms::ReportUnwritten(kSessionTextFile);
  if (!done_.empty()) {
    // In the order of the sorted text list (10 before 2).
    std::set<std::string> texts;
    for (int q : done_) texts.insert(std::to_string(q));
    if (!ReplaceWithLines(DataFile(kArchDoneFile), std::vector<std::string>(texts.begin(), texts.end())))
      model_forms::ReportUnwritten(kArchDoneFile);
  }
  setMousePointer(0);
}

}  // namespace tav::postfit
