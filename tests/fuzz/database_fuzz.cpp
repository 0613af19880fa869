// The database pair is read whole from any bytes: the first two bytes say
// where DB1 ends and DB2 begins. A pair that passes the check reads into
// exactly its records, writes back to the same bytes, and any variables of
// one type align into a data set that ends within the 16-bit limit.
#include <filesystem>
#include <string>

#include "data/database_files.h"
#include "data/database_retrieval.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/fuzz_target.h"

TAVOLIN_FUZZ_TARGET(database) {
  if (size < 2) return 0;
  const size_t split = (static_cast<size_t>(data[0]) << 8 | data[1]) % (size - 1);
  const uint8_t* body = data + 2;
  const size_t bodySize = size - 2;
  const std::filesystem::path p1 = tav::test::ScratchFile("TAVOLIN.DB1", body, split);
  tav::test::ScratchFile("TAVOLIN.DB2", body + split, bodySize - split);
  const tav::DatabasePair pair = tav::WorkingPair(p1.parent_path());
  const tav::DatabaseRead read = tav::ReadDatabase(pair);
  if (!read.ok) __builtin_trap();
  const std::string b1(reinterpret_cast<const char*>(body), split);
  const std::string b2(reinterpret_cast<const char*>(body + split), bodySize - split);
  if (read.db.variables.size() != split / tav::kVariableRecordBytes) __builtin_trap();
  if (read.db.observations.size() != (bodySize - split) / tav::kObservationRecordBytes) __builtin_trap();
  if (!tav::DatabaseDamage(read.db, read.trailingBytes1, read.trailingBytes2).empty()) return 0;
  if (tav::EncodeDatabaseFile1(read.db.variables) != b1) __builtin_trap();
  if (tav::EncodeDatabaseFile2(read.db.observations) != b2) __builtin_trap();
  for (int type = 0; type <= 4; ++type) {
    std::vector<tav::StoredVariable> chosen;
    for (int32_t r : tav::VariablesOfType(read.db, type)) {
      const auto& record = read.db.variables[static_cast<size_t>(r - 1)];
      chosen.push_back({record, tav::ObservationsOf(read.db, record)});
      if (chosen.size() == 3) break;
    }
    const tav::RetrievedDataSet set = tav::AlignVariables(chosen);
    if (set.values.rows() > tav::kMaxStoredObservations) __builtin_trap();
    if (static_cast<size_t>(set.values.rows()) != set.rowLabels.size()) __builtin_trap();
  }
  return 0;
}
