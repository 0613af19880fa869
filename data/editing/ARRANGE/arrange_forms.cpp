/*
 * Sorts the variables of the current data set by name in two steps, each with its own form. The
 * first form reads the names, lets the user cut one down to a search text and computes a new order
 * as a list of old positions. That list travels to the second form together with a stamp of the
 * files taken before the names were read. The second form previews the order and, on request,
 * reads the whole data set anew, rearranges its columns and replaces both files. Nothing is
 * written before that request, and the stamp ties the write to the data set the order was made
 * for.
 */
#include "data/editing/ARRANGE/arrange_forms.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/dataset_files.h"
#include "common/dataset_rewrite.h"
#include "common/dialogs.h"
#include "common/form_display.h"
#include "common/read_failure.h"
#include "common/session.h"
#include "num/editing/variable_names.h"
#include "num/editing/variable_order.h"
#include "platform/app.h"
#include "platform/text_case.h"
#include "platform/ui.h"

namespace tav {
namespace {

using ui::Control;
using ui::Kind;

// These names are the keys for both registering and showing the forms; "Reorder" must also match
// firstForm in main.cpp.
constexpr const char* kChoiceForm = "Reorder";
constexpr const char* kOrderForm = "Reorder1";

// The k names of the current data set, or nothing after the read-error
// message has been shown.
std::optional<std::vector<std::string>> ReadNames() {
  // The header is needed first because its k tells how many names to read.
  const auto header = ReadDataSetHeader(CurrentValuesFile());
  if (!header) {
    const ReadFailureMessage m = MessageFor(header.failure());
    ShowMessage(m.text, 0, m.title);
    return std::nullopt;
  }
  auto names = ReadVariableNames(CurrentNamesFile(), header->k);
  if (!names) {
    const ReadFailureMessage m = MessageFor(names.failure());
    ShowMessage(m.text, 0, m.title);
    return std::nullopt;
  }
  return std::move(*names);
}

// Form Reorder1 showing the variables in that order, of the data set whose
// stamp is seen (the one the order was made for).
std::unique_ptr<ui::Form> MakeOrderForm(std::vector<int> order, std::optional<DataSetStamp> seen);

// The first step. Its controls follow the state: picking a name opens Frame1 and enables sorting,
// and Sort either leads on to Reorder1 or ends in a warning, after which only Command3 goes on.
class ChoiceForm : public ui::Form {
 public:
  ChoiceForm() : Form(kChoiceForm) {
    move(30, 255, 9480, 7425);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 375);
    Label0->setCaption(" Reorder variables");
    Label1 = &add(Kind::Label, "Label1", 240, 480, 9000, 1215);
    Label1->setCaption(
        "Tavolin often requires that you select variables in a certain order. This module enables you to sort the "
        "variables according to variable names or part of variables names, which makes the selection of variables "
        "faster and less prone to accidently skipping of variables. Double click a variable in the list below, and "
        "select the part of the variable name according to which you want to sort the variables.");
    Label1->setForeColor(kTextRed);
    Label1->setBackColor(kWhite);
    Label1->setBorderStyle(1);
    Label1->setWordWrap(true);
    Label2 = &add(Kind::Label, "Label2", 240, 1800, 2000, 255);
    Label2->setCaption("Variables:");
    // At full height the list ends at 2040 + 4095 = 6135, level with the bottom of Frame1 (4080 +
    // 2055), so it covers the frame's place while the frame is hidden.
    List1 = &add(Kind::ListBox, "List1", 240, 2040, 6000, kFullListHeight);
    // An invisible marker, used only for its top: Pick shortens the list to 3960 - 2040 = 1920,
    // which clears Frame1.
    BottomList1 = &add(Kind::Label, "BottomList1", 240, 3960, 1000, 255);
    BottomList1->setCaption("------");
    BottomList1->setVisible(false);
    Frame1 = &add(Kind::Frame, "Frame1", 240, 4080, 9000, 2055);
    Frame1->setCaption("Selected variable name");
    Text1 = &add(Kind::TextBox, "Text1", 120, 300, 5895, 375, Frame1);
    Label3 = &add(Kind::Label, "Label3", 120, 720, 8715, 855, Frame1);
    Label3->setCaption(
        "Edit the variable name by erasing parts of it. The variables will be sorted in alpha-numerical order "
        "unless indicated otherwise below, where the variables with names containing this text will be kept "
        "together.");
    Label3->setWordWrap(true);
    Check1 = &add(Kind::CheckBox, "Check1", 120, 1620, 4800, 300, Frame1);
    Check1->setCaption("Sort in reverse alpha-numerical order");
    Check2 = &add(Kind::CheckBox, "Check2", 5040, 1620, 2400, 300, Frame1);
    Check2->setCaption("Case sensitive");
    Check2->setValue(1);
    Command1 = &add(Kind::CommandButton, "Command1", 6480, 2040, 2760, 495);
    Command1->setCaption("Sort variables");
    Command3 = &add(Kind::CommandButton, "Command3", 6480, 2640, 2760, 495);
    Command3->setCaption("Cancel");
    WarningLabel = &add(Kind::Label, "WarningLabel", 6480, 3240, 2760, 975);
    WarningLabel->setForeColor(kTextRed);
    WarningLabel->setWordWrap(true);
    List1->onDblClick = [this] { Pick(); };
    Text1->onChange = [this] { Frame1->setCaption("Selected part of the variable name"); };
    Command1->onClick = [this] { Sort(); };
    // Two roles: after a warning it shows Reorder again for another try, otherwise it ends the
    // program.
    Command3->onClick = [this] {
      if (WarningLabel->visible()) {
        ShowFormByName(kChoiceForm);
        return;
      }
      EndModule();
    };
    onLoad = [this] { Load(); };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
  }

 private:
  static constexpr double kFullListHeight = 4095;

  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*List1);
    ApplyListFont(*Text1);
    WarningLabel->setVisible(false);
    Command1->setEnabled(false);
    Frame1->setVisible(false);
    List1->setHeight(kFullListHeight);
    // The stamp is taken before the names are read, so a change to the files in between makes the
    // stamp outdated instead of going unnoticed.
    seen_ = DataSetStampNow(CurrentValuesFile(), CurrentNamesFile());
    auto names = ReadNames();
    // EndModule must not return here, as names is dereferenced next.
    if (!names) EndModule();
    names_ = std::move(*names);
    List1->addItems(names_);
  }

  void Pick() {
    // The list holds names_ in the same order, so its index, counted from 0, also serves names_; a
    // negative index means that nothing is selected.
    const int i = List1->listIndex();
    if (i < 0) return;
    Text1->setText(names_[static_cast<std::size_t>(i)]);
    // Set after the text, so that the caption from Text1's onChange does not remain if setText
    // raises that event.
    Frame1->setCaption("Selected variable name");
    Command1->setEnabled(true);
    Frame1->setVisible(true);
    List1->setHeight(BottomList1->top() - List1->top());
  }

  // Making WarningLabel visible is also what switches Command3 from ending the program to showing
  // Reorder again.
  void Warn(const std::string& text) {
    Command1->setVisible(false);
    WarningLabel->setCaption(text);
    WarningLabel->setVisible(true);
  }

  void Sort() {
    // Picking and sorting are closed off first, so the warning paths leave no way to sort again on
    // a stale choice.
    Command1->setEnabled(false);
    Frame1->setVisible(false);
    List1->setHeight(kFullListHeight);
    List1->setEnabled(false);
    const std::string text = TrimmedName(Text1->text());
    NameOrder order = OrderByName(names_, text, Check2->value() == 1, Check1->value() == 1, ui::FoldCase);
    switch (order.outcome) {
      case NameOrder::Outcome::NotFound:
        return Warn("\"" + text + "\" NOT FOUND!");
      case NameOrder::Outcome::AlreadySorted:
        return Warn("Variables were already sorted according to \"" + text + "\"");
      case NameOrder::Outcome::Sorted:
        break;
    }
    // The lambda owns its order and stamp, so it does not depend on this form's fields, and it
    // copies them at each call, so it can build the form more than once.
    ShowMainForm(kOrderForm, [order = std::move(order.order), seen = seen_] { return MakeOrderForm(order, seen); });
  }

  Control *Label0, *Label1, *Label2, *List1, *BottomList1, *Frame1, *Text1, *Label3, *Check1, *Check2, *Command1,
      *Command3, *WarningLabel;
  std::vector<std::string> names_;
  std::optional<DataSetStamp> seen_;
};

// The second step: a preview of the order, then the write. The names shown are read from the files
// again, not passed on from Reorder.
class OrderForm : public ui::Form {
 public:
  // order: the old position (1 to k) of the variable at each new position.
  OrderForm(std::vector<int> order, std::optional<DataSetStamp> seen)
      : Form(kOrderForm), order_(std::move(order)), seen_(seen) {
    move(30, 255, 9480, 7425);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 375);
    Label0->setCaption(" Sorted variables");
    List1 = &add(Kind::ListBox, "List1", 240, 600, 6000, 5415);
    Label4 = &add(Kind::Label, "Label4", 240, 6015, 1000, 255);
    Command1 = &add(Kind::CommandButton, "Command1", 6480, 600, 2760, 495);
    Command1->setCaption("Overwrite input file");
    Command2 = &add(Kind::CommandButton, "Command2", 6480, 1200, 2760, 495);
    Command2->setCaption("Cancel");
    Command1->onClick = [this] { Overwrite(); };
    Command2->onClick = [] { ShowFormByName(kChoiceForm); };
    onLoad = [this] { Load(); };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
  }

 private:
  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*List1);
    Label4->setVisible(false);
    Command1->setEnabled(false);
    List1->setHeight(Label4->top() - List1->top());
    const auto names = ReadNames();
    // Command1 stays disabled, which leaves Cancel as the only way on.
    if (!names) return;
    // Positions count from 1: the order 3, 1, 2 over names A, B, C lists C, A, B. A position
    // beyond the names now on file is skipped.
    for (const int j : order_)
      if (j >= 1 && j <= static_cast<int>(names->size())) List1->addItem((*names)[static_cast<std::size_t>(j - 1)]);
    Command1->setEnabled(true);
  }

  // Names and values are written in the new order in one replacement of
  // both files: an order made for a data set that another program changed
  // meanwhile writes nothing.
  void Overwrite() {
    Label0->setCaption(" Sorting variables...WAIT...");
    ui::SetScreenMousePointer(11);
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    const auto set = ReadDataSetContents(CurrentValuesFile(), CurrentNamesFile());
    // One test covers a failed read, a variable count that no longer matches the order, and
    // columns that could not be rearranged.
    auto sorted = set && set->header.k == static_cast<int>(order_.size()) ? WithColumns(*set, order_) : std::nullopt;
    if (!sorted) {
      // Only Cancel is given back; Command1 stays disabled, so the same order is not tried again
      // from this form.
      Command2->setEnabled(true);
      ui::SetScreenMousePointer(0);
      Label0->setCaption(" An error occured while reading the input files!");
      return;
    }
    // Passes on the stamp from Reorder's load. The count check above would let through a data set
    // with equal k but other variables, which this order does not fit.
    sorted->readFrom = seen_;
    ReportDataSetReplacement(ReplaceDataSet(CurrentValuesFile().parent_path(), S().WorkFolder, *sorted));
    ui::SetScreenMousePointer(0);
    // Reorder is shown whether or not the replacement succeeded; the report has told the user
    // which.
    ShowFormByName(kChoiceForm);
  }

  Control *Label0, *List1, *Label4, *Command1, *Command2;
  std::vector<int> order_;
  std::optional<DataSetStamp> seen_;
};

std::unique_ptr<ui::Form> MakeOrderForm(std::vector<int> order, std::optional<DataSetStamp> seen) {
  return std::make_unique<OrderForm>(std::move(order), seen);
}

}  // namespace

void RegisterArrangeForms() {
  ui::RegisterForm(kChoiceForm, [] { return std::make_unique<ChoiceForm>(); });
  // Shown by name alone, the form has no order: the list stays empty, and Overwrite stops at the
  // count check, since a data set with variables does not match 0 positions.
  ui::RegisterForm(kOrderForm, [] { return MakeOrderForm({}, std::nullopt); });
}

}  // namespace tav
