// The updaters' pure parts: date texts and calendar steps, the two dated
// lists read from real and damaged texts, the comparison with the main
// folder and its table, the name guard and the signed manifest's text.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "files/update_dates.h"
#include "files/update_lists.h"
#include "files/update_manifest.h"

namespace tav {
namespace {

TEST(UpdateDates, TextsAndCalendarStepsOverLeapDaysAndMonthEnds) {
  struct Case {
    CalendarDay day;
    std::string text;
    int daysInMonth;
    CalendarDay next;
  };
  const std::vector<Case> cases = {
      {{2014, 6, 4}, "June 04, 2014", 30, {2014, 6, 5}},       {{2012, 2, 28}, "February 28, 2012", 29, {2012, 2, 29}},
      {{2012, 2, 29}, "February 29, 2012", 29, {2012, 3, 1}},  {{2013, 2, 28}, "February 28, 2013", 28, {2013, 3, 1}},
      {{1900, 2, 28}, "February 28, 1900", 28, {1900, 3, 1}},  {{2000, 2, 28}, "February 28, 2000", 29, {2000, 2, 29}},
      {{2014, 4, 30}, "April 30, 2014", 30, {2014, 5, 1}},     {{2014, 1, 31}, "January 31, 2014", 31, {2014, 2, 1}},
      {{2013, 12, 31}, "December 31, 2013", 31, {2014, 1, 1}}, {{2014, 9, 9}, "September 09, 2014", 30, {2014, 9, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ListedDateText(c.day), c.text);
    EXPECT_EQ(DaysInMonth(c.day.month, c.day.year), c.daysInMonth);
    EXPECT_EQ(NextDay(c.day), c.next);
    EXPECT_EQ(DaysBetween(c.day, c.next), 1);
    EXPECT_EQ(ReadListedDateText(c.text), std::optional<CalendarDay>(c.day));
  }
  // A month outside 1 to 12 has no name: the text begins with the blank.
  EXPECT_EQ(ListedDateText(2014, 13, 4), " 04, 2014");
  EXPECT_EQ(DaysInMonth(13, 2014), 0);
  EXPECT_EQ(DaysBetween({2011, 12, 31}, {2013, 1, 1}), 367);
  EXPECT_EQ(DaysBetween({2014, 6, 4}, {2014, 6, 2}), -2);
  EXPECT_EQ(ComparisonForm({2014, 6, 3}), "06/03/2014");
  for (const char* bad :
       {"February 29, 2013", "June 31, 2014", " 04, 2014", "June 04 2014", "Jun 04, 2014", "June x4, 2014", ""}) {
    EXPECT_EQ(ReadListedDateText(bad), std::nullopt) << bad;
  }
}

TEST(UpdateDates, LocalMidnightBelongsToItsDayUpToTheLastSecond) {
  for (const CalendarDay d : {CalendarDay{2012, 2, 29}, CalendarDay{2013, 12, 31}, CalendarDay{2014, 3, 30}}) {
    const auto midnight = LocalMidnight(d);
    ASSERT_TRUE(midnight);
    EXPECT_EQ(LocalDayOf(*midnight), d);
    EXPECT_FALSE(LocalDayOf(*midnight - 1) == d);
    EXPECT_EQ(LocalDayOf(*LocalMidnight(NextDay(d)) - 1), d);
  }
  EXPECT_EQ(LocalMidnight({2013, 2, 29}), std::nullopt);
}

TEST(UpdateNameGuard, TakesPlainNamesAndOneSubfolderOnly) {
  for (const char* good : {"TAVOLIN", "TAVOLIN.DB1", "pic 1.jpg", "..x", "a..b"}) {
    EXPECT_TRUE(IsPlainName(good)) << good;
  }
  for (const char* bad : {"", ".", "..", "a/b", "a\\b", "C:X", "/etc", "a\nb", "a\tb"}) {
    EXPECT_FALSE(IsPlainName(bad)) << bad;
  }
  EXPECT_FALSE(IsPlainName(std::string(256, 'a')));
  EXPECT_EQ(GuardedRelativeName("Tour1_Tourfiles\\pic 1.jpg"),
            (std::optional<std::vector<std::string>>{{"Tour1_Tourfiles", "pic 1.jpg"}}));
  for (const char* bad : {"..\\x", "a\\..", "\\x", "x\\", "a\\b\\c", "C:\\x", "a/b\\c", "a\\\\b"}) {
    EXPECT_EQ(GuardedRelativeName(bad), std::nullopt) << bad;
  }
}

TEST(SuiteUpdateList, ReadsRecordsOverOneOrSeveralLines) {
  const std::string text =
      "2014,6,4,1,\"TAVOLIN\"\r\n"
      "2014, 6, 5, 2 ,  \"\"LINFIT\"\" \r\n"
      "2012 2 29 -7\r\nHELP.HTM\r\n"
      "2013,12,31\r\n0,\r\n\"pic 1.jpg\"";
  const auto list = ReadSuiteUpdateList(text);
  ASSERT_TRUE(list);
  const std::vector<ListedFile> expected = {{{2014, 6, 4}, 1, "TAVOLIN"},
                                            {{2014, 6, 5}, 2, "LINFIT"},
                                            {{2012, 2, 29}, -7, "HELP.HTM"},
                                            {{2013, 12, 31}, 0, "pic 1.jpg"}};
  EXPECT_EQ(*list, expected);
  EXPECT_EQ(ReadSuiteUpdateList(SuiteUpdateListText(expected)), std::optional(expected));
  EXPECT_EQ(SuiteUpdateListText({expected[0]}), "2014,6,4,1,\"TAVOLIN\"\r\n");
}

TEST(SuiteUpdateList, RefusesDamagedListsWhole) {
  for (const char* bad : {"", "\r\n\r\n", "2014,6,4,1", "2014,6,4,1,", "2014,x,4,1,\"A\"", "2014,6,4,1.5,\"A\"",
                          "70000,6,4,1,\"A\"", "2014,6,4,99999999999,\"A\"", "2014,6,4,1,\"..\"",
                          "2014,6,4,1,\"..\\TAVOLIN\"", "2014,6,4,1,\"/etc/passwd\"", "2014,6,4,1,\"A\"\r\n2014,6"}) {
    EXPECT_EQ(ReadSuiteUpdateList(bad), std::nullopt) << bad;
  }
  // The installation check passes over what it cannot read, line by line.
  const auto lenient = ReadSuiteUpdateList("not,numbers,at,all,\"X\"\r\n2014,2,13,1,LINFIT\r\n", true);
  ASSERT_TRUE(lenient);
  EXPECT_EQ(lenient->size(), 1u);
  EXPECT_EQ(lenient->front().name, "LINFIT");
}

TEST(TourUpdateList, ReadsToursWithTheirFilesAndRefusesDamagedLists) {
  const std::string text =
      "2014,6,4,2\r\n\"TOUR1.HTM\"\r\nTOUR1_Tourfiles\\pic 1.jpg\r\n\"TOUR1_Tourfiles\\b.jpg\"\r\n"
      "2013 12 31 0\r\nLINFIT.htm\r\n\r\n";
  const auto tours = ReadTourUpdateList(text);
  ASSERT_TRUE(tours);
  const std::vector<TourRecord> expected = {
      {{2014, 6, 4}, "TOUR1.HTM", {"TOUR1_Tourfiles\\pic 1.jpg", "TOUR1_Tourfiles\\b.jpg"}},
      {{2013, 12, 31}, "LINFIT.htm", {}}};
  EXPECT_EQ(*tours, expected);
  EXPECT_EQ(ReadTourUpdateList(TourUpdateListText(expected)), std::optional(expected));
  EXPECT_EQ(TourFilesFolder("TOUR1.HTM"), "TOUR1_Tourfiles");
  for (const char* bad :
       {"", "2014,6,4,0", "2014,6,4\r\nA.HTM", "2014,6,4,0,9\r\nA.HTM", "2014,6,4,0\r\nA.TXT",
        "2014,6,4,2\r\nA.HTM\r\nA_Tourfiles\\x.jpg", "2014,6,4,-1\r\nA.HTM", "2014,6,4,40000\r\nA.HTM",
        "2014,6,4,0\r\n..\\A.HTM", "2014,6,4,1\r\nA.HTM\r\n..\\..\\x.jpg", "2014,6,4,1\r\nA.HTM\r\na\\b\\c.jpg"}) {
    EXPECT_EQ(ReadTourUpdateList(bad), std::nullopt) << bad;
  }
}

std::time_t At(const CalendarDay& d, int seconds) { return *LocalMidnight(d) + seconds; }

TEST(UpdateComparison, SuiteFilesOffTheListedDayOrMissingAreListed) {
  const CalendarDay day{2014, 6, 4};
  const std::vector<ListedFile> list = {{day, 0, "TAVOLIN"},  {day, 0, "LINFIT"},      {day, 0, "HELP.HTM"},
                                        {day, 0, "NEW.PDF"},  {day, 0, "TAVOLIN.DB1"}, {day, 0, "TAVOLIN.DB2"},
                                        {day, 0, "late.txt"}, {day, 0, "help.htm"},    {day, 0, "NEW.PDF"}};
  const std::vector<FolderFile> folder = {
      {"tavolin", At(day, 23 * 3600 + 59 * 60)},  // the listed day, at any time: current
      {"LINFIT", At(day, -1)},                    // a second before: the day before
      {"HELP.HTM", At(NextDay(day), 0)},          // the day after: replaced only when the user says so
      {"TAVOLIN.DB1", At(NextDay(day), 60)},      // the user's database changed after the release
      {"TAVOLIN.DB2", At({2014, 6, 1}, 0)},
      {"late.txt", At(day, 0)}};
  const auto left = CompareSuiteList(list, folder);
  ASSERT_EQ(left.size(), 5u);
  EXPECT_EQ(left[0].name, "LINFIT");
  EXPECT_EQ(left[0].present, std::optional(CalendarDay{2014, 6, 3}));
  EXPECT_EQ(left[1].name, "HELP.HTM");
  EXPECT_EQ(left[2].name, "NEW.PDF");
  EXPECT_EQ(left[2].present, std::nullopt);
  // Each name once, however often and in whatever case it is listed.
  EXPECT_TRUE(left[1].changedByUser);
  EXPECT_TRUE(left[3].changedByUser);
  EXPECT_FALSE(left[4].changedByUser);
  EXPECT_FALSE(left[0].changedByUser);
  EXPECT_EQ(UpdateTableLines(left)[0], "LINFIT      [Old: June 03, 2014. New: June 04, 2014]");
  EXPECT_EQ(UpdateTableLines(left)[2], "NEW.PDF     [New: June 04, 2014]");
}

TEST(UpdateComparison, ToursWithinTwoDaysAndWithTheirFolderAreCurrent) {
  const CalendarDay day{2014, 3, 1};
  const std::vector<TourRecord> list = {{day, "A.HTM", {}}, {day, "B.HTM", {}}, {day, "C.HTM", {}},
                                        {day, "D.HTM", {}}, {day, "E.HTM", {}}, {day, "TOUR1.HTM", {}}};
  const std::vector<FolderFile> pages = {{"A.HTM", At({2014, 2, 27}, 0)},  // two midnights before
                                         {"B.HTM", At({2014, 3, 3}, 86399)},
                                         {"C.HTM", At({2014, 2, 26}, 86399)},  // three days off
                                         {"D.HTM", At(day, 0)},                // folder missing
                                         {"E.HTM", At({2014, 2, 20}, 0)},      // folder missing, old page
                                         {"Tour1.htm", At(day, 0)}};
  const std::vector<std::string> folders = {"a_tourfiles", "B_Tourfiles", "C_Tourfiles", "TOUR1_Tourfiles"};
  const auto left = CompareTourList(list, pages, folders);
  ASSERT_EQ(left.size(), 4u);
  EXPECT_EQ(UpdateTableLines(left), (std::vector<std::string>{
                                        "C.HTM     [Old: February 26, 2014. New: March 01, 2014]",
                                        "D.HTM     [New: March 01, 2014]",
                                        "E.HTM     [Old: February 20, 2014. New: March 01, 2014]",
                                        "TOUR1.HTM [New: March 01, 2014]",
                                    }));
}

TEST(UpdateDownloadText, KeepsCrLfLineEndsAndNoTrailingBlankOrLineEnd) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a\nb\n\n", "a\r\nb"}, {"a\r\nb\r\n\r\n  ", "a\r\nb"}, {"a \rb\t\n", "a \rb\t"},
      {"\nx", "\r\nx"},       {"a\r\n \r\n", "a\r\n"},        {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(NormalizedLineEnds(in), out) << in;
}

TEST(UpdateManifest, SignedTextReadsBackAndDamagedTextsAreRefused) {
  const std::string hash(64, 'a');
  const std::vector<ManifestEntry> entries = {{"TLXCURRENT.TXT", 40, hash}, {"TOUR1_Tourfiles\\pic 1.jpg", 0, hash}};
  const UpdateRelease release{12, {2016, 3, 1}};
  const std::string body = ManifestBody(release, entries);
  const std::string signature(64, '\xfe');
  const std::string text = SignedManifestText(body, signature);
  const auto m = ReadManifest(text);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->entries, entries);
  EXPECT_EQ(m->release, release);
  EXPECT_EQ(m->signedPart, body);
  EXPECT_EQ(ReadReleaseRecord(ReleaseRecordText(release)), release);
  for (const char* bad : {"", "0,2016,3,1", "12,2016,2,30", "12,2016,3", "x,2016,3,1", "012,2016,3,1"})
    EXPECT_EQ(ReadReleaseRecord(bad), std::nullopt) << bad;
  EXPECT_EQ(m->signature, signature);
  ASSERT_NE(FindManifestEntry(*m, "TOUR1_Tourfiles\\pic 1.jpg"), nullptr);
  EXPECT_EQ(FindManifestEntry(*m, "tlxcurrent.txt"), nullptr);

  const std::string sig = "SIGNATURE " + std::string(128, 'f') + "\r\n";
  const std::string head = "TAVOLIN UPDATE MANIFEST 2\r\nRELEASE 3 2016-03-01\r\n";
  const std::string line = hash + " 40 A\r\n";
  for (const std::string& bad : {
           std::string(),
           body,                                          // no signature
           text + "x",                                    // something after it
           "TAVOLIN UPDATE MANIFEST 1\r\n" + line + sig,  // the format without a release
           "TAVOLIN UPDATE MANIFEST 2\r\n" + line + sig,  // no release line
           "TAVOLIN UPDATE MANIFEST 2\r\nRELEASE 0 2016-03-01\r\n" + sig,
           "TAVOLIN UPDATE MANIFEST 2\r\nRELEASE 03 2016-03-01\r\n" + sig,
           "TAVOLIN UPDATE MANIFEST 2\r\nRELEASE 3 2016-02-30\r\n" + sig,
           "TAVOLIN UPDATE MANIFEST 2\r\nRELEASE 3 2016-3-1\r\n" + sig,
           head + hash + " 040 A\r\n" + sig,  // a size not written as the writer writes it
           head + hash + " 00 A\r\n" + sig,
           head + line + line + sig,  // a name twice
           head + std::string(63, 'a') + " 40 A\r\n" + sig,
           head + std::string(64, 'G') + " 40 A\r\n" + sig,
           head + hash + " 4x A\r\n" + sig,
           head + hash + " 2000000000 A\r\n" + sig,  // above the largest file
           head + hash + " 40 ..\\A\r\n" + sig,
           head + hash + " 40 A\n" + sig,
           head + line + "SIGNATURE " + std::string(126, 'f') + "\r\n",
       }) {
    EXPECT_EQ(ReadManifest(bad), std::nullopt) << bad;
  }
  EXPECT_EQ(BytesOfHex(HexOfBytes(std::string("\x00\x7f\x80\xff", 4))), std::string("\x00\x7f\x80\xff", 4));
}

}  // namespace
}  // namespace tav
