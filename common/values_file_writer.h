#pragma once
// An INPUT1.RAN written while its values are still being read, a block of
// observations at a time, so that a large data set is never held whole in
// memory: each block goes straight to its place in the variables' runs of
// records. The runs are laid out for as many observations as the source
// may hold; when fewer turn out to be observations, the runs are moved
// together at the end. The finished file is byte for byte the one
// WriteDataMatrix writes of the same values (as a scratch file). The disk
// is told to begin on it every megabyte, so that the pair commit's flush
// waits less.
#include <Eigen/Dense>

#include <filesystem>
#include <string>
#include <vector>

#include "common/dataset_files.h"

namespace tav {

class ValuesFileWriter {
 public:
  // A fresh file at path (one there before is unlinked, never truncated)
  // with room for up to maxRows observations. A failure is kept for Finish.
  ValuesFileWriter(const std::filesystem::path& path, Eigen::Index maxRows);
  ~ValuesFileWriter();
  ValuesFileWriter(const ValuesFileWriter&) = delete;
  ValuesFileWriter& operator=(const ValuesFileWriter&) = delete;

  // Observations first .. first + block.rows() - 1 of the variables
  // 1 .. block.cols(). A variable that first comes in a later block is
  // missing in the observations before that block.
  void Rows(Eigen::Index first, const Eigen::Ref<const Eigen::MatrixXd>& block);

  // Completes the file for header.n observations of header.k variables:
  // the header, the missing values of late variables, the runs moved
  // together. False, with cause, when the header is one the readers refuse,
  // a value is not a finite number or the file cannot be written; the file
  // is then removed.
  bool Finish(const DataSetHeader& header, std::string* cause = nullptr);

 private:
  bool Write(const char* bytes, std::size_t size, uint64_t at);
  bool Fill(Eigen::Index column, Eigen::Index from, Eigen::Index to, double value);

  std::filesystem::path path_;
  int fd_ = -1;
  Eigen::Index maxRows_;
  std::vector<Eigen::Index> firstRow_;  // per variable: the first observation written
  std::vector<char> buffer_;
  static constexpr uint64_t kBytesBeforeWriteBack = uint64_t{1} << 20;
  uint64_t unflushed_ = 0;  // bytes written since the disk was last asked to begin
  bool finite_ = true;
  std::string error_;
};

}  // namespace tav
