// The search runs off the window's thread; Cancel then only raises a flag,
// which the workers read (they stop at their next simplex iteration), and
// the program ends once they have stopped, so it never ends under a
// running search.
#include "timeseries/boxpick/boxpick_forms.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "common/browser.h"
#include "common/dialogs.h"
#include "common/folders.h"
#include "common/form_display.h"
#include "common/selection_settings.h"
#include "common/session.h"
#include "common/session_header.h"
#include "common/simplex_stopping.h"
#include "files/append_file.h"
#include "files/arima_files.h"
#include "files/handover_lines.h"
#include "files/model_files.h"
#include "files/observation_flags_file.h"
#include "files/variable_file.h"
#include "forms/kept_on_leaving.h"
#include "forms/long_work.h"
#include "forms/simplex_options.h"
#include "forms/unappended_text.h"
#include "num/core/block_pool.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "regression/linear/regression_session.h"
#include "text/core/numtext.h"
#include "text/core/text_lines.h"
#include "text/timeseries/arima_text.h"
#include "text/timeseries/arma_order_search_text.h"
#include "timeseries/arima/boxfit_forms.h"
#include "timeseries/boxpick/boxpick_road.h"

namespace tav {

namespace {

namespace fs = std::filesystem;
using ui::Control;
using ui::Kind;

// BOXPICK's boxes are white.
Control& Box(ui::Form& f, const char* name, double left, double top, double width, double height) {
  // The shared ARIMA text box comes first and its background is then overridden, so the colour has
  // to be set after the call.
  Control& t = ArimaTextBox(f, name, left, top, width, height);
  t.setBackColor(kWhite);
  return t;
}

// Being noreturn, it lets callers go on without an else: Start, for one, dereferences the sample
// right after the check that may call this.
[[noreturn]] void Terminate(const std::string& text) {
  ShowMessage(text + " Module BOXPICK will be terminated.", 16, "Error in module BOXPICK");
  EndModule();
}

// --- ARIMA4: the maximal ARMA orders ----------------------------------------------

// What the search form receives: the series and its choices, and the maximal orders.
struct BoxpickInputs {
  BoxfitInputs series;
  ArmaOrders maximal;
};

void ShowBoxpickLagForm(const BoxfitInputs& in);
void ShowBoxpickSearch(const BoxpickInputs& in);

// Takes the maximal orders by double clicks and then shows the model for confirmation. Choose
// updates orders_, Confirm adds the model to the session text and the model file, and Continue
// passes both on to the search form. Specification O.K. stays disabled until an order is chosen,
// and Continue stays hidden until the model is confirmed.
class Arima4 : public ui::Form {
 public:
  explicit Arima4(BoxfitInputs in) : Form("ARIMA4"), in_(std::move(in)) {
    move(0, 0, 9600, 7200);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9000, 255);
    Label0->setCaption(" Initial ARMA specification");
    Label1 = &add(Kind::Label, "Label1", 120, 360, 9000, 255);
    Label1->setCaption("Double-click to select the maximal number of parameters in your ARMA model");
    // The index g is the same group throughout the class: 0 is p, 1 is P, 2 is q and 3 is Q, as
    // Order maps them. The columns start at 120, 2400, 4680 and 6960.
    for (int g = 0; g < 4; ++g) {
      const double left = 120 + g * 2280;
      // Two lines: "Non-seasonal AR parameters" is wider than its list.
      captions_[g] = &add(Kind::Label, "Caption" + std::to_string(g + 1), left, 630, 2160, 420);
      captions_[g]->setWordWrap(true);
      lists_[g] = &add(Kind::ListBox, "List" + std::to_string(g + 1), left, 1050, 2160, 1870);
      lists_[g]->setBackColor(kWhite);
      chosen_[g] = &add(Kind::ListBox, "Chosen" + std::to_string(g + 1), left, 3000, 2160, 800);
      chosen_[g]->setVisible(false);
      lists_[g]->onDblClick = [this, g] { Choose(g); };
    }
    Label2 = &add(Kind::Label, "Label2", 120, 3120, 3000, 255);
    Label2->setCaption("ARMA specification:");
    Text2 = &Box(*this, "Text2", 120, 3420, 9000, 2500);
    Command1 = &ArimaButton(*this, "Command1", "Specification O.K.", 120, 6120, 2300);
    Command1->setEnabled(false);
    Command2 = &ArimaButton(*this, "Command2", "Oops!", 2520, 6120, 1500);
    Command3 = &ArimaButton(*this, "Command3", "Continue", 4140, 6120, 2000);
    Command3->setVisible(false);
    Command4 = &ArimaButton(*this, "Command4", "Cancel", 6240, 6120, 2000);
    // The lists are filled on load from the inputs. The null third entry of each group stands
    // where a list of chosen lags would go, so only the captions and the lists to pick from are
    // handed over.
    onLoad = [this] {
      // The chosen orders' lists stay hidden.
      FillArimaLagGroups({{captions_[0], lists_[0], nullptr},
                          {captions_[1], lists_[1], nullptr},
                          {captions_[2], lists_[2], nullptr},
                          {captions_[3], lists_[3], nullptr}},
                         in_);
      Text2->setText(ModelText());
    };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    Command1->onClick = [this] { Confirm(); };
    // Starts over by building a new form from in_. This loses nothing but the choices, because
    // only Confirm changes in_ and it hides this button.
    Command2->onClick = [this] { ShowBoxpickLagForm(in_); };
    Command3->onClick = [this] {
      setMousePointer(11);
      // By now in_ holds the session text as Confirm extended it, so the results of the search can
      // be printed below the model description.
      ShowBoxpickSearch({in_, orders_});
    };
    Command4->onClick = [] { EndModule(); };
  }

 private:
  // Returns a reference, so that Choose can write the order of any group through its index.
  int& Order(int g) { return g == 0 ? orders_.p : g == 1 ? orders_.P : g == 2 ? orders_.q : orders_.Q; }

  // The orders are spelled out as full lag lists before formatting, so p = 3 is shown as a model
  // with the lags 1, 2 and 3.
  std::string ModelText() const { return ArmaModelText(ConsecutiveLags(orders_), in_.season); }

  // A double click takes the lags 1..j of the group, replacing what it held.
  void Choose(int g) {
    const int i = lists_[g]->listIndex();
    // No row is selected, so there is no order to take.
    if (i < 0) return;
    // The list index counts from 0: a double click on the third row (index 2) sets the order to 3
    // and fills the hidden list with 1, 2 and 3. A double click can therefore never set an order
    // back to 0; Oops! is the way to do that.
    Order(g) = i + 1;
    chosen_[g]->clear();
    for (int j = 1; j <= i + 1; ++j) chosen_[g]->addItem(std::to_string(j));
    Command1->setEnabled(true);
    if (g > 0) Command1->setDefault(true);
    Text2->setText(ModelText());
  }

  // Fixes the model and turns the form into a display of the session text. It can run only once
  // per form, since it hides its own button; a second run would append the model twice to both the
  // session text and the file.
  void Confirm() {
    Label0->setCaption(" ARIMA specification");
    const std::string model = ModelText();
    // A reference into in_, so the additions below travel with in_ to the search form.
    std::string& session = in_.sessionText;
    session += kCrLf + "Maximal model for u(t):" + kCrLf + model + kCrLf +
               "The most parsimonious model for u(t) will be determined on the basis" + kCrLf +
               "of the Akaike, Hannan-Quinn and Schwarz information criteria" + kCrLf;
    // The file gets only the model itself; the sentence about the criteria goes to the session
    // text alone. A failed write ends the program, so the search never starts without the
    // description in the file.
    if (!AppendToRegularFile(DataFolderPath() / kModelDescriptionFile,
                             "Maximal model for u(t):" + kCrLf + model + kCrLf))
      Terminate("Cannot write TAVOLIN.DAT/" + std::string(kModelDescriptionFile) + ".");
    Text2->setText(session);
    for (int g = 0; g < 4; ++g) {
      lists_[g]->setVisible(false);
      captions_[g]->setVisible(false);
    }
    Label1->setVisible(false);
    Label2->setVisible(false);
    // The lower edge is taken before the box moves, or the new height would come out wrong. With
    // the constructor's numbers it is 3420 + 2500 = 5920, so the box moves up to 360 and becomes
    // 5560 high.
    const double bottom = Text2->top() + Text2->height();
    Text2->setTop(Label1->top());
    Text2->setHeight(bottom - Label1->top());
    Command1->setVisible(false);
    Command2->setVisible(false);
    // Choose enables the button only after setting an order of at least 1, so this is a second
    // guard: with no parameters there is nothing to search, Continue stays hidden and only Cancel
    // is left.
    if (orders_.Count() == 0) return;
    Command3->setVisible(true);
    // Focus comes after the button is made visible, since a hidden control cannot take it.
    Command3->setFocus();
  }

  BoxfitInputs in_;
  ArmaOrders orders_;
  Control* captions_[4] = {};
  Control* lists_[4] = {};
  Control* chosen_[4] = {};
  Control *Label0, *Label1, *Label2, *Text2, *Command1, *Command2, *Command3, *Command4;
};

// --- ARIMA5: the search -----------------------------------------------------------

class Arima5 : public ui::Form {
 public:
  // Runs the search and shows its results in one window, by hiding and showing controls. Load
  // prepares the files and settings, Start launches the work, ShowProgress follows it, and
  // Searched ends the program or calls Results. The session text is held there until the user
  // leaves.
  explicit Arima5(BoxpickInputs in) : Form("ARIMA5"), in_(std::move(in)) {
    move(0, 0, 9525, 6480);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9525, 255);
    Label0->setCaption(" Simplex iteration");
    Text1 = &Box(*this, "Text1", 120, 480, 9000, 3255);
    Command4 = &ArimaButton(*this, "Command4", "Cancel", 120, 3840, 2000);
    Command3 = &ArimaButton(*this, "Command3", "About information criteria", 3120, 3840, 3000);
    Command2 = &ArimaButton(*this, "Command2", "Start", 7080, 3840, 2040);
    Text5 = &Box(*this, "Text5", 120, 4320, 9000, 1335);
    Command5 =
        &ArimaButton(*this, "Command5", "Simplex method: How it works, and stopping rules options", 120, 5760, 6000);
    // Shares its place with the simplex options button, so the two must not be visible together;
    // Results hides that button before it shows this box.
    Check1 = &add(Kind::CheckBox, "Check1", 120, 5760, 6000, 300);
    Check1->setCaption("Write the results to the output file OUTPUT.TXT when done");
    Check1->setValue(1);
    Check1->setVisible(false);
    Command1 = &ArimaButton(*this, "Command1", "Done", 7080, 5760, 2040);
    Command1->setVisible(false);
    Text3 = &add(Kind::TextBox, "Text3", 120, 0, 1000, 255);
    Text3->setVisible(false);
    onLoad = [this] { Load(); };
    onActivate = [this] { StyleTitleLabel(*this, *Label0); };
    Command2->onClick = [this] { Start(); };
    Command3->onClick = [this] {
      Command3->setEnabled(false);
      OpenWithBrowser(this, std::string(TrimBlanks(ui::JoinPath(S().MainFolder, "INFCRIT.PDF"))));
    };
    Command4->onClick = [this] {
      // During a search this only asks for the stop and returns; the program ends later, in
      // Searched, when the work has come back. Without a running search it can end at once.
      if (work_.Running()) {
        work_.Cancel();
        return;
      }
      EndModule();
    };
    Command5->onClick = [this] { ShowSimplexOptions(simplex_); };
    Command1->onClick = [this] { Done(); };
  }

 private:
  // The stopping rules and seed of this form's runs, which SimplexOptions edits.
  SimplexSettings simplex_;
  void Load() {
    ApplyStandardFontToForm(*this);
    ApplyListFont(*Text5);
    ApplyListFont(*Text1);
    // Emptied here because ShowProgress only appends: records of an earlier search would otherwise
    // stand before the new ones.
    if (!EmptySubModelCriteriaFile(DataFolderPath() / kSubModelCriteriaFile))
      Terminate("Cannot write TAVOLIN.DAT/" + std::string(kSubModelCriteriaFile) + ".");
    const auto x = ReadVariableFile(DataFolderPath() / kXFile);
    Text3->setText(NumToText(x ? static_cast<double>(x->values.cols()) : 0.0));
    Text1->setText("");
    Text5->setText("Maximal ARMA specification:" + kCrLf + ArmaOrderText(in_.maximal, in_.series.season, true) + kCrLf);
    Text1->setText(
        "The model below and all its sub-models will be estimated using the simplex method of Nelder and Mead. For "
        "each model the Akaike, Hannan-Quinn and Schwarz information criteria will be calculated and compared.");
    // Rewrites the flags file before Start can load the sample, as Start runs only from a button
    // of the loaded form.
    if (!ClearFlagsBeforeSample(DataFolderPath()))
      Terminate("Cannot rewrite TAVOLIN.DAT/" + std::string(kObservationFlagsFile) + ".");
    // Read once per form. The options dialog then edits the same simplex_ object, and Start copies
    // the rules from it, so changes made before Start take effect.
    simplex_.rules = ReadSimplexStoppingRules(S().WorkFolder);
    simplex_.maximize = 0;
    simplex_.randomStart = 0;
    setMousePointer(0);
    show();
    Command2->setFocus();
  }

  void Start() {
    // A second start would reset progress_ while records of the running search are still being
    // posted to it.
    if (work_.Running()) return;
    refresh();
    setMousePointer(11);
    Command2->setEnabled(false);
    Command5->setVisible(false);
    Command3->setVisible(false);
    std::string failed;
    auto sample = LoadSubModelSample(DataFolderPath(), in_.series.season, &failed);
    if (!sample) Terminate("Error encountered while reading file TAVOLIN.DAT/" + failed + ".");
    // A sample that loads but is empty is caught here, before any thread is started.
    if (sample->sampleSize == 0) Terminate("There are no observations in the estimation sample.");
    const ArmaOrders max = in_.maximal;
    // The number of sub-models sizes the arrived vector, so each model number from 0 to count - 1
    // has a slot. An empty list means that the specification is too large, not that there is
    // nothing to estimate.
    const int count = static_cast<int>(SubModelsOf(max).size());
    if (count == 0) Terminate("The maximal ARMA specification has too many sub-models.");

    // Each finished record is handed to the window's thread, which writes
    // the leading finished ones to INFCRIT.TMP in model order as they come,
    // so a cancelled search leaves the records of the models before the
    // first unfinished one.
    progress_ = {};
    progress_.max = max;
    // Sized once before the work starts; the posted records then only fill their own slots. An
    // empty slot means that the model is not finished yet.
    progress_.arrived.resize(static_cast<size_t>(count));
    progress_.text = "Estimated models, as they are finished:" + kCrLf;
    SearchOptions o;
    o.model.rules = simplex_.rules;
    o.workers = BlockPool::DefaultWorkers();
    Label0->setCaption(" Simplex iteration in progress: Wait ....");
    // The sample is moved into the work's function, which then owns it for as long as the search
    // runs. The lambda is mutable because it sets the cancel flag and the callback in its own copy
    // of the options.
    work_.Start({Command2, Command5, Command3, Command1},
                [this, sample = std::move(*sample), max, o](Work::Task& task) mutable {
                  // The flag belongs to the task, so it can be set only here and not with the
                  // other options above.
                  o.model.cancel = task.cancelFlag();
                  o.finished = [this, &task](int m, const SubModelRecord& r) {
                    // The model number and the record are copied into the posted function, since r
                    // is only a reference. As the function runs on the window's thread, progress_
                    // is read and written there alone and needs no lock.
                    task.post([this, m, r] {
                      progress_.arrived[static_cast<size_t>(m)] = r;
                      progress_.order.push_back(m);
                    });
                  };
                  return SearchSubModels(sample, max, o);
                },
                {.progress = {},
                 .beat = [this] { ShowProgress(); },
                 .finished = [this](SubModelSearch&& search) { Searched(search); }});
  }

  // Called at each beat while the search runs. It keeps two orders apart: the text lists models as
  // they finish, the file takes them by model number. If models finish as 2, 0, 1, the text shows
  // 2, 0, 1, while the file gets nothing after 2, then 0, then 1 and 2 together.
  void ShowProgress() {
    const int count = static_cast<int>(progress_.arrived.size());
    const int done = static_cast<int>(progress_.order.size());
    // Begins where the last beat stopped, so no model is listed twice. The count shown starts at
    // -1, hence the lower bound of 0.
    for (int i = std::max(progress_.shown, 0); i < done; ++i) {
      const int m = progress_.order[static_cast<size_t>(i)];
      // The slot is surely filled, because the posted function stores the record before it adds
      // the number to the order.
      const SubModelRecord& r = *progress_.arrived[static_cast<size_t>(m)];
      progress_.text += "Model " + std::to_string(m) + " (p=" + std::to_string(r.orders.p) +
                        ", P=" + std::to_string(r.orders.P) + ", q=" + std::to_string(r.orders.q) +
                        ", Q=" + std::to_string(r.orders.Q) +
                        "): RSS = " + std::string(TrimBlanks(FormatNum(r.rss, "0.0000000E+000"))) +
                        (r.converged() ? "" : " (not converged)") + kCrLf;
    }
    std::vector<SubModelRecord> lead;
    // Collects the unbroken run of finished records from the first unwritten one on and moves
    // written past them. It stops at the first empty slot, so a slow model holds back the later
    // ones.
    while (progress_.written < count && progress_.arrived[static_cast<size_t>(progress_.written)])
      lead.push_back(*progress_.arrived[static_cast<size_t>(progress_.written++)]);
    // After one failed append nothing more is written, so the file cannot get a later block with
    // an earlier one absent. The failure is only noted here and reported once, in Searched.
    if (!lead.empty() && !progress_.writeFailed)
      progress_.writeFailed = !AppendSubModelCriteria(DataFolderPath() / kSubModelCriteriaFile, lead);
    // Redraws only when the count has changed. Starting from -1, the first beat draws even with 0
    // models done, which replaces the introductory text.
    if (done != progress_.shown) {
      progress_.shown = done;
      Text5->setText("Estimating ARMA models: " + std::to_string(done) + " of " + std::to_string(count) + " done" +
                     kCrLf + "Models 0 to " + std::to_string(count - 1) + " of" + kCrLf +
                     ArmaOrderText(progress_.max, in_.series.season, false) + kCrLf);
      Text1->setText(progress_.text);
      // Puts the cursor after the last line, where the newest model is listed.
      Text1->setSelStart(static_cast<int>(progress_.text.size()));
    }
  }

  // Runs on the window's thread once the work has returned, so ending the program here leaves no
  // search running.
  void Searched(const SubModelSearch& search) {
    setMousePointer(0);
    // Cancelling is tested first, so a Cancel pressed just as the last model finishes still ends
    // the program and no results or messages appear.
    if (work_.Cancelled() || search.outcome == SearchOutcome::Cancelled) EndModule();
    if (search.outcome == SearchOutcome::ConstantSeries) Terminate("The time series is constant!.");
    if (search.outcome == SearchOutcome::NoObservations)
      Terminate("There are no observations in the estimation sample.");
    if (search.outcome != SearchOutcome::Done) Terminate("The maximal ARMA specification has too many sub-models.");
    // Only a warning, because the results below are made from the search's own records and not
    // from the file.
    if (progress_.writeFailed)
      ShowMessage("Cannot write TAVOLIN.DAT/" + std::string(kSubModelCriteriaFile) + ".", 48, "Warning");
    Results(search);
  }

  void Results(const SubModelSearch& search) {
    // Starts with the session text from the earlier forms, so what is later appended to the output
    // file is the whole account and not the search alone.
    Text1->setText(in_.series.sessionText + kCrLf + SubModelResultsText(search, in_.series.season));
    Label0->setCaption(" ARMA specification results");
    Command1->setVisible(true);
    for (Control* c : {Command2, Command4, Command5, Text5}) c->setVisible(false);
    // Stretches the box down to the lower edge of the now hidden Text5: 4320 + 1335 - 480 = 5175
    // with the constructor's numbers.
    Text1->setHeight(Text5->top() + Text5->height() - Text1->top());
    Check1->setVisible(true);
    // Written as Done writes it, the frame's close too.
    kept_.Hold([this] {
      // The check box is read when the held action runs and not when it is set up, so the user's
      // last choice counts. The same is true of the text.
      if (Check1->value() == 1) {
        const OutputAppend a = AppendSessionText(Text1->text() + kCrLf);
        SayUnappendedText(a, "The session text", "Tavolin module BOXPICK", 16);
      }
    });
    refresh();
    Command1->setFocus();
  }

  // Both controls are disabled first, so neither a second click nor a change of the box can come
  // in while the text is written. Keep has to come before EndModule, which does not come back.
  void Done() {
    Command1->setEnabled(false);
    Check1->setEnabled(false);
    kept_.Keep();
    EndModule();
  }

  // The records of the search as they came, on the window's thread.
  struct SearchProgress {
    ArmaOrders max;                                      // the maximal model searched
    std::vector<std::optional<SubModelRecord>> arrived;  // by model number
    std::vector<int> order;                              // the models in the order they finished
    // Also the number of the next model to write, since the models are numbered from 0.
    int written = 0;                                     // leading records in INFCRIT.TMP
    int shown = -1;                                      // models in the text shown
    bool writeFailed = false;
    std::string text;
  };
  using Work = LongWork<SubModelSearch>;

  // The search form's own copy of the inputs; the season and the maximal orders are read from it
  // for the search and for its texts.
  BoxpickInputs in_;
  // Reset by each Start and filled by the posted records; ShowProgress and Searched read it.
  SearchProgress progress_;
  Control *Label0, *Text1, *Text5, *Text3, *Check1, *Command1, *Command2, *Command3, *Command4, *Command5;
  KeptOnLeaving kept_{*this};
  // Last, so that it goes first: a search still going stops before its records do.
  Work work_;
};

void ShowBoxpickLagForm(const BoxfitInputs& in) {
  // The inputs are captured by value, as the reference passed in may belong to the form being
  // replaced: Oops! passes that form's own in_.
  ShowMainForm("ARIMA4", [in] { return std::make_unique<Arima4>(in); });
}

void ShowBoxpickSearch(const BoxpickInputs& in) {
  // Copied for the same reason; the caller's inputs are a temporary built in the click handler.
  ShowMainForm("ARIMA5", [in] { return std::make_unique<Arima5>(in); });
}

}  // namespace

void RegisterBoxpickForms() {
  // BOXFIT's forms up to the regressors, then this program's own ARIMA4.
  RegisterArimaSpecificationForms(ShowBoxpickLagForm);
}

// Sets up the path to the model forms: exactly one variable may be selected, since minimum and
// maximum are both 1, then the observations are chosen in SelObs, and ARIMA1 follows.
void StartBoxpick() {
  SelectionSettings& sel = Sel();
  sel.SelVarMinimum = sel.SelVarMaximum = 1;
  sel.SelVarTitle = "Select a time series for which to specify an ARIMA model";
  sel.SelVarNextForm = "SelObs";
  sel.SelObsTitle = "Selected time series for which to specify an ARIMA model";
  sel.SelObsNextForm = "ARIMA1";
}

void StartBoxpickSession() { StartRegressionSession(); }

}  // namespace tav
