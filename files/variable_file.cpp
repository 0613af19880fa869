#include "files/variable_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "files/codepage.h"
#include "files/file_replace.h"
#include "files/handover_lines.h"
#include "files/regular_file.h"
#include "files/variable_file_threads.h"
#include "num/core/row_chunks.h"
#include "text/core/numtext.h"

namespace tav {

namespace {

// Blocks of a large file are formatted on so many threads, from files of
// so many values on.
std::atomic<int> gFormattingThreads{4};
constexpr Eigen::Index kValuesForThreads = 50000;

// A large file's blocks of text, made on worker threads and handed out in
// order: block b is made by worker b % workers into buffer slot b % slots,
// once the block that slot held before has been handed out and written.
// The workers so run ahead of the writing by up to a ring of small buffers
// that stay in the processors' caches.
class BlockFormatter {
 public:
  using Format = std::function<char*(Eigen::Index block, char* out)>;

  BlockFormatter(Eigen::Index blocks, size_t blockBytes, Format format)
      : blocks_(blocks), blockBytes_(blockBytes), format_(std::move(format)) {
    const size_t workers = static_cast<size_t>(std::clamp<Eigen::Index>(blocks, 1, gFormattingThreads.load()));
    slots_ = 2 * workers;
    buffer_.reset(new char[slots_ * blockBytes_]);
    freeFor_.resize(slots_);
    readyBlock_.assign(slots_, -1);
    length_.assign(slots_, 0);
    for (size_t s = 0; s < slots_; ++s) freeFor_[s] = static_cast<Eigen::Index>(s);
    try {
      for (size_t w = 0; w < workers; ++w) workers_.emplace_back([this, w, workers] { Work(w, workers); });
    } catch (const std::system_error&) {
      Stop();  // too few threads to be had: the caller formats on its own
    }
  }
  ~BlockFormatter() { Stop(); }
  BlockFormatter(const BlockFormatter&) = delete;
  BlockFormatter& operator=(const BlockFormatter&) = delete;

  bool running() const { return !workers_.empty(); }

  // The next block's text; empty after the last.
  std::string_view Next() {
    std::unique_lock lock(mutex_);
    if (handedOut_ >= 0) {
      freeFor_[static_cast<size_t>(handedOut_) % slots_] = handedOut_ + static_cast<Eigen::Index>(slots_);
      changed_.notify_all();
    }
    const Eigen::Index b = ++handedOut_;
    if (b >= blocks_) return {};
    const size_t slot = static_cast<size_t>(b) % slots_;
    changed_.wait(lock, [&] { return readyBlock_[slot] == b; });
    return {buffer_.get() + slot * blockBytes_, length_[slot]};
  }

 private:
  void Work(size_t first, size_t step) {
    for (Eigen::Index b = static_cast<Eigen::Index>(first); b < blocks_; b += static_cast<Eigen::Index>(step)) {
      const size_t slot = static_cast<size_t>(b) % slots_;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stop_ || freeFor_[slot] == b; });
        if (stop_) return;
      }
      char* const start = buffer_.get() + slot * blockBytes_;
      const size_t length = static_cast<size_t>(format_(b, start) - start);
      {
        const std::lock_guard lock(mutex_);
        length_[slot] = length;
        readyBlock_[slot] = b;
      }
      changed_.notify_all();
    }
  }

  void Stop() {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : workers_) t.join();
    workers_.clear();
  }

  const Eigen::Index blocks_;
  const size_t blockBytes_;
  const Format format_;
  size_t slots_ = 0;
  std::unique_ptr<char[]> buffer_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Eigen::Index> freeFor_;     // the block each slot may take next
  std::vector<Eigen::Index> readyBlock_;  // the block each slot holds, once made
  std::vector<size_t> length_;
  Eigen::Index handedOut_ = -1;
  bool stop_ = false;
  std::vector<std::thread> workers_;
};

// The value lines of a file as written, kept for a second file that holds
// the same series (Z.TMP beside X.TMP), so that their values are turned
// into text once.
struct KeptRows {
  std::string body;
  std::vector<size_t> blockStart;  // where each block of rows begins in body
  std::vector<uint32_t> rowEnd;    // where each row ends, from its block's beginning
  Eigen::Index rowsPerBlock = 1;

  std::string_view Row(Eigen::Index t) const {
    const size_t base = blockStart[static_cast<size_t>(t / rowsPerBlock)];
    const size_t from = t % rowsPerBlock == 0 ? 0 : rowEnd[static_cast<size_t>(t - 1)];
    return std::string_view(body).substr(base + from, rowEnd[static_cast<size_t>(t)] - from);
  }
};

// The text of the series last written beside a joined file (X.TMP of a
// time series, whose rows Z.TMP repeats), kept with their values: the model
// summary writes X.TMP again a moment later, with these series first and
// the constants after them. The number text is a function of the value
// alone, so the first later file whose leading columns hold exactly these
// values (bit for bit) takes their text from here; the text is then let go.
struct TextMemo {
  std::mutex mutex;
  Eigen::MatrixXd values;
  KeptRows rows;
};

TextMemo& KeptText() {
  static TextMemo memo;
  return memo;
}

// The kept rows when the first columns hold the kept values; null otherwise.
const KeptRows* ReusableRows(const TextMemo& memo, const std::vector<const double*>& columns, Eigen::Index n) {
  const Eigen::Index kept = memo.values.cols();
  if (kept == 0 || n == 0 || memo.values.rows() != n || static_cast<Eigen::Index>(columns.size()) < kept)
    return nullptr;
  for (Eigen::Index k = 0; k < kept; ++k)
    if (std::memcmp(columns[static_cast<size_t>(k)], memo.values.col(k).data(),
                    static_cast<size_t>(n) * sizeof(double)) != 0)
      return nullptr;
  return &memo.rows;
}

// The series of the files this program has written, while it keeps them
// (SetWrittenVariableFileMemory), each with the file it was written to as
// the system knows it: the device and number of the file, its size and its
// times of change. Every writer replaces the file by renaming a new one onto
// it, so a file changed since has another number or size or time.
//
// Beside them, where each observation's lines begin in the file: a later file
// of the program that repeats one of the file's series (IVFIT's XX.TMP,
// ZZ.TMP and ZTMP.TMP hold columns of X.TMP and Z.TMP) copies the series'
// text from the file, mapped from the system's cache, instead of turning
// the values into text again. The number text is a function of the value
// alone, and the kept values are those the text reads back to, whose text
// is the same.
class MappedFile {
 public:
  // The file at path mapped for reading, when it is still the file known
  // by identity; null otherwise.
  static std::shared_ptr<const MappedFile> Open(const std::filesystem::path& path, const struct stat& identity);
  ~MappedFile() { munmap(data_, size_); }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  const char* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  MappedFile(char* data, size_t size) : data_(data), size_(size) {}
  char* data_;
  size_t size_;
};

struct WrittenFile {
  std::filesystem::path path;
  struct stat identity {};
  SeriesSet set;
  // Entry t: where observation t's lines begin in the file; entry n: its size.
  std::shared_ptr<const std::vector<uint32_t>> rowStart;
  std::shared_ptr<const MappedFile> mapped;  // at its first use as a source of text
};

struct WrittenFiles {
  std::mutex mutex;
  WrittenFileMemory memory = WrittenFileMemory::kOff;
  std::vector<WrittenFile> files;
};

WrittenFiles& KeptWrittenFiles() {
  static WrittenFiles kept;
  return kept;
}

constexpr size_t kMostKeptFiles = 8;

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

std::shared_ptr<const MappedFile> MappedFile::Open(const std::filesystem::path& path, const struct stat& identity) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  const bool same = fstat(fd, &st) == 0 && SameFile(st, identity) && st.st_size > 0;
  void* p =
      same ? mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_SHARED | MAP_POPULATE, fd, 0) : MAP_FAILED;
  close(fd);
  if (p == MAP_FAILED) return nullptr;
  return std::shared_ptr<const MappedFile>(new MappedFile(static_cast<char*>(p), static_cast<size_t>(st.st_size)));
}

std::optional<struct stat> FileIdentity(const std::filesystem::path& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return st;
}

// Drops the kept files that are no longer on disk as they were written.
void DropChangedFiles(std::vector<WrittenFile>& files) {
  std::erase_if(files, [](const WrittenFile& f) {
    const auto now = FileIdentity(f.path);
    return !now || !SameFile(*now, f.identity);
  });
}

// The sets side by side as reading their file back gives them: each name
// through the code page and the quotes as its line holds it, each value as
// its text reads back (the text is the shortest that reads back to the very
// same double; -0 is written as 0). nullopt for a file the reader would not
// take line for line (a name holding a line end, a value read as no number).
std::optional<SeriesSet> AsReadBack(std::initializer_list<const SeriesSet*> sets) {
  SeriesSet s;
  Eigen::Index n = 0, m = 0;
  for (const SeriesSet* set : sets)
    if (set->values.cols() > 0) {
      n = set->values.rows();
      m += set->values.cols();
    }
  if (n == 0 || m == 0) return std::nullopt;
  s.values.resize(n, m);
  Eigen::Index at = 0;
  for (const SeriesSet* set : sets) {
    for (const std::string& name : set->names) {
      const std::string line = Utf8ToCp1252(WrittenText(name));
      if (line.find_first_of("\r\n") != std::string::npos) return std::nullopt;
      s.names.push_back(TextOfLine(line));
    }
    const Eigen::Index k = set->values.cols();
    if (k == 0) continue;
    s.values.middleCols(at, k) = set->values;
    at += k;
  }
  double* const v = s.values.data();
  for (Eigen::Index i = 0, size = s.values.size(); i < size; ++i) {
    if (v[i] == 0) {
      v[i] = 0.0;
    } else if (!std::isfinite(v[i])) {
      const std::optional<double> read = NumberOfLine(NumToFileText(v[i]));
      if (!read) return std::nullopt;
      v[i] = *read;
    }
  }
  return s;
}

bool KeepingNewFiles() {
  WrittenFiles& kept = KeptWrittenFiles();
  const std::lock_guard lock(kept.mutex);
  return kept.memory == WrittenFileMemory::kKeepNew;
}

// Keeps the series just written to path, with where each observation's
// lines begin, when the program keeps the files it writes.
void RememberWritten(const std::filesystem::path& path, std::initializer_list<const SeriesSet*> sets,
                     std::vector<uint32_t> rowStart) {
  WrittenFiles& kept = KeptWrittenFiles();
  const std::lock_guard lock(kept.mutex);
  if (kept.memory != WrittenFileMemory::kKeepNew) return;
  DropChangedFiles(kept.files);
  const auto identity = FileIdentity(path);
  if (!identity) return;
  std::optional<SeriesSet> set = AsReadBack(sets);
  if (!set) return;
  std::shared_ptr<const std::vector<uint32_t>> starts;
  if (rowStart.size() == static_cast<size_t>(set->values.rows()) + 1 &&
      rowStart.back() == static_cast<uint64_t>(identity->st_size))
    starts = std::make_shared<const std::vector<uint32_t>>(std::move(rowStart));
  if (kept.files.size() >= kMostKeptFiles) kept.files.erase(kept.files.begin());
  kept.files.push_back({path, *identity, std::move(*set), std::move(starts), nullptr});
}

// A copy of the kept series of the file at path; nullopt when none are
// kept for the file as it now is on disk.
std::optional<SeriesSet> KeptWritten(const std::filesystem::path& path) {
  WrittenFiles& kept = KeptWrittenFiles();
  const std::lock_guard lock(kept.mutex);
  if (kept.files.empty()) return std::nullopt;
  DropChangedFiles(kept.files);
  const auto identity = FileIdentity(path);
  if (!identity) return std::nullopt;
  const auto found = std::find_if(kept.files.begin(), kept.files.end(),
                                  [&](const WrittenFile& f) { return SameFile(f.identity, *identity); });
  if (found == kept.files.end()) return std::nullopt;
  return found->set;
}

// The text of a series in a kept file: the file, where its observations
// begin, its number of series and the series' place among them.
struct ColumnText {
  std::shared_ptr<const MappedFile> file;
  std::shared_ptr<const std::vector<uint32_t>> rowStart;
  size_t m = 0, k = 0;
};

// For each column from `from` on, the text of a kept file's series that
// holds exactly its values, or none (its values are turned into text).
std::vector<ColumnText> KeptColumnTexts(const std::vector<const double*>& columns, size_t from, Eigen::Index n) {
  std::vector<ColumnText> found(columns.size());
  WrittenFiles& kept = KeptWrittenFiles();
  const std::lock_guard lock(kept.mutex);
  if (kept.files.empty()) return found;
  DropChangedFiles(kept.files);
  const size_t bytes = static_cast<size_t>(n) * sizeof(double);
  for (size_t c = from; c < columns.size(); ++c)
    for (WrittenFile& f : kept.files) {
      if (!f.rowStart || f.set.values.rows() != n) continue;
      const auto k = [&]() -> Eigen::Index {
        for (Eigen::Index j = 0; j < f.set.values.cols(); ++j)
          if (std::memcmp(f.set.values.col(j).data(), columns[c], bytes) == 0) return j;
        return -1;
      }();
      if (k < 0) continue;
      if (!f.mapped) f.mapped = MappedFile::Open(f.path, f.identity);
      if (!f.mapped) continue;
      found[c] = {f.mapped, f.rowStart, static_cast<size_t>(f.set.values.cols()), static_cast<size_t>(k)};
      break;
    }
  return found;
}

// Observation t's value lines in a kept file, cut at their ends, for the
// columns that take their text from it: the lines of `count` series from
// c's on, side by side in the file.
class RowCuts {
 public:
  std::string_view Lines(const ColumnText& c, size_t count, Eigen::Index t) {
    Cut& cut = cuts_[c.file.get()];
    if (cut.row != t) {
      cut.row = t;
      cut.at.resize(c.m + 1);
      const char* p = c.file->data() + (*c.rowStart)[static_cast<size_t>(t)];
      const char* const end = c.file->data() + (*c.rowStart)[static_cast<size_t>(t) + 1];
      for (size_t j = 0; j < c.m; ++j) {
        cut.at[j] = p;
        const void* lf = std::memchr(p, '\n', static_cast<size_t>(end - p));
        p = lf ? static_cast<const char*>(lf) + 1 : end;
      }
      cut.at[c.m] = p;
    }
    return {cut.at[c.k], static_cast<size_t>(cut.at[c.k + count] - cut.at[c.k])};
  }

 private:
  struct Cut {
    Eigen::Index row = -1;
    std::vector<const char*> at;
  };
  std::map<const MappedFile*, Cut> cuts_;
};

// Writes the series of the sets side by side: every set must hold the same
// number of observations (a set without series fits any). keep, when
// given, receives the value lines as written.
bool WriteSeriesColumns(const std::filesystem::path& path, std::initializer_list<const SeriesSet*> sets,
                        KeptRows* keep = nullptr) {
  std::vector<const double*> columns;
  Eigen::Index n = -1;
  std::string names;
  for (const SeriesSet* set : sets) {
    const Eigen::Index m = set->values.cols();
    if (static_cast<Eigen::Index>(set->names.size()) != m) return false;
    if (m == 0) continue;
    if (n >= 0 && set->values.rows() != n) return false;
    n = set->values.rows();
    for (Eigen::Index k = 0; k < m; ++k) {
      columns.push_back(set->values.col(k).data());
      names += Utf8ToCp1252(WrittenText(set->names[static_cast<size_t>(k)]));
      names += "\r\n";
    }
  }
  const size_t m = columns.size();
  const std::string head = WrittenInteger(static_cast<int>(m)) + "\r\n" + names;
  if (m == 0) return ReplaceHandOverFileContents(path, head);
  // X.TMP of a large model holds a million values. They are turned into
  // text a block of observations at a time, in buffers that stay in the
  // processors' caches (a buffer for the whole file would cost a fresh page
  // of memory for every few hundred values); in a large file several blocks
  // are made side by side on threads of their own and written in order. The
  // text does not depend on the threads.
  constexpr size_t kBlockBytes = size_t{1} << 18;
  const size_t rowRoom = m * (kFileNumberTextMax + 2);
  const Eigen::Index rowsPerBlock = std::max<Eigen::Index>(1, static_cast<Eigen::Index>(kBlockBytes / rowRoom));
  const Eigen::Index blocks = (n + rowsPerBlock - 1) / rowsPerBlock;
  const size_t blockBytes = static_cast<size_t>(rowsPerBlock) * rowRoom;
  if (keep) {
    keep->rowsPerBlock = rowsPerBlock;
    keep->rowEnd.assign(static_cast<size_t>(n), 0);
    keep->body.reserve(static_cast<size_t>(n) * m * 22);
  }
  std::unique_lock memoLock(KeptText().mutex, std::try_to_lock);
  const KeptRows* reuse = !keep && memoLock.owns_lock() ? ReusableRows(KeptText(), columns, n) : nullptr;
  const size_t firstFormatted = reuse ? static_cast<size_t>(KeptText().values.cols()) : 0;
  const bool remember = KeepingNewFiles();
  const std::vector<ColumnText> kept = KeptColumnTexts(columns, firstFormatted, n);
  // The columns in runs: a run of series side by side in one kept file is
  // copied in one piece, any other column is turned into text.
  struct Run {
    const ColumnText* text = nullptr;  // null: the column `first` is formatted
    size_t first = 0, count = 1;
  };
  std::vector<Run> runs;
  for (size_t k = firstFormatted; k < m; ++k) {
    const ColumnText* text = kept[k].file ? &kept[k] : nullptr;
    if (text && !runs.empty() && runs.back().text && runs.back().text->file == text->file &&
        runs.back().text->k + runs.back().count == text->k)
      ++runs.back().count;
    else
      runs.push_back({text, k, 1});
  }
  std::vector<uint32_t> rowEnd(remember ? static_cast<size_t>(n) : 0);
  const auto format = [&](Eigen::Index block, char* p) {
    char* const start = p;
    RowCuts cuts;
    for (Eigen::Index t = block * rowsPerBlock, stop = std::min(n, t + rowsPerBlock); t < stop; ++t) {
      if (reuse) {
        const std::string_view row = reuse->Row(t);
        std::memcpy(p, row.data(), row.size());
        p += row.size();
      }
      for (const Run& run : runs) {
        if (run.text) {
          const std::string_view lines = cuts.Lines(*run.text, run.count, t);
          std::memcpy(p, lines.data(), lines.size());
          p += lines.size();
          continue;
        }
        p = WriteNumToFileText(p, columns[run.first][t]);
        *p++ = '\r';
        *p++ = '\n';
      }
      if (remember) rowEnd[static_cast<size_t>(t)] = static_cast<uint32_t>(p - start);
      if (keep) keep->rowEnd[static_cast<size_t>(t)] = static_cast<uint32_t>(p - start);
    }
    return p;
  };
  struct LetGo {
    const KeptRows* used;
    ~LetGo() {
      if (!used) return;
      KeptText().values.resize(0, 0);
      KeptText().rows = KeptRows{};
    }
  } letGo{reuse};
  std::optional<BlockFormatter> side;
  if (blocks > 1 && gFormattingThreads.load() > 1 && static_cast<Eigen::Index>(m) * n >= kValuesForThreads) {
    side.emplace(blocks, blockBytes, format);
    if (!side->running()) side.reset();
  }
  const std::unique_ptr<char[]> buffer(side ? nullptr : new char[blockBytes]);
  bool headWritten = false;
  Eigen::Index block = 0;
  const auto next = [&]() -> std::string_view {
    if (side) return side->Next();
    if (block == blocks) return {};
    return {buffer.get(), static_cast<size_t>(format(block++, buffer.get()) - buffer.get())};
  };
  std::vector<size_t> blockStart;
  size_t offset = head.size();
  const bool written = ReplaceHandOverFileContents(path, [&]() -> std::string_view {
    if (!headWritten) {
      headWritten = true;
      return head;
    }
    const std::string_view text = next();
    if (keep && !text.empty()) {
      keep->blockStart.push_back(keep->body.size());
      keep->body.append(text);
    }
    blockStart.push_back(offset);
    offset += text.size();
    return text;
  });
  if (written && remember && offset <= std::numeric_limits<uint32_t>::max()) {
    // Where each observation begins in the file, its lines' ends having been
    // counted from the beginning of their block.
    std::vector<uint32_t> rowStart(static_cast<size_t>(n) + 1);
    rowStart[0] = static_cast<uint32_t>(head.size());
    for (Eigen::Index t = 0; t < n; ++t)
      rowStart[static_cast<size_t>(t) + 1] =
          static_cast<uint32_t>(blockStart[static_cast<size_t>(t / rowsPerBlock)] + rowEnd[static_cast<size_t>(t)]);
    RememberWritten(path, sets, std::move(rowStart));
  }
  return written;
}

// The head of a file of the sets' series: their number and their names.
std::string FileHead(std::initializer_list<const SeriesSet*> sets) {
  std::string names;
  size_t m = 0;
  for (const SeriesSet* set : sets)
    for (const std::string& name : set->names) {
      names += Utf8ToCp1252(WrittenText(name));
      names += "\r\n";
      ++m;
    }
  return WrittenInteger(static_cast<int>(m)) + "\r\n" + names;
}

}  // namespace

void SetVariableFileFormattingThreads(int threads) { gFormattingThreads = std::max(1, threads); }

void SetWrittenVariableFileMemory(WrittenFileMemory memory) {
  WrittenFiles& kept = KeptWrittenFiles();
  const std::lock_guard lock(kept.mutex);
  kept.memory = memory;
  if (memory == WrittenFileMemory::kOff) kept.files.clear();
}

bool WriteVariableFile(const std::filesystem::path& path, const SeriesSet& series) {
  return WriteSeriesColumns(path, {&series});
}

bool WriteJoinedVariableFile(const std::filesystem::path& path, const SeriesSet& first, const SeriesSet& second) {
  return WriteSeriesColumns(path, {&first, &second});
}

PairWritten WriteVariableFileAndJoined(const std::filesystem::path& path, const SeriesSet& series,
                                       const std::filesystem::path& joinedPath, const SeriesSet& first) {
  const Eigen::Index n = series.values.rows(), mFirst = first.values.cols();
  const bool fits = series.values.cols() > 0 && mFirst > 0 && first.values.rows() == n &&
                    static_cast<Eigen::Index>(first.names.size()) == mFirst;
  if (!fits) {
    const bool written = WriteVariableFile(path, series);
    return {written, WriteJoinedVariableFile(joinedPath, first, series)};
  }
  KeptRows kept;
  PairWritten out;
  out.file = WriteSeriesColumns(path, {&series}, &kept);
  if (!out.file || kept.blockStart.size() * static_cast<size_t>(kept.rowsPerBlock) < static_cast<size_t>(n)) {
    out.joined = WriteJoinedVariableFile(joinedPath, first, series);
    return out;
  }
  // Each observation: the first set's values, then the row of the file
  // just written, as it was written.
  const std::string head = FileHead({&first, &series});
  constexpr Eigen::Index kRowsPerPiece = 2048;
  std::string piece;
  const bool remember = KeepingNewFiles();
  std::vector<uint32_t> rowStart;
  size_t offset = head.size();
  if (remember) rowStart.reserve(static_cast<size_t>(n) + 1);
  Eigen::Index t = 0;
  bool headWritten = false;
  out.joined = ReplaceHandOverFileContents(joinedPath, [&]() -> std::string_view {
    if (!headWritten) {
      headWritten = true;
      return head;
    }
    piece.clear();
    char number[kFileNumberTextMax];
    for (const Eigen::Index stop = std::min(n, t + kRowsPerPiece); t < stop; ++t) {
      if (remember) rowStart.push_back(static_cast<uint32_t>(offset + piece.size()));
      for (Eigen::Index k = 0; k < mFirst; ++k) {
        piece.append(number, static_cast<size_t>(WriteNumToFileText(number, first.values(t, k)) - number));
        piece += "\r\n";
      }
      piece += kept.Row(t);
    }
    offset += piece.size();
    return piece;
  });
  if (out.joined && remember && offset <= std::numeric_limits<uint32_t>::max()) {
    rowStart.push_back(static_cast<uint32_t>(offset));
    RememberWritten(joinedPath, {&first, &series}, std::move(rowStart));
  }
  const std::lock_guard lock(KeptText().mutex);
  KeptText().values = series.values;
  KeptText().rows = std::move(kept);
  return out;
}

namespace {

// The lines of a file's bytes one after the other, each without its CR LF
// or LF; no copies of the lines are made.
class LineCursor {
 public:
  explicit LineCursor(std::string_view bytes) : bytes_(bytes) {}
  bool atEnd() const { return at_ >= bytes_.size(); }
  std::string_view next() {
    const size_t end = bytes_.find('\n', at_);
    size_t stop = end;
    if (stop > at_ && bytes_[stop - 1] == '\r') --stop;
    const std::string_view line = bytes_.substr(at_, stop - at_);
    at_ = end + 1;
    return line;
  }
  std::string_view rest() const { return at_ < bytes_.size() ? bytes_.substr(at_) : std::string_view(); }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

// Memory for the bytes of the files read, kept from one read to the next.
// Memory the system hands out afresh costs a fault for every page, and on
// a virtual machine the system's first copy into each page costs again: a
// program that reads several large hand-over files one after the other
// reads them all into the same pages.
struct ReadRegion {
  std::mutex mutex;
  char* data = nullptr;
  size_t capacity = 0;
};

ReadRegion& KeptReadRegion() {
  static ReadRegion region;  // never unmapped: it lives as long as the program
  return region;
}

// The whole of a regular file, as ReadFileContents reads it, into a buffer
// that is not cleared first: a hand-over file of tens of megabytes would
// otherwise be written twice, with zeros and then with its bytes. The
// buffer is the kept region when no other thread reads into it meanwhile.
class FileBytes {
 public:
  FileBytes() : kept_(KeptReadRegion().mutex, std::try_to_lock) {}
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  ~FileBytes() {
    if (data_ && !kept_.owns_lock()) munmap(data_, capacity_);
  }

  // False, with cause, when the file cannot be opened or read.
  bool Read(const std::filesystem::path& path, std::string& cause) {
    RegularFile file(path);
    if (!file.ok()) {
      cause = file.cause();
      return false;
    }
    // The size at the open is a first guess: a file that grows meanwhile is read on.
    size_t capacity = static_cast<size_t>(file.size()) + 64 * 1024;
    if (!Reserve(capacity, 0)) {
      cause = "the file is too large to be read";
      return false;
    }
    capacity = capacity_;
    while (true) {
      const size_t ask = capacity - size_;
      const size_t got = file.ReadAt(size_, ask, data_ + size_);
      size_ += got;
      if (file.readError() != 0) {
        cause = ErrorText(file.readError());
        return false;
      }
      if (got < ask) return true;
      if (!Reserve(2 * capacity, size_)) {
        cause = "the file is too large to be read";
        return false;
      }
      capacity = capacity_;
    }
  }
  std::string_view view() const { return {data_, size_}; }

 private:
  // Room for capacity bytes, the first `keep` of them kept. The buffer is
  // mapped with its pages in place: filling megabytes of fresh memory page
  // by page costs a fault for every page, which on a virtual machine takes
  // longer than reading the bytes.
  bool Reserve(size_t capacity, size_t keep) {
    if (data_ && capacity <= capacity_) return true;
    void* p = mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (p == MAP_FAILED) return false;
    if (keep > 0) std::memcpy(p, data_, keep);
    if (data_) munmap(data_, capacity_);
    data_ = static_cast<char*>(p);
    capacity_ = capacity;
    if (kept_.owns_lock()) {
      KeptReadRegion().data = data_;
      KeptReadRegion().capacity = capacity_;
    }
    return true;
  }
  std::unique_lock<std::mutex> kept_;
  char* data_ = kept_.owns_lock() ? KeptReadRegion().data : nullptr;
  size_t capacity_ = kept_.owns_lock() ? KeptReadRegion().capacity : 0;
  size_t size_ = 0;
};

}  // namespace

namespace {

// A file's value lines cut into pieces of whole lines, read side by side.
// The pieces only share out the work: every value still lands in its own
// place, so what is read does not depend on the pieces or the threads.
constexpr size_t kBytesPerPiece = size_t{1} << 20;
constexpr int kMostPieces = 16;

std::vector<std::string_view> WholeLinePieces(std::string_view body) {
  const size_t want = std::clamp<size_t>(body.size() / kBytesPerPiece, 1, kMostPieces);
  std::vector<std::string_view> pieces;
  size_t from = 0;
  for (size_t p = 1; p <= want && from < body.size(); ++p) {
    size_t to = p == want ? body.size() : std::max(from, body.size() / want * p);
    if (to < body.size()) {
      const size_t end = body.find('\n', to);
      to = end == std::string_view::npos ? body.size() : end + 1;
    }
    pieces.push_back(body.substr(from, to - from));
    from = to;
  }
  return pieces;
}

// The numbers of the piece's lines into the values, the first of them the
// value of line `first` (counted from the first value line, row by row).
// The piece's first line that holds no number, counted as `first` is;
// npos when every line holds one.
size_t ReadValueLines(std::string_view piece, size_t first, Eigen::MatrixXd& values) {
  const size_t m = static_cast<size_t>(values.cols());
  Eigen::Index t = static_cast<Eigen::Index>(first / m), k = static_cast<Eigen::Index>(first % m);
  LineCursor lines(piece);
  for (size_t line = first; !lines.atEnd(); ++line) {
    const std::optional<double> v = NumberOfLine(lines.next());
    if (!v) return line;
    values(t, k) = *v;
    if (++k == values.cols()) {
      k = 0;
      ++t;
    }
  }
  return std::string_view::npos;
}

// The text of the piece's line `line` (counted as ReadValueLines counts).
std::string_view ValueLine(std::string_view piece, size_t first, size_t line) {
  LineCursor lines(piece);
  for (size_t at = first; at < line && !lines.atEnd(); ++at) lines.next();
  return lines.atEnd() ? std::string_view() : lines.next();
}

ReadFailure OtherCount(const std::filesystem::path& path, Eigen::Index held, int observations) {
  return ReadFailure::OfFile(path,
                             "it holds " + std::to_string(held) + " observations, not " + std::to_string(observations));
}

}  // namespace

ReadResult<SeriesSet> ReadVariableFile(const std::filesystem::path& path, int observations) {
  // A set that holds a value no reading gives (a NaN written) is never kept
  // (AsReadBack), so that it is refused as its file is.
  if (std::optional<SeriesSet> written = KeptWritten(path)) {
    if (observations >= 0 && written->values.rows() != observations)
      return OtherCount(path, written->values.rows(), observations);
    return *std::move(written);
  }
  FileBytes file;
  std::string cause;
  if (!file.Read(path, cause)) return UnreadFileFailure(path, cause);
  const std::string_view bytes = file.view();
  if (bytes.empty()) return EmptyFileFailure(path);
  const auto bad = [&](std::string why) {
    return ReadFailure::OfFile(path, ReadFailure::Problem::BadLine, std::move(why));
  };
  const auto cut = [&](std::string why) {
    return ReadFailure::OfFile(path, ReadFailure::Problem::CutShort, std::move(why));
  };
  // The writers end every line, so a last line without its end was cut short.
  if (bytes.back() != '\n') return cut("the last line is cut short");
  LineCursor lines(bytes);
  const std::string_view countLine = lines.next();
  if (countLine.size() > kHandOverLineLimit) return LongLineFailure(path, 1);
  const std::optional<int> m = IntegerOfLine(countLine);
  if (!m || *m < 0) return bad("the count of series is no whole number of 0 or more");
  SeriesSet s;
  if (*m == 0) {
    if (!lines.atEnd()) return bad("a file of no series holds more lines");
    s.values.resize(0, 0);
    return s;
  }
  for (int k = 1; k <= *m; ++k) {
    if (lines.atEnd()) return cut("the names are cut short");
    const std::string_view name = lines.next();
    if (name.size() > kHandOverLineLimit) return LongLineFailure(path, static_cast<size_t>(k) + 1);
    s.names.push_back(TextOfLine(name));
  }
  // A value file of a large model holds a million lines: its pieces are
  // counted, and then read, on threads of their own.
  const std::vector<std::string_view> pieces = WholeLinePieces(lines.rest());
  std::vector<size_t> firstLine(pieces.size() + 1, 0);
  RunChunks(static_cast<int>(pieces.size()),
            [&](int p) { firstLine[static_cast<size_t>(p) + 1] = CountLineEnds(pieces[static_cast<size_t>(p)]); });
  for (size_t p = 1; p <= pieces.size(); ++p) firstLine[p] += firstLine[p - 1];
  const size_t valueCount = firstLine.back();
  if (valueCount % static_cast<size_t>(*m) != 0) return cut("the values do not fill whole observations");
  const size_t n = valueCount / static_cast<size_t>(*m);
  if (observations >= 0 && n != static_cast<size_t>(observations))
    return OtherCount(path, static_cast<Eigen::Index>(n), observations);
  s.values.resize(static_cast<Eigen::Index>(n), *m);
  std::vector<size_t> badLine(pieces.size(), std::string_view::npos);
  RunChunks(static_cast<int>(pieces.size()), [&](int p) {
    const auto i = static_cast<size_t>(p);
    badLine[i] = ReadValueLines(pieces[i], firstLine[i], s.values);
  });
  for (size_t i = 0; i < pieces.size(); ++i)
    if (badLine[i] != std::string_view::npos) {
      // The count line and the m name lines come before the values.
      const size_t lineNumber = badLine[i] + 2 + static_cast<size_t>(*m);
      const std::string_view line = ValueLine(pieces[i], firstLine[i], badLine[i]);
      if (line.size() > kHandOverLineLimit) return LongLineFailure(path, lineNumber);
      return NoNumberFailure(path, lineNumber, line);
    }
  return s;
}

std::optional<SeriesSet> JoinSeries(const SeriesSet& first, const SeriesSet& second) {
  const Eigen::Index n = first.values.cols() > 0 ? first.values.rows() : second.values.rows();
  if ((first.values.cols() > 0 && first.values.rows() != n) || (second.values.cols() > 0 && second.values.rows() != n))
    return std::nullopt;
  SeriesSet s;
  s.names = first.names;
  s.names.insert(s.names.end(), second.names.begin(), second.names.end());
  s.values.resize(n, first.values.cols() + second.values.cols());
  if (first.values.cols() > 0) s.values.leftCols(first.values.cols()) = first.values;
  if (second.values.cols() > 0) s.values.rightCols(second.values.cols()) = second.values;
  return s;
}

}  // namespace tav
