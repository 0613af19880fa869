#pragma once
// The current selection of a running program: the chosen variables with
// their names and values, the dependent (Y) and explanatory (X) variables
// among them, their lag lists and the constant terms of the model.
//
// Each store is one routine with a mode argument: kReset (-1) clears the
// store's "dimensioned" flag (the contents stay), kSet (1) stores, any other
// value gets. The first set after a reset fixes the sizes from that call and
// discards the old contents; later sets write into that storage. Positions,
// observations and variables count from 1.
//
// An index outside a store's storage, or a get from a store that was never
// filled, throws SelectionStoreError and changes nothing. Shared forms run
// their handlers under GuardSelection, which turns the error into a message
// instead of ending the program without a word.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/read_failure.h"
#include "files/lag_list_file.h"

namespace tav {

inline constexpr int kReset = -1;
inline constexpr int kGet = 0;
inline constexpr int kSet = 1;

class SelectionStoreError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

// Values kept beside the stores.
struct SelectionValues {
  // While positive: the single dependent variable (a position among the
  // selected variables); IndexStore then reports exactly this one.
  int CurrentY = 0;
  // Published by the first set of a lag store after a reset.
  int LargestYLag = 0;
  int LongestYLagList = 0;
  int LargestXLag = 0;
  int LongestXLagList = 0;
};
SelectionValues& SV();

// --- Stores -----------------------------------------------------------------

// Positions (1..k) of the chosen data-set variables in marking order.
void ChosenIndexStore(int mode, std::vector<int>& positions, int& count);
void SelectedNameStore(int mode, int& count, int j, std::string& name);
void SelectedDataStore(int mode, int& count, int& n, int t, int j, double& value);
// Positions among the selected variables of the dependent variables.
void IndexStore(int mode, int& count, int i, int& position);
// Positions among the selected variables of the explanatory variables; a
// store of size 0 ignores sets and answers position 0, count 0.
void SecondIndexStore(int mode, int& count, int i, int& position);
void YLagStore(int mode, LagLists& lists);
void XLagStore(int mode, LagLists& lists);
// Names and values of constant terms 0..count ("1", "t", "Seasonal dummy 1").
void ConstantTermNameStore(int mode, int& count, int j, std::string& name);
void ConstantTermStore(int mode, int& count, int& n, int t, int j, double& value);

// --- Accessors ----------------------------------------------------------------

int SelectedVariableCount();
std::string SelectedVariableName(int j);
int SelectedObservationCount();
double SelectedDataValue(int t, int j);
// The n values of selected variable j, observation 1 first (the store's own
// column: valid until the selection is loaded again).
std::span<const double> SelectedDataColumn(int j);
int IndexCount();
int IndexPosition(int i);  // position of dependent variable i among the selected ones
std::string IndexedVariableName(int i);
double YDataValue(int t, int i);
int SecondIndexCount();
int ConstantTermCount();
std::string ConstantTermName(int j);
double ConstantTermValue(int t, int j);
// Model terms from variables: the X variables for cross-section data; for
// time series every stored lag of a Y or an X variable (lag 0 included).
int VariableTermCount();
int RegressorCount();

// Fills the chosen-index, name and data stores with the data-set variables
// at the given positions (1-based, in selection order) and reads the header
// into the session. The number of observations loaded; the failure
// (Kind::FilePair) when a file cannot be read or a position lies outside the
// data set.
ReadResult<int> LoadSelection(const std::filesystem::path& valuesPath, const std::filesystem::path& namesPath,
                              const std::vector<int>& positions);

// Runs f; a SelectionStoreError it throws is reported with the suite's
// message box (title "Error in module " + the program's name) and false
// comes back. Use around form handlers that read the stores.
bool GuardSelection(const std::function<void()>& f);

}  // namespace tav
