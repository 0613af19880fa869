#include "regression/postfit/error_density_form.h"

#include <Eigen/Core>
#include <memory>

#include "common/dialogs.h"
#include "common/form_display.h"
#include "files/handover_lines.h"
#include "files/observation_flags_file.h"
#include "forms/kept_on_leaving.h"
#include "forms/plot_subs.h"
#include "forms/plot_window.h"
#include "num/nonparametric/error_density.h"
#include "platform/ui.h"
#include "text/core/numtext.h"

namespace tav {

namespace fs = std::filesystem;

namespace {

using ui::Control;
using ui::Kind;

std::string Decimals4(double v) { return std::string(TrimBlanks(FormatNum(v, "##########0.0000"))); }

Control& Button(ui::Form& f, const char* name, const std::string& caption, double left, double top, double width) {
  Control& b = f.add(Kind::CommandButton, name, left, top, width, 375);
  b.setCaption(caption);
  return b;
}

class Density : public ui::Form {
 public:
  explicit Density(const ErrorDensityFormOptions& options) : Form(kErrorDensityForm), options_(options) {
    move(0, 0, 9480, 6540);
    setBackColor(kFormBackground);
    Label0 = &add(Kind::Label, "Label0", 0, 0, 9480, 255);
    Label0->setCaption(" Kernel estimation of the error density f(u)");
    Picture1 = &add(Kind::PictureBox, "Picture1", 120, 600, 9000, 4095);
    Picture1->setBackColor(kWhite);
    Picture1->setVisible(false);
    Label3 = &add(Kind::Label, "Label3", 2880, 2640, 3375, 495);
    Label3->setCaption("Wait a moment please!");
    Label3->setForeColor(kTextRed);
    Label1 = &add(Kind::Label, "Label1", 120, 4860, 330, 255);
    Label1->setCaption("c =");
    Text1 = &add(Kind::TextBox, "Text1", 480, 4800, 1815, 360);
    Text1->setBackColor(kWhite);
    Label4 = &add(Kind::Label, "Label4", 2520, 4800, 6600, 255);
    Label2 = &add(Kind::Label, "Label2", 2520, 5160, 6600, 495);
    Label2->setCaption(
        "You may change 'c' and/or 's' now, and re-estimate  f(u), or continue. If s is unequal to 1 then s is the "
        "standard error of the residuals.");
    Label2->setWordWrap(true);
    Command4 = &Button(*this, "Command4", " Set s = ?", 120, 5280, 2175);
    Command1 = &Button(*this, "Command1", "Re-estimate f(u)", 120, 5760, 2175);
    Command1->setEnabled(false);
    Command5 = &Button(*this, "Command5", "Save picture", 2520, 5760, 2175);
    Command3 = &Button(*this, "Command3", options_.backCaption, 4920, 5760, 2055);
    onLoad = [this] {
      ApplyStandardFontToForm(*this);
      ApplyListFont(*Text1);
    };
    onActivate = [this] {
      if (!FirstActivation()) return;
      StyleTitleLabel(*this, *Label0);
      if (options_.startsFromDefaults && !WriteDensitySettings(DataFolderPath(), {}))
        return Back("Cannot write TAVOLIN.DAT/" + std::string(kDensitySettingsFile));
      Estimate();
    };
    Text1->onChange = [this] { Command1->setEnabled(true); };
    Command4->onClick = [this] { ToggleScale(); };
    Command1->onClick = [this] { Reestimate(); };
    Command5->onClick = [this] {
      if (options_.notePicture)
        SaveShownPicture(*this, *Label0, *Command5, *Picture1, "KDE", 5, " Picture saved as ", options_.notePicture);
      else
        SaveShownPicture(*this, *Label0, *Command5, *Picture1, "KDE", 5, " Picture saved as ");
    };
    Command3->onClick = [this] {
      FinishPlot(*Command3, [this] {
        if (!options_.startsFromDefaults) {
          std::error_code ec;
          fs::remove(DataFolderPath() / kDensitySettingsFile, ec);
        }
        kept_.Release();
        options_.showMenu();
      });
    };
    if (options_.keepOnLeaving) kept_.Hold(options_.keepOnLeaving);
  }

 private:
  void Message(const std::string& message) { ShowMessage(message, 48, "Tavolin module " + options_.programName); }

  void Back(const std::string& message) {
    kept_.Release();
    Message(message);
    options_.showMenu();
  }

  void ShowScale() {
    Label4->setCaption(unitScale_ ? "s = 1" : "s = " + Decimals4(se_));
    Command4->setCaption(unitScale_ ? "Set s=" + Decimals4(se_) : "Set s=1");
  }

  void Estimate() {
    // The estimate takes a moment on a long sample: say so where the plot will be.
    Picture1->setVisible(false);
    Label3->setVisible(true);
    Label3->refresh();
    settings_ = ReadDensitySettings(DataFolderPath());
    unitScale_ = settings_.unitScale;
    Text1->setText(std::string(TrimBlanks(NumToText(settings_.c))));
    Command1->setEnabled(false);
    const auto r = ReadSampleResiduals(DataFolderPath());
    if (!r) return Back("The residuals cannot be read from TAVOLIN.DAT/" + r.failure().path.filename().string() + ".");
    const Eigen::VectorXd e =
        Eigen::Map<const Eigen::VectorXd>(r->values.data(), static_cast<Eigen::Index>(r->values.size()));
    const ErrorDensityEstimate d = EstimateErrorDensity(e, {settings_.c, settings_.unitScale, 101});
    if (!d.ok()) return Back(d.failure);
    se_ = d.se;
    ShowScale();
    const std::string title = "Kernel density estimate of u = " + r->name;
    const std::string line2 =
        "with standard normal kernel and window width h = c.s.n^(-.2), where c =" + NumToText(settings_.c) +
        " and s = " + (unitScale_ ? "1," : std::string(TrimBlanks(FormatNum(d.se, "########0.0000"))) + ",");
    const std::string line3 = std::string(unitScale_ ? "" : "where s is the standard error of u, ") +
                              "compared with the corresponding normal density (dotted curve)";
    Label3->setVisible(false);
    Picture1->setVisible(true);
    refresh();
    const PlotMessage m =
        DrawFunctionPlot(*Picture1, title, line2, line3, d.kernel, d.normal, d.lo, d.hi, d.fmax, 0, true);
    if (!m.empty()) return Back(m);
  }

  void ToggleScale() {
    unitScale_ = !unitScale_;
    ShowScale();
    Command1->setEnabled(true);
  }

  void Reestimate() {
    const NumberReading c = ReadNumber(Text1->text());
    if (!c.valid || !(c.value > 0)) {
      Message("The window constant c must be a number above 0.");
      Text1->setText(std::string(TrimBlanks(NumToText(settings_.c))));
      Text1->setFocus();
      return;
    }
    if (c.value == settings_.c && unitScale_ == settings_.unitScale) {
      Command1->setEnabled(false);
      return;
    }
    if (!WriteDensitySettings(DataFolderPath(), {c.value, unitScale_})) {
      Message("Cannot write TAVOLIN.DAT/" + std::string(kDensitySettingsFile));
      return;
    }
    if (options_.startsFromDefaults) {
      Estimate();
    } else {
      kept_.Release();
      ShowMainForm(kErrorDensityForm, [o = options_] { return std::make_unique<Density>(o); });
    }
  }

  ErrorDensityFormOptions options_;
  DensitySettings settings_;
  bool unitScale_ = false;
  double se_ = 0;
  Control *Label0, *Picture1, *Label3, *Label1, *Text1, *Label4, *Label2, *Command4, *Command1, *Command5, *Command3;
  KeptOnLeaving kept_{*this};
};

}  // namespace

void RegisterErrorDensityForm(const ErrorDensityFormOptions& options) {
  ui::RegisterForm(kErrorDensityForm, [options] { return MakeErrorDensityForm(options); });
}

std::unique_ptr<ui::Form> MakeErrorDensityForm(const ErrorDensityFormOptions& options) {
  return std::make_unique<Density>(options);
}

}  // namespace tav
