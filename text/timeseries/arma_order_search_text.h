#pragma once
// The texts of the search over ARMA sub-models: the model text of given
// orders with consecutive lags, the records of the criteria file
// (INFCRIT.TMP) and the results blocks with the model each criterion
// prefers.
#include <optional>
#include <string>
#include <vector>

#include "num/timeseries/arma_order_search.h"

namespace tav {

// "[1 - a(1,1)L - a(1,2)L^2][1 - c(1,1)L^12]u(t) = [1 - a(2,1)L]e(t)"; a line
// break (CR LF) follows "u(t) = " when the text before it is longer than 40
// characters. The long form ends with "e(t), ", CR LF and the line naming
// e(t) and L.
std::string ArmaOrderText(const ArmaOrders& orders, int season, bool longForm);

// The four lines of one model's record: "p,P,q,Q", then the Akaike,
// Hannan-Quinn and Schwarz values, each reading back to the same double.
std::vector<std::string> SubModelRecordLines(const SubModelRecord& record);

// The records of a criteria file, in file order; nullopt when a line is not
// in its layout.
std::optional<std::vector<SubModelRecord>> ParseSubModelRecords(const std::vector<std::string>& lines);

// The results after the session text: for each model an empty line, "Model
// i:", its model text, "Information criteria:" and the three values aligned
// on the right (and a line saying so where the estimate did not converge),
// then an empty line and the model each criterion prefers (marked where its
// estimate did not converge). Lines end with CR LF.
std::string SubModelResultsText(const SubModelSearch& search, int season);

}  // namespace tav
