// Builds the starter database that ships in the main folder from the data
// sets kept as text in starter/: TLDBBAK.DB1 and TLDBBAK.DB2 always, and
// TAVOLIN.DB1 and TAVOLIN.DB2 when the folder has no working database yet
// (a user's own database is never overwritten by a build).
//
//   make_starter_database OUTPUT_FOLDER SET.txt ...
//
// A set file: "#" lines name the source; then the lines Type, First (year
// and period), Periods, Missing, Comment, Variables k, the k names, Values,
// and one row of k numbers an observation.
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "data/database_files.h"
#include "data/database_information.h"

namespace {

namespace fs = std::filesystem;

struct StarterSet {
  std::string source;
  std::string comment;
  tav::DataSetHeader header;
  std::vector<std::string> names;
  std::vector<std::vector<double>> columns;
};

[[noreturn]] void Fail(const std::string& file, const std::string& why) {
  std::cerr << "make_starter_database: " << file << ": " << why << "\n";
  std::exit(1);
}

double Number(const std::string& file, const std::string& text) {
  double v = 0;
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size()) Fail(file, "\"" + text + "\" is no number");
  return v;
}

std::string After(const std::string& line, const std::string& key) {
  return line.rfind(key + " ", 0) == 0 ? line.substr(key.size() + 1) : std::string();
}

StarterSet ReadSet(const std::string& file) {
  std::ifstream in(file);
  if (!in) Fail(file, "cannot be read");
  StarterSet set;
  std::string line;
  auto next = [&](const std::string& key) {
    if (!std::getline(in, line)) Fail(file, "ends before " + key);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string rest = After(line, key);
    if (rest.empty() && line != key) Fail(file, "expected " + key + ", found \"" + line + "\"");
    return rest;
  };
  while (in.peek() == '#') {
    std::getline(in, line);
    set.source += (set.source.empty() ? "" : " ") + line.substr(line.find_first_not_of("# "));
  }
  tav::DataSetHeader& h = set.header;
  h.dataType = static_cast<int16_t>(Number(file, next("Type")));
  std::istringstream first(next("First"));
  std::string year, period;
  first >> year >> period;
  h.firstYear = static_cast<int16_t>(Number(file, year));
  h.firstPeriod = static_cast<int16_t>(Number(file, period));
  h.periodsPerYear = static_cast<int16_t>(Number(file, next("Periods")));
  h.missingCode = Number(file, next("Missing"));
  set.comment = next("Comment");
  const int k = static_cast<int>(Number(file, next("Variables")));
  for (int j = 0; j < k; ++j) {
    if (!std::getline(in, line)) Fail(file, "ends among the names");
    set.names.push_back(line);
  }
  next("Values");
  set.columns.assign(static_cast<std::size_t>(k), {});
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::string field;
    int j = 0;
    while (row >> field) {
      if (j == k) Fail(file, "a row holds more than " + std::to_string(k) + " values");
      set.columns[static_cast<std::size_t>(j++)].push_back(Number(file, field));
    }
    if (j != 0 && j != k) Fail(file, "a row holds fewer than " + std::to_string(k) + " values");
  }
  h.k = static_cast<int16_t>(k);
  h.n = static_cast<int16_t>(set.columns.empty() ? 0 : set.columns[0].size());
  if (h.n == 0) Fail(file, "holds no observations");
  return set;
}

bool WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: make_starter_database OUTPUT_FOLDER SET.txt ...\n";
    return 2;
  }
  const fs::path folder = argv[1];
  std::vector<std::string> files(argv + 2, argv + argc);
  std::sort(files.begin(), files.end());
  tav::Database db;
  for (const auto& file : files) {
    const StarterSet set = ReadSet(file);
    const auto labels = tav::StoredObservationLabels(set.header);
    for (std::size_t j = 0; j < set.names.size(); ++j) {
      const std::string info = tav::StoredInformation(tav::VariableInformation(set.header, set.columns[j], labels),
                                                      set.comment + "\r\nSource: " + set.source);
      tav::StoredVariable v = tav::MakeStoredVariable(set.header, set.names[j], info, set.columns[j]);
      tav::AddVariable(db, std::move(v.record), v.observations);
    }
  }
  const std::string damage = tav::DatabaseDamage(db);
  if (!damage.empty()) {
    std::cerr << "make_starter_database: the starter database is unsound: " << damage << "\n";
    return 1;
  }
  const std::string b1 = tav::EncodeDatabaseFile1(db.variables), b2 = tav::EncodeDatabaseFile2(db.observations);
  if (!WriteFile(folder / tav::kBackupFile1, b1) || !WriteFile(folder / tav::kBackupFile2, b2)) {
    std::cerr << "make_starter_database: cannot write the back-up pair in " << folder << "\n";
    return 1;
  }
  std::error_code ec;
  if (!fs::exists(folder / tav::kDatabaseFile1, ec) && !fs::exists(folder / tav::kDatabaseFile2, ec)) {
    if (!WriteFile(folder / tav::kDatabaseFile1, b1) || !WriteFile(folder / tav::kDatabaseFile2, b2)) {
      std::cerr << "make_starter_database: cannot write the database in " << folder << "\n";
      return 1;
    }
  }
  return 0;
}
