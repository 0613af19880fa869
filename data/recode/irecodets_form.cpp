// IRECODETS: the transformations that need the time order: lags,
// differences, percentage changes and moving averages of an order m chosen
// here in two clicks, partial sums, and the trend and seasonal dummies,
// which are appended at once.
#include <array>
#include <limits>

#include "common/dataset_files.h"
#include "common/form_display.h"
#include "common/read_failure.h"
#include "common/session.h"
#include "data/recode/append_variables.h"
#include "data/recode/recode_forms.h"
#include "forms/observation_label.h"
#include "text/core/numtext.h"
#include "text/regression/model_terms_text.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// The order m goes no higher than 32767, the top of a signed 16-bit integer; at that value a click
// on m up leaves it unchanged.
constexpr int kLargestOrder = std::numeric_limits<int16_t>::max();

// The visibility of Frame2 is the state of the two-click choice. While it is hidden, a click on an
// order button opens it and notes the button in pending_; while it shows, the next click takes m_
// as chosen and leaves for the variable selection. state_ is this form's own copy and is passed on
// whole to the form shown next, so what is appended here must be noted in it.
class IrecodeTs : public ui::Form {
 public:
  explicit IrecodeTs(const RecodeState& state) : Form("IRECODETS"), state_(state) {
    move(0, 0, 9540, 6705);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9540, 375);
    Label0->setCaption(" Time series transformations");
    auto button = [this](const char* name, double left, double top, const char* caption) {
      Control& b = add(Kind::CommandButton, name, left, top, 4335, 375);
      b.setCaption(caption);
      return &b;
    };
    orders_[0] = button("Command1", 120, 600, "Lag:  x(t-m)");
    orders_[1] = button("Command2", 120, 1080, "Difference: x(t) - x(t-m)");
    orders_[2] = button("Command3", 120, 1560, "Percentage change: 100[x(t)-x(t-m)]/x(t-m)");
    orders_[3] = button("Command4", 120, 2040, "Moving average: [x(t)+..x(t-m+1)]/m");
    Command5 = button("Command5", 120, 2520, "Partial sum:  x(t) + x(t-1)+.....+x(1)");
    Command6 = button("Command6", 4800, 600, "Time trend :  x(t) = t");
    Command7 = button("Command7", 4800, 1080, "Seasonal dummy variables");
    Frame2 = &add(Kind::Frame, "Frame2", 4800, 1440, 4335, 975);
    Frame2->setForeColor(kTextRed);
    Label4 = &add(Kind::Label, "Label4", 120, 240, 3135, 615, Frame2);
    Label4->setForeColor(kTitleBlue);
    Label4->setBackColor(kWhite);
    Label4->setBorderStyle(1);
    Label4->setWordWrap(true);
    mUp = &add(Kind::CommandButton, "mUp", 3360, 240, 855, 300, Frame2);
    mUp->setCaption("m up");
    mDown = &add(Kind::CommandButton, "mDown", 3360, 600, 855, 300, Frame2);
    mDown->setCaption("m down");
    Command8 = button("Command8", 4800, 2520, "Return to previous menu");
    Frame1 = &add(Kind::Frame, "Frame1", 120, 3000, 9000, 3495);
    Frame1->setCaption("Variables");
    List1 = &add(Kind::ListBox, "List1", 120, 300, 8700, 3060, Frame1);
    for (Control* b : orders_) b->setToolTip("Click to choose the lag 'm'");

    onLoad = [this] { Form_Load(); };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    // The place in orders_ identifies the button: OrderClick uses it as the index into its codes
    // and stores it in pending_, where 3 is the moving average. Reordering the array means
    // changing both.
    for (std::size_t i = 0; i < orders_.size(); ++i) orders_[i]->onClick = [this, i] { OrderClick(i); };
    Command5->onClick = [this] {
      EnableAll(false);
      Choose(RecodeCode::PartialSum, 0);
    };
    Command6->onClick = [this] { AppendTrend(); };
    Command7->onClick = [this] { AppendSeasonalDummies(); };
    mUp->onClick = [this] {
      if (m_ < kLargestOrder) ++m_;
      mDown->setEnabled(true);
      ShowOrder();
    };
    // From m = 3 in a moving average one step down gives 2, which equals Least(), so the button
    // closes itself; m up opens it again.
    mDown->onClick = [this] {
      const int least = Least();
      if (--m_ <= least) {
        m_ = least;
        mDown->setEnabled(false);
      }
      ShowOrder();
    };
    Command8->onClick = [this] {
      setMousePointer(11);
      ShowRecodeForm("IRECODE", state_);
    };
  }

 private:
  // The header is read before the list and the buttons are set up, because ListVariables takes k
  // from it and EnableAll takes the data type.
  void Form_Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*List1);
    Frame2->setVisible(false);
    mDown->setEnabled(false);
    header_ = ReadAndKeepCurrentHeader();
    ListVariables();
    EnableAll(true);
    setMousePointer(0);
  }

  void ListVariables() { ListCurrentNames(*List1, header_.k); }

  // Switching on is conditional: a trend or a set of dummies that the data set already has keeps
  // its button closed, and so does a data type of 1 (annual in OrderClick) or below for the
  // dummies. Switching off closes all seven.
  void EnableAll(bool on) {
    for (Control* b : orders_) b->setEnabled(on);
    for (Control* b : {Command5, Command6, Command7}) b->setEnabled(on);
    if (!on) return;
    if (state_.trendPresent) Command6->setEnabled(false);
    if (state_.seasonalDummiesPresent || header_.dataType <= 1) Command7->setEnabled(false);
  }

  bool MovingAveragePending() const { return pending_ == 3; }
  // A moving average with m = 1 would only repeat x(t), so it starts at 2, while a lag may be 1.
  int Least() const { return MovingAveragePending() ? 2 : 1; }

  // pending_ must hold a button's place by now, as it indexes orders_. That holds for m up and m
  // down too, because they lie in Frame2, which OrderClick shows only after setting pending_.
  void ShowOrder() {
    Frame2->setCaption((MovingAveragePending() ? "m = " : "Lag m = ") + std::string(TrimBlanks(NumToText(m_))));
    orders_[static_cast<std::size_t>(pending_)]->setFocus();
  }

  // On the second click i equals pending_, since the first click left only that one order button
  // enabled. To drop a pending order the user has to leave by Command8.
  void OrderClick(std::size_t i) {
    if (Frame2->visible()) {
      Frame2->setVisible(false);
      EnableAll(false);
      const RecodeCode codes[] = {RecodeCode::Lag, RecodeCode::Difference, RecodeCode::PercentChange,
                                  RecodeCode::MovingAverage};
      Choose(codes[i], m_);
      return;
    }
    EnableAll(false);
    orders_[i]->setEnabled(true);
    orders_[i]->setDefault(true);
    pending_ = static_cast<int>(i);
    if (MovingAveragePending()) {
      // The moving average starts at one year's length: monthly data with 12 periods begin at m =
      // 12 and can go down to 2. Annual data, or at most two periods a year, begin at 2, already
      // the least, so m down stays closed.
      const bool annual = header_.dataType == 1 || header_.periodsPerYear <= 2;
      m_ = annual ? 2 : header_.periodsPerYear;
      mDown->setEnabled(!annual);
      Label4->setCaption("Choose 'm' and click the button again.");
    } else {
      m_ = 1;
      mDown->setEnabled(false);
      Label4->setCaption("Choose the lag 'm' and click the button again.");
    }
    Frame2->setVisible(true);
    ShowOrder();
  }

  // code records the last transformation for the menu, while choice is what the executor computes.
  // Partial sums have no order and come with m = 0. At least one variable has to be chosen.
  void Choose(RecodeCode code, int m) {
    state_.code = static_cast<int16_t>(code);
    state_.choice.code = code;
    state_.choice.m = m;
    setMousePointer(11);
    ChooseVariables(state_, 1, -1);
  }

  // present refers to one of the flags in state_. It is set before the closing EnableAll(true),
  // which reads it and so keeps the button shut after a successful append; after a failed one the
  // button opens again. The header is read anew because the append changes k, and the old one
  // stays if that reading fails.
  void AppendCalendar(const std::vector<std::string>& names, const Eigen::MatrixXd& values, bool& present) {
    EnableAll(false);
    // A missing-value code of 0 in the header is replaced by the default code for the append.
    const double code = header_.missingCode != 0 ? header_.missingCode : kDefaultMissingValueCode;
    if (MergeDataFiles(*this, *Label0, names, values, code)) present = true;
    if (const auto header = ReadDataSetHeader(CurrentValuesFile())) header_ = *header;
    ListVariables();
    EnableAll(true);
  }

  void AppendTrend() {
    Eigen::MatrixXd t(header_.n, 1);
    for (int i = 0; i < header_.n; ++i) t(i, 0) = i + 1;
    AppendCalendar({TrendName(ObservationLabel(1))}, t, state_.trendPresent);
  }

  void AppendSeasonalDummies() {
    const int p = header_.periodsPerYear;
    std::vector<std::string> names;
    for (int s = 1; s <= p; ++s) names.push_back(SeasonalDummyName(s));
    Eigen::MatrixXd d = Eigen::MatrixXd::Zero(header_.n, p);
    // Each row gets a single 1, in the column of its period. With p = 4 and firstPeriod = 3, row 0
    // falls in column 2, row 1 in column 3 and row 2 back in column 0. Column s - 1 belongs to the
    // name made for s.
    for (int t = 0; t < header_.n; ++t) d(t, (header_.firstPeriod - 1 + t) % p) = 1;
    AppendCalendar(names, d, state_.seasonalDummiesPresent);
  }

  RecodeState state_;
  DataSetHeader header_;
  int m_ = 1;
  // Place in orders_ of the button waiting for its second click; -1 before the first one.
  int pending_ = -1;
  std::array<Control*, 4> orders_{};
  Control *Label0, *Command5, *Command6, *Command7, *Command8, *Frame2, *Label4, *mUp, *mDown, *Frame1, *List1;
};

}  // namespace

std::unique_ptr<ui::Form> MakeIrecodeTs(const RecodeState& state) { return std::make_unique<IrecodeTs>(state); }

}  // namespace tav
