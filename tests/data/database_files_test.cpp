// The database record files: the byte layout, the round trip, the judgement
// of a whole pair, where new records go, and the pair written together.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "common/dataset_commit.h"
#include "data/database_files.h"
#include "tests/data/data_fixture.h"
#include "tests/support/coarse_clock_mount.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;

DatabaseVariableRecord Variable(int16_t type, const std::string& name, int32_t first, int32_t last) {
  DatabaseVariableRecord r;
  r.dataType = type;
  r.name = name;
  r.information = "Line 1\r\nLine 2";
  r.firstRecord = first;
  r.lastRecord = last;
  r.firstYear = 1990;
  r.firstPeriod = type >= 2 ? 1 : 0;
  r.periodsPerYear = type == 2 ? 4 : type == 3 ? 12 : 1;
  r.missingCode = 0;
  return r;
}

// Two annual variables of three observations each: 1990-1992 and 2000-2002.
Database TwoAnnual() {
  Database db;
  db.variables = {Variable(1, "GDP", 1, 3), Variable(1, "Rate", 4, 6)};
  db.observations = {{"1990", 1}, {"1991", 2}, {"1992", 3}, {"2000", 4}, {"2001", 5}, {"2002", 6}};
  return db;
}

TEST(DatabaseRecords, VariableRecordHasItsFieldsAtTheirOffsets) {
  DatabaseVariableRecord r = Variable(2, "Caf\xC3\xA9", 0x01020304, -2);
  r.firstYear = 1959;
  r.firstPeriod = 3;
  r.periodsPerYear = 4;
  r.missingCode = -99999.99;
  const std::string b = EncodeVariableRecord(r);
  ASSERT_EQ(b.size(), 624u);
  EXPECT_EQ(b.substr(0, 2), std::string("\x02\x00", 2));
  EXPECT_EQ(b.substr(2, 5), "Caf\xE9 ") << "Windows-1252 on disk, blank padded";
  EXPECT_EQ(b.substr(101, 1), " ");
  EXPECT_EQ(b.substr(102, 14), "Line 1\r\nLine 2");
  EXPECT_EQ(b[601], ' ');
  EXPECT_EQ(b.substr(602, 4), std::string("\x04\x03\x02\x01", 4));
  EXPECT_EQ(b.substr(606, 4), std::string("\xFE\xFF\xFF\xFF", 4));
  EXPECT_EQ(b.substr(610, 2), std::string("\xA7\x07", 2));
  EXPECT_EQ(b.substr(612, 2), std::string("\x03\x00", 2));
  EXPECT_EQ(b.substr(614, 2), std::string("\x04\x00", 2));
  double code = 0;
  std::memcpy(&code, b.data() + 616, 8);
  EXPECT_EQ(code, -99999.99);
  EXPECT_EQ(DecodeVariableRecord(b), r);
}

TEST(DatabaseRecords, TextsAreCutAtTheirWidth) {
  DatabaseVariableRecord r = Variable(0, std::string(130, 'n'), 1, 1);
  r.information = std::string(600, 'i');
  const DatabaseVariableRecord back = DecodeVariableRecord(EncodeVariableRecord(r));
  EXPECT_EQ(back.name, std::string(100, 'n'));
  EXPECT_EQ(back.information, std::string(500, 'i'));
  const std::string o = EncodeObservationRecord({"1990.01 and far too long", 2.5});
  ASSERT_EQ(o.size(), 28u);
  EXPECT_EQ(o.substr(0, 20), "1990.01 and far too ");
  EXPECT_EQ(DecodeObservationRecord(EncodeObservationRecord({"1990.01", 2.5})),
            (DatabaseObservationRecord{"1990.01", 2.5}));
}

TEST(DatabaseRecords, FilesRoundTripAndCountAPieceOfARecord) {
  const Database db = TwoAnnual();
  const std::string b1 = EncodeDatabaseFile1(db.variables);
  const std::string b2 = EncodeDatabaseFile2(db.observations);
  EXPECT_EQ(b1.size(), 2 * 624u);
  EXPECT_EQ(b2.size(), 6 * 28u);
  std::size_t trailing = 9;
  EXPECT_EQ(DecodeDatabaseFile1(b1, &trailing), db.variables);
  EXPECT_EQ(trailing, 0u);
  EXPECT_EQ(EncodeDatabaseFile1(DecodeDatabaseFile1(b1)), b1);
  EXPECT_EQ(DecodeDatabaseFile2(b2.substr(0, b2.size() - 5), &trailing).size(), 5u);
  EXPECT_EQ(trailing, 23u);
}

TEST(DatabaseRecords, FreeRecordsAndEmptyLabels) {
  DatabaseVariableRecord named = Variable(1, "Kept name", 0, 0);
  named.firstYear = named.firstPeriod = named.periodsPerYear = 0;
  EXPECT_TRUE(IsFreeVariableRecord(named)) << "free whatever its texts hold";
  EXPECT_TRUE(IsFreeVariableRecord(DatabaseVariableRecord{}));
  DatabaseVariableRecord cancelling = named;
  cancelling.firstRecord = 5;
  cancelling.lastRecord = -5;
  EXPECT_TRUE(IsFreeVariableRecord(cancelling)) << "the fields are added, not each tested";
  EXPECT_FALSE(IsFreeVariableRecord(Variable(1, "x", 1, 3)));
  EXPECT_TRUE(IsEmptyLabel({" \"\" ", 1}));
  EXPECT_TRUE(IsEmptyLabel({"", 1}));
  EXPECT_FALSE(IsEmptyLabel({"\"1990\"", 1}));
}

TEST(DatabaseRecords, WhereANewVariableGoes) {
  std::vector<DatabaseVariableRecord> six(6, Variable(1, "x", 1, 1));
  EXPECT_EQ(FindFreeVariableSlot({}), 1);
  EXPECT_EQ(FindFreeVariableSlot(six), 7);
  six[1] = {};
  six[4] = {};
  EXPECT_EQ(FindFreeVariableSlot(six), 5) << "the highest free record";

  EXPECT_EQ(NextObservationRecord({}), 1);
  EXPECT_EQ(NextObservationRecord({{"1990.1", 1}, {"1990.2", 2}}), 3);
  EXPECT_EQ(NextObservationRecord({{"1990.1", 1}, {"   ", 0}}), 2) << "a blank last record holds nothing";
  EXPECT_EQ(NextObservationRecord({{"0", 1}}), 2) << "observation 0 is an observation";
}

TEST(DatabaseRecords, AddingPutsVariablesAndBlocksInOrder) {
  Database db;
  std::vector<DatabaseObservationRecord> quarters;
  for (int t = 0; t < 40; ++t)
    quarters.push_back({std::to_string(1990 + t / 4) + "." + std::to_string(t % 4 + 1), 1.0 * t});
  EXPECT_EQ(AddVariable(db, Variable(2, "A", 0, 0), quarters), 1);
  EXPECT_EQ(AddVariable(db, Variable(2, "B", 0, 0), quarters), 2);
  EXPECT_EQ(db.variables[0].firstRecord, 1);
  EXPECT_EQ(db.variables[0].lastRecord, 40);
  EXPECT_EQ(db.variables[1].firstRecord, 41);
  EXPECT_EQ(db.variables[1].lastRecord, 80);
  EXPECT_EQ(db.observations[40].label, "1990.1");
  EXPECT_EQ(DatabaseDamage(db), "");
}

TEST(DatabaseRecords, RemovalKeepsTheOthersCompact) {
  Database db = TwoAnnual();
  db.variables.insert(db.variables.begin(), DatabaseVariableRecord{});  // a free record first
  db.variables.push_back(Variable(3, "Monthly", 7, 8));
  db.observations.push_back({"1990.01", 7});
  db.observations.push_back({"1990.02", 8});
  const Database kept = WithoutVariables(db, {2});  // GDP
  ASSERT_EQ(kept.variables.size(), 2u);
  EXPECT_EQ(kept.variables[0].name, "Rate");
  EXPECT_EQ(kept.variables[0].firstRecord, 1);
  EXPECT_EQ(kept.variables[0].lastRecord, 3);
  EXPECT_EQ(kept.variables[1].name, "Monthly");
  EXPECT_EQ(kept.variables[1].firstRecord, 4);
  EXPECT_EQ(kept.variables[1].information, db.variables[3].information);
  EXPECT_EQ(kept.observations, (std::vector<DatabaseObservationRecord>{
                                   {"2000", 4}, {"2001", 5}, {"2002", 6}, {"1990.01", 7}, {"1990.02", 8}}));
  EXPECT_TRUE(WithoutVariables(db, {2, 3, 4}).variables.empty());
}

TEST(DatabaseRecords, TheWholePairIsJudged) {
  struct Case {
    const char* what;
    std::function<void(Database&)> damage;
    std::string expected;  // a piece of the reason; empty: sound
  };
  const Case cases[] = {
      {"sound", [](Database&) {}, ""},
      {"no variable", [](Database& db) { db.variables.clear(); }, "no variable is stored"},
      {"only free records", [](Database& db) { db.variables.assign(2, {}); }, "no variable is stored"},
      {"past record 1: beyond DB2", [](Database& db) { db.variables[1].lastRecord = 7; }, "variable record 2"},
      {"past record 1: empty label", [](Database& db) { db.observations[4].label = "  "; }, "has no label"},
      {"labels that fall back", [](Database& db) { db.observations[5].label = "1999"; }, "does not follow"},
      {"shared observations", [](Database& db) { db.variables[1].firstRecord = 3; }, "share observation record 3"},
      {"impossible type", [](Database& db) { db.variables[1].dataType = 9; }, "impossible data type"},
      {"value no number", [](Database& db) { db.observations[2].value = std::nan(""); }, "no number"},
      {"free record between", [](Database& db) { db.variables.insert(db.variables.begin() + 1, {}); }, ""},
  };
  for (const auto& c : cases) {
    Database db = TwoAnnual();
    c.damage(db);
    const std::string reason = DatabaseDamage(db);
    if (c.expected.empty()) {
      EXPECT_EQ(reason, "") << c.what;
    } else {
      EXPECT_NE(reason.find(c.expected), std::string::npos) << c.what << ": " << reason;
    }
  }
  EXPECT_NE(DatabaseDamage(TwoAnnual(), 3, 0), "");
  EXPECT_NE(DatabaseDamage(TwoAnnual(), 0, 27), "");
}

class DatabasePairFiles : public DataFolders {
 protected:
  void TearDown() override {
    SetFileFaultInjector({});
    DataFolders::TearDown();
  }
  DatabasePair Pair() const { return WorkingPair(root); }
  std::string Bytes(const std::string& name) const {
    std::ifstream in(root / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(DatabasePairFiles, MissingFilesReadEmptyAndAreNotMade) {
  const DatabaseRead read = ReadDatabase(Pair());
  ASSERT_TRUE(read.ok);
  EXPECT_FALSE(read.file1Present);
  EXPECT_TRUE(read.db.variables.empty());
  EXPECT_FALSE(fs::exists(root / kDatabaseFile1));
  EXPECT_EQ(DatabasePairDamage(Pair()), "no variable is stored");
}

TEST_F(DatabasePairFiles, ScratchFilesOfKilledWritesGoOnceOld) {
  ASSERT_TRUE(WriteDatabase(Pair(), TwoAnnual()));
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  // What a write killed at each of its steps leaves in the main folder.
  const std::vector<std::string> left = {".TAVOLIN.DB1.new", ".TAVOLIN.DB2.new", ".TLDBBAK.DB1.new", "TAVOLIN.DB1.NEW",
                                         ".TAVOLIN.DB1.a1b2c3d4.tmp"};
  for (const auto& name : left) {
    std::ofstream(root / name, std::ios::binary) << "partial";
    fs::last_write_time(root / name, old);
  }
  std::ofstream(root / ".TAVOLIN.DB2.e5f6a7b8.tmp", std::ios::binary) << "being written now";
  std::ofstream(root / "USER.NEW", std::ios::binary) << "a user's file";
  fs::last_write_time(root / "USER.NEW", old);

  const DatabaseRead read = ReadDatabase(Pair());
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.db, TwoAnnual());
  for (const auto& name : left) EXPECT_FALSE(fs::exists(root / name)) << name;
  EXPECT_TRUE(fs::exists(root / ".TAVOLIN.DB2.e5f6a7b8.tmp"));
  EXPECT_TRUE(fs::exists(root / "USER.NEW"));
}

// On a share whose clock runs 15 minutes behind or ahead of this computer,
// a scratch copy is aged by the share's clock: a young one (a write under
// way) stays, an old one goes.
TEST(DatabaseOnAShare, ScratchFilesAreAgedByTheSharesClock) {
  const int offsets[] = {900, -900};
  // Mounted at once: a share mounted after another has gone may be given
  // its device number.
  const CoarseClockMount shares[] = {CoarseClockMount(offsets[0], {.noLocks = true, .noLinks = true}),
                                     CoarseClockMount(offsets[1], {.noLocks = true, .noLinks = true})};
  for (std::size_t i = 0; i < std::size(offsets); ++i) {
    SCOPED_TRACE(offsets[i] > 0 ? "behind" : "ahead");
    if (!shares[i].mounted()) GTEST_SKIP() << shares[i].why();
    const fs::path folder = shares[i].mount();
    const std::time_t shareNow = std::time(nullptr) - offsets[i];
    for (const auto& [name, minutes] : {std::pair{".TAVOLIN.DB1.new", 1}, std::pair{".TAVOLIN.DB2.new", 20}}) {
      std::ofstream(folder / name, std::ios::binary) << "partial";
      const timespec times[2] = {{0, UTIME_OMIT}, {shareNow - 60 * minutes, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, (folder / name).c_str(), times, 0), 0);
    }
    EXPECT_EQ(RemoveDatabaseLeftovers(folder, std::chrono::minutes(10)), 1);
    EXPECT_TRUE(fs::exists(folder / ".TAVOLIN.DB1.new")) << "a write under way";
    EXPECT_FALSE(fs::exists(folder / ".TAVOLIN.DB2.new"));
  }
}

TEST_F(DatabasePairFiles, WriteThenReadGivesTheSameDatabase) {
  ASSERT_TRUE(WriteDatabase(Pair(), TwoAnnual()));
  EXPECT_EQ(Bytes(kDatabaseFile1), EncodeDatabaseFile1(TwoAnnual().variables));
  EXPECT_EQ(Bytes(kDatabaseFile2), EncodeDatabaseFile2(TwoAnnual().observations));
  EXPECT_EQ(ReadDatabase(Pair()).db, TwoAnnual());
  EXPECT_EQ(DatabasePairDamage(Pair()), "");
  EXPECT_FALSE(fs::exists(root / kCommitJournalFile));
}

TEST_F(DatabasePairFiles, AFailedWriteLeavesThePairOldOrNewNeverMixed) {
  Database newer = TwoAnnual();
  newer.variables.push_back(Variable(1, "Third", 7, 7));
  newer.observations.push_back({"2010", 7});
  const char* steps[] = {"copy", "journal", "rename"};
  for (const char* step : steps) {
    ASSERT_TRUE(WriteDatabase(Pair(), TwoAnnual()));
    // The step fails on the file that is renamed last (DB2) or on the first
    // of its kind; the pair must read as one database either way.
    for (int nth : {1, 2}) {
      ASSERT_TRUE(WriteDatabase(Pair(), TwoAnnual()));
      int calls = 0;
      SetFileFaultInjector([&](std::string_view op, const fs::path&) { return !(op == step && ++calls == nth); });
      std::string error;
      const bool written = WriteDatabase(Pair(), newer, &error);
      SetFileFaultInjector({});
      const Database seen = ReadDatabase(Pair()).db;
      EXPECT_TRUE(seen == TwoAnnual() || seen == newer) << step << " " << nth;
      if (!written) {
        EXPECT_NE(error, "") << step << " " << nth;
      }
      EXPECT_EQ(seen == newer, written || (std::string(step) == "rename" && nth == 2)) << step << " " << nth;
    }
  }
}

TEST_F(DatabasePairFiles, SwapExchangesTheTwoPairs) {
  Database other = TwoAnnual();
  other.variables.pop_back();
  other.observations.resize(3);
  ASSERT_TRUE(WriteDatabase(Pair(), TwoAnnual()));
  ASSERT_TRUE(WriteDatabase(BackupPair(root), other));
  ASSERT_TRUE(SwapDatabasePairs(Pair(), BackupPair(root), work));
  EXPECT_EQ(ReadDatabase(Pair()).db, other);
  EXPECT_EQ(ReadDatabase(BackupPair(root)).db, TwoAnnual());
  EXPECT_TRUE(fs::is_empty(work)) << "the swap's copies are gone";
  ASSERT_TRUE(CopyDatabasePair(Pair(), BackupPair(root)));
  EXPECT_EQ(Bytes(kBackupFile1), Bytes(kDatabaseFile1));
  EXPECT_EQ(Bytes(kBackupFile2), Bytes(kDatabaseFile2));
}

}  // namespace
}  // namespace tav::test
