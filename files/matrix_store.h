#pragma once
// The matrix calculator's store: the folder MATRICES under the work folder
// with one matrix file a matrix (M0000000.TMP, M0000001.TMP, ... in the
// order the matrices were stored), the list of matrices to view (VIEW.TMP)
// and, while the store is renumbered, files named M<number>.NWT.
//
// A matrix file is lines ended by CR LF: the name between double quotes,
// then "rows,columns", then the values one a line, row by row, each as the
// shortest text that reads back to the same double.
//
// The store never loses a matrix. It is renumbered by renaming files, never
// by copying and deleting, and no rename replaces a file; a renumbering cut
// short (the program killed between two renames) leaves every matrix under
// some name of the store, and the next renumbering finds the .NWT files and
// puts the matrices back in their order first. A matrix file that cannot be
// read is reported and kept. Files are deleted only inside the store.
#include <Eigen/Core>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "files/read_failure.h"

namespace tav {

struct StoredMatrix {
  std::string name;  // one line, without surrounding blanks and quotes
  Eigen::MatrixXd values;
  bool operator==(const StoredMatrix&) const = default;
};

// The largest number of rows and of columns a stored matrix may have.
inline constexpr int kMaxMatrixFileDimension = 32767;

std::string MatrixFileText(const StoredMatrix& m);
// The name line taken whole and its quotes stripped; then the counts and the
// values as items separated by commas or line breaks. A count outside 1 to
// 32767, a missing item or one that is no number fails with the cause.
ReadResult<StoredMatrix> ParseMatrixFileText(std::string_view text, const std::filesystem::path& path = {});
ReadResult<StoredMatrix> ReadMatrixFile(const std::filesystem::path& path);
// Written beside the target and renamed into place. False (with cause) when
// that fails; the target is then as it was.
bool WriteMatrixFile(const std::filesystem::path& path, const StoredMatrix& m, std::string* cause = nullptr);

// A name is one line: no carriage return or line feed in it, and not empty
// once trimmed.
bool IsValidMatrixName(std::string_view name);

std::filesystem::path MatrixFolder(const std::filesystem::path& workFolder);
// "M" and the number in seven digits, with the extension (".TMP", ".NWT").
std::string MatrixFileName(int number, std::string_view extension = ".TMP");
// The files M*.TMP of the folder (case ignored) in ascending order of their
// upper-case names; VIEW.TMP and the .NWT files are not among them.
std::vector<std::filesystem::path> ListMatrixFiles(const std::filesystem::path& folder);

// Renames one file to a name that does not exist yet; false when it cannot.
// Tests pass one that fails, or stops the run, at a chosen call.
using MatrixFileRename = std::function<bool(const std::filesystem::path& from, const std::filesystem::path& to)>;
bool RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

struct MatrixStoreRenumbering {
  std::vector<std::filesystem::path> files;  // the store's files in order afterwards
  std::filesystem::path nextFree;            // where the next new matrix is written
  bool complete = false;                     // false: a rename failed; every file is still in the store
  std::string failure;                       // the file that could not be renamed, when not complete
};

// Numbers the matrix files from 0 without gaps, keeping their order, after
// putting back the files of a renumbering that was cut short. Creates the
// folder when it is missing. When a rename fails the files keep the names
// they have (the next renumbering goes on from there) and nextFree is a
// name past every number in use.
MatrixStoreRenumbering RenumberMatrixFiles(const std::filesystem::path& folder,
                                           const MatrixFileRename& rename = RenameWithoutReplacing);

// VIEW.TMP: the upper-case paths of the matrices to show, one a line
// between double quotes.
std::filesystem::path MatrixViewListPath(const std::filesystem::path& folder);
bool WriteMatrixViewList(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& paths);
// The paths named in VIEW.TMP, each resolved to the store's file of that
// name; a missing list is an empty one. A line that names a file outside the
// store, or no matrix file, is kept as it stands (the view reports it) but
// never deleted: see DeleteStoredMatrix.
std::vector<std::filesystem::path> ReadMatrixViewList(const std::filesystem::path& folder);
// The store's own file for a path: the file of the same name (case ignored)
// directly inside the folder and named M*.TMP; empty when there is none.
std::filesystem::path StoreFileFor(const std::filesystem::path& folder, const std::filesystem::path& path);
// Deletes the matrix file only when StoreFileFor finds it in the store.
bool DeleteStoredMatrix(const std::filesystem::path& folder, const std::filesystem::path& path);

// What "Delete all" removes: every matrix file, left-over .NWT file and the
// view list; other files in the folder stay.
std::vector<std::filesystem::path> StoreFilesToDelete(const std::filesystem::path& folder);
// Deletes them; returns those that could not be deleted.
std::vector<std::filesystem::path> DeleteAllStoredMatrices(const std::filesystem::path& folder);

// The step-by-step inversion's text, handed to the text editor: the file
// GAUSSJORDAN.TMP of the work folder, replaced whole.
std::filesystem::path GaussJordanTextPath(const std::filesystem::path& workFolder);
bool WriteGaussJordanText(const std::filesystem::path& workFolder, const std::string& text);

}  // namespace tav
