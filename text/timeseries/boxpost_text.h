#pragma once
// The texts of the re-estimation of a regression with ARMA errors: the lag
// form's general model and chosen model, the estimation form's plan and
// advice, how the runs ended, and the lines of the results that the session
// text receives.
#include <Eigen/Core>
#include <string>
#include <string_view>
#include <vector>

#include "num/timeseries/arima_cls.h"
#include "num/timeseries/arma_filter.h"
#include "text/timeseries/arima_text.h"

namespace tav {

// The lag form's framed text: the general error model; the seasonal
// polynomials only for data with seasons (data type above 1).
std::string GeneralArmaErrorText(int dataType, int season);

// The chosen model on one line: "[1 - a(1,1)L - a(1,3)L^3]u(t) = e(t), with
// e(t) white noise, and L the lag operator."
std::string ArmaLagPolynomialText(const ArmaLagLists& lags, int season);

// The estimation form's first text: the order in which the ARMA parameters
// come in, or that all are estimated at once when there is one. subject
// names what is made one at a time (BOXFIT makes only the start values so).
std::string ArmaErrorPlanText(const ArmaLagLists& lags, std::string_view subject = "The ARMA parameters");

// What follows every run's result in the form; objective names the value
// whose improvement ends the automatic restarts.
std::string ArmaErrorAdviceText(const std::string& restartCaption,
                                std::string_view objective = "the objective function");

struct ArmaErrorResultsInputs {
  ArimaResultsTable table;
  std::string route;  // the new keyword, with "-ARMA"
  double rss = 0, tss = 0;
  int n = 0, K = 0;
  int dataType = 1;
  bool criteria = false;  // the information criteria (a linear model at the advanced levels)
  IterationEnding ending = IterationEnding::Converged;
  const Eigen::MatrixXd* V = nullptr;  // with W: the variance matrices, when asked for
  const Eigen::MatrixXd* W = nullptr;
};

// The lines of the results, from the method to the closing block.
std::vector<std::string> ArmaErrorResultsLines(const ArmaErrorResultsInputs& in);

}  // namespace tav
