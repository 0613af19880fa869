/*
 * Keeps the current selection in file-level stores whose sizes are fixed by the first set after a
 * reset and whose indexed reads and writes are checked against those sizes. LoadSelection fills
 * the chosen positions, names and values from the data-set files; the other stores are filled
 * through their mode routines. The accessors read through those routines or straight from the
 * store objects. A failed check throws SelectionStoreError, which LoadSelection turns into a
 * ReadFailure and GuardSelection into a message box.
 */
#include "common/selection_stores.h"

#include <Eigen/Dense>

#include <algorithm>

#include "common/dataset_files.h"
#include "common/dialogs.h"
#include "common/session.h"

namespace tav {

SelectionValues& SV() {
  static SelectionValues v;
  return v;
}

namespace {

[[noreturn]] void OutOfRange(const char* store, const char* what, int index, int low, int high) {
  throw SelectionStoreError(std::string(store) + ": " + what + " " + std::to_string(index) + " lies outside " +
                            std::to_string(low) + ".." + std::to_string(high));
}

[[noreturn]] void NeverFilled(const char* store) {
  throw SelectionStoreError(std::string(store) + " was read before it was filled");
}

void Check(const char* store, const char* what, int index, int low, int high) {
  if (index < low || index > high) OutOfRange(store, what, index, low, high);
}

// A store of values at indexes low..size; `dimensioned` is the flag a reset
// clears, `filled` tells whether storage was ever made.
template <class T>
struct Store1 {
  explicit Store1(const char* n, int lowest = 1) : name(n), low(lowest) {}
  const char* name;
  int low;
  bool dimensioned = false;
  bool filled = false;
  int size = 0;
  std::vector<T> v;  // v[i - low]

  // The filled flag stays, so a get between a reset and the next set still finds the old values
  // and does not throw.
  void reset() { dimensioned = false; }
  void dimension(int n) {
    size = std::max(0, n);
    // The length depends on the lowest index: n = 3 gives three elements from index 1 but four
    // from index 0, and n = 0 still leaves index 0 usable when low is 0.
    v.assign(static_cast<size_t>(size - low + 1 > 0 ? size - low + 1 : 0), T{});
    dimensioned = filled = true;
  }
  T& at(int i) {
    if (!filled) NeverFilled(name);
    Check(name, "index", i, low, size);
    return v[static_cast<size_t>(i - low)];
  }
};

// Values at (t, j), t = 1..n, j = lowJ..count.
struct Store2 {
  explicit Store2(const char* n, int lowest = 1) : name(n), lowJ(lowest) {}
  const char* name;
  int lowJ;
  bool dimensioned = false;
  bool filled = false;
  int count = 0;
  int n = 0;
  std::vector<double> v;

  void reset() { dimensioned = false; }
  void dimension(int c, int rows) {
    count = std::max(0, c);
    n = std::max(0, rows);
    // Both sizes were raised to at least 0 above, since a negative one would turn into a huge
    // size_t here.
    v.assign(static_cast<size_t>(n) * static_cast<size_t>(count - lowJ + 1), 0.0);
    dimensioned = filled = true;
  }
  double& at(int t, int j) {
    if (!filled) NeverFilled(name);
    Check(name, "observation", t, 1, n);
    Check(name, "variable", j, lowJ, count);
    // Values lie variable by variable: with n = 10 and lowJ = 1, observation 3 of variable 2 is
    // element 1 * 10 + 2 = 12. The pointer from column() depends on this order.
    return v[static_cast<size_t>(j - lowJ) * static_cast<size_t>(n) + static_cast<size_t>(t - 1)];
  }
  // Observations 1..n of variable j, side by side.
  double* column(int j) {
    if (!filled) NeverFilled(name);
    Check(name, "variable", j, lowJ, count);
    // The pointer holds only until the next dimension(), which may move the storage.
    return v.data() + static_cast<size_t>(j - lowJ) * static_cast<size_t>(n);
  }
};

// The first set after a reset measures the lists, publishes the largest lag and longest list
// through the two references, and keeps the number of lists and the longest length as limits for
// later sets.
struct LagStore {
  LagStore(const char* n, int& largestLag, int& longestList) : name(n), largest(largestLag), longest(longestList) {}
  const char* name;
  int& largest;
  int& longest;
  bool dimensioned = false;
  bool filled = false;
  int dimM = 0;
  int dimLongest = 0;
  LagLists stored;

  void op(int mode, LagLists& lists) {
    if (mode == kReset) {
      dimensioned = false;
      return;
    }
    if (mode == kSet) {
      // A count without a list of its own is refused before lags[i] is read for it.
      if (lists.lags.size() < lists.counts.size())
        OutOfRange(name, "lag list", static_cast<int>(lists.lags.size()) + 1, 1, static_cast<int>(lists.lags.size()));
      if (!dimensioned) {
        int big = 0, longestList = 0;
        // Counts {2, 1} with lags {1, 4} and {2} give a longest list of 2 and a largest lag of 4.
        for (int i = 0; i < lists.m(); ++i) {
          longestList = std::max(longestList, lists.counts[i]);
          // The second bound on j keeps this pass inside a list shorter than its count; such a
          // list is refused further down.
          for (int j = 0; j < lists.counts[i] && j < static_cast<int>(lists.lags[i].size()); ++j)
            big = std::max(big, lists.lags[i][j]);
        }
        dimM = lists.m();
        dimLongest = longestList;
        largest = big;
        longest = longestList;
        stored = {};
        dimensioned = filled = true;
      }
      // Later sets may hold fewer or shorter lists than the first one, but not more or longer
      // ones.
      if (lists.m() > dimM) OutOfRange(name, "variable", lists.m(), 1, dimM);
      for (int i = 0; i < lists.m(); ++i) {
        Check(name, "lag count", lists.counts[i], 0, dimLongest);
        if (static_cast<int>(lists.lags[i].size()) < lists.counts[i])
          OutOfRange(name, "lag position", static_cast<int>(lists.lags[i].size()) + 1, 1,
                     static_cast<int>(lists.lags[i].size()));
      }
      stored.counts = lists.counts;
      stored.lags.assign(lists.counts.size(), {});
      for (int i = 0; i < lists.m(); ++i)
        stored.lags[i].assign(lists.lags[i].begin(), lists.lags[i].begin() + lists.counts[i]);
      return;
    }
    if (!filled) NeverFilled(name);
    lists = stored;
  }
};

Store1<int> gChosen("ChosenIndexStore");
Store1<std::string> gNames("SelectedNameStore");
Store2 gData("SelectedDataStore");
Store1<int> gIndex("IndexStore");
// Starting at index 0 lets SecondIndexCount read entry 0 merely to learn the count.
Store1<int> gSecond("SecondIndexStore", 0);
Store1<std::string> gTermNames("ConstantTermNameStore", 0);
Store2 gTerms("ConstantTermStore", 0);
// SV() creates its values at first use, so these references are valid even though they are bound
// while file-level objects are being initialised.
LagStore gYLags("YLagStore", SV().LargestYLag, SV().LongestYLagList);
LagStore gXLags("XLagStore", SV().LargestXLag, SV().LongestXLagList);

}  // namespace

void ChosenIndexStore(int mode, std::vector<int>& positions, int& count) {
  if (mode == kReset) return gChosen.reset();
  if (mode == kSet) {
    if (!gChosen.dimensioned) gChosen.dimension(count);
    if (count > static_cast<int>(positions.size()))
      OutOfRange(gChosen.name, "entry", static_cast<int>(positions.size()) + 1, 1, static_cast<int>(positions.size()));
    // A second set without a reset overwrites only the front: after 5 positions, setting 3 leaves
    // entries 4 and 5 as they were, and a get still reports 5.
    for (int i = 1; i <= count; ++i) gChosen.at(i) = positions[static_cast<size_t>(i - 1)];
    return;
  }
  // The copy below bypasses at(), so the test for a filled store has to be made here.
  if (!gChosen.filled) NeverFilled(gChosen.name);
  count = gChosen.size;
  positions.assign(gChosen.v.begin(), gChosen.v.end());
}

void SelectedNameStore(int mode, int& count, int j, std::string& name) {
  if (mode == kReset) return gNames.reset();
  if (mode == kSet) {
    if (!gNames.dimensioned) gNames.dimension(count);
    gNames.at(j) = name;
    return;
  }
  // The checked read comes first: if it throws, the caller's name and count are unchanged.
  name = gNames.at(j);
  count = gNames.size;
}

void SelectedDataStore(int mode, int& count, int& n, int t, int j, double& value) {
  if (mode == kReset) return gData.reset();
  if (mode == kSet) {
    if (!gData.dimensioned) gData.dimension(count, n);
    gData.at(t, j) = value;
    return;
  }
  value = gData.at(t, j);
  count = gData.count;
  n = gData.n;
}

void IndexStore(int mode, int& count, int i, int& position) {
  const int currentY = SV().CurrentY;
  if (mode == kReset) return gIndex.reset();
  if (mode == kSet) {
    // While CurrentY is positive the store has one entry, which takes CurrentY; the caller's i and
    // position are then ignored.
    if (!gIndex.dimensioned) gIndex.dimension(currentY > 0 ? 1 : count);
    if (currentY > 0) {
      gIndex.at(1) = currentY;
    } else {
      gIndex.at(i) = position;
    }
    return;
  }
  // This answer comes before the store is consulted, so it holds for any i and even when the store
  // was never filled.
  if (currentY > 0) {
    position = currentY;
    count = 1;
    return;
  }
  position = gIndex.at(i);
  count = gIndex.size;
}

void SecondIndexStore(int mode, int& count, int i, int& position) {
  if (mode == kReset) return gSecond.reset();
  if (mode == kSet) {
    if (!gSecond.dimensioned) gSecond.dimension(count);
    if (gSecond.size < 1) return;
    gSecond.at(i) = position;
    return;
  }
  // The size starts at 0, so a store that was never filled also ends here and answers zeros
  // instead of throwing.
  if (gSecond.size < 1) {
    position = 0;
    count = 0;
    return;
  }
  position = gSecond.at(i);
  count = gSecond.size;
}

void YLagStore(int mode, LagLists& lists) { gYLags.op(mode, lists); }
void XLagStore(int mode, LagLists& lists) { gXLags.op(mode, lists); }

void ConstantTermNameStore(int mode, int& count, int j, std::string& name) {
  if (mode == kReset) {
    gTermNames.reset();
    // Clearing the size makes a get right after a reset answer an empty name, whereas
    // SelectedNameStore would go on giving the old one.
    gTermNames.size = 0;
    return;
  }
  if (mode == kSet) {
    if (!gTermNames.dimensioned) gTermNames.dimension(count);
    gTermNames.at(j) = name;
    return;
  }
  count = gTermNames.size;
  name = gTermNames.size == 0 ? std::string() : gTermNames.at(j);
}

void ConstantTermStore(int mode, int& count, int& n, int t, int j, double& value) {
  if (mode == kReset) {
    gTerms.reset();
    // ConstantTermCount reads this field directly, so a reset alone leaves the model with no
    // constant terms.
    gTerms.count = 0;
    return;
  }
  if (mode == kSet) {
    if (!gTerms.dimensioned) gTerms.dimension(count, n);
    gTerms.at(t, j) = value;
    return;
  }
  count = gTerms.count;
  n = gTerms.n;
  value = gTerms.count == 0 ? 0.0 : gTerms.at(t, j);
}

// --- Accessors ------------------------------------------------------------------

int SelectedVariableCount() {
  if (!gNames.filled) NeverFilled(gNames.name);
  return gNames.size;
}

std::string SelectedVariableName(int j) {
  int count = 0;
  std::string name;
  SelectedNameStore(kGet, count, j, name);
  return name;
}

int SelectedObservationCount() {
  if (!gData.filled) NeverFilled(gData.name);
  return gData.n;
}

double SelectedDataValue(int t, int j) {
  int count = 0, n = 0;
  double value = 0;
  SelectedDataStore(kGet, count, n, t, j, value);
  return value;
}

std::span<const double> SelectedDataColumn(int j) {
  const double* values = gData.column(j);
  return {values, static_cast<size_t>(gData.n)};
}

int IndexCount() {
  // Must agree with IndexStore, which also reports one dependent variable while CurrentY is
  // positive.
  if (SV().CurrentY > 0) return 1;
  if (!gIndex.filled) NeverFilled(gIndex.name);
  return gIndex.size;
}

int IndexPosition(int i) {
  int count = 0, position = 0;
  IndexStore(kGet, count, i, position);
  return position;
}

std::string IndexedVariableName(int i) { return SelectedVariableName(IndexPosition(i)); }

// i numbers the dependent variables, not the selected ones: if dependent variable 1 has position
// 3, the value comes from data column 3.
double YDataValue(int t, int i) { return SelectedDataValue(t, IndexPosition(i)); }

int SecondIndexCount() {
  int count = 0, position = 0;
  SecondIndexStore(kGet, count, 0, position);
  return count;
}

int ConstantTermCount() { return gTerms.count; }

std::string ConstantTermName(int j) {
  // The count comes from the store of values, so names set without values are not reported.
  if (ConstantTermCount() <= 0) return {};
  int count = 0;
  std::string name;
  ConstantTermNameStore(kGet, count, j, name);
  return name;
}

double ConstantTermValue(int t, int j) {
  int count = 0, n = 0;
  double value = 0;
  ConstantTermStore(kGet, count, n, t, j, value);
  return value;
}

int VariableTermCount() {
  const int nX = SecondIndexCount();
  // Above 0 the lag counts are added up instead: Y counts {2} and X counts {1, 3} give 2 + 1 + 3 =
  // 6 terms.
  if (S().DataType <= 0) return nX;
  int terms = 0;
  LagLists y, x;
  YLagStore(kGet, y);
  XLagStore(kGet, x);
  for (int c : y.counts) terms += c;
  for (int c : x.counts) terms += c;
  return terms;
}

int RegressorCount() { return VariableTermCount() + ConstantTermCount(); }

ReadResult<int> LoadSelection(const std::filesystem::path& valuesPath, const std::filesystem::path& namesPath,
                              const std::vector<int>& positions) {
  // Whichever file failed, the result names both and keeps only the cause.
  auto failed = [&](const ReadFailure& f) { return ReadFailure::OfFiles(valuesPath, namesPath, f.cause); };
  try {
    std::vector<int> chosen = positions;
    int count = static_cast<int>(chosen.size());
    ChosenIndexStore(kReset, chosen, count);
    ChosenIndexStore(kSet, chosen, count);

    // Read only to prove that the names file can be read.
    if (const auto comment = ReadComment(namesPath); !comment) return failed(comment.failure());

    const auto header = ReadDataSetHeader(valuesPath);
    if (!header) return failed(header.failure());
    const DataSetHeader& h = *header;
    // The session takes the header before the positions are checked, and a later failure does not
    // put the earlier header back.
    KeepAsSessionHeader(h);
    const int k = h.k;
    // Positions are checked before they serve as indexes into the names and the matrix columns,
    // both of which start at 0.
    for (int p : chosen)
      if (p < 1 || p > k)
        return ReadFailure::OfFiles(valuesPath, namesPath, "a chosen variable is not in the data set");

    auto names = ReadVariableNames(namesPath, k);
    if (!names) return failed(names.failure());
    std::string dummy;
    SelectedNameStore(kReset, count, 0, dummy);
    for (int j = 1; j <= count; ++j)
      SelectedNameStore(kSet, count, j, (*names)[static_cast<size_t>(chosen[j - 1] - 1)]);

    const auto values = ReadDataMatrix(valuesPath);
    if (!values) return failed(values.failure());
    const Eigen::MatrixXd& x = *values;
    int n = static_cast<int>(x.rows());
    // The positions were checked against the header only, so the matrix must have the same k
    // columns for x.col below to stay inside it.
    if (n != h.n || x.cols() != k) return ReadFailure::OfFiles(valuesPath, namesPath);
    double v = 0;
    SelectedDataStore(kReset, count, n, 0, 0, v);
    gData.dimension(count, n);  // an empty selection still answers its sizes
    for (int j = 1; j <= count && n > 0; ++j) {
      // Eigen stores a MatrixXd by columns by default, so the n values are adjacent and can be
      // copied in one run.
      const double* from = x.col(chosen[static_cast<size_t>(j - 1)] - 1).data();
      std::copy(from, from + n, gData.column(j));
    }
    return n;
  } catch (const SelectionStoreError&) {
    // The store's own text is dropped here; the caller learns only the two files.
    return ReadFailure::OfFiles(valuesPath, namesPath);
  }
}

bool GuardSelection(const std::function<void()>& f) {
  try {
    f();
    return true;
  } catch (const SelectionStoreError& e) {
    // Other exceptions pass through. This only shows the message, so the caller has to act on the
    // false that follows.
    ShowMessage(std::string("The selection of variables could not be read: ") + e.what() + "\r\nModule " +
                    ProgramName() + " will be terminated.",
                0, "Error in module " + ProgramName());
    return false;
  }
}

}  // namespace tav
