#pragma once
// The forms of MATRIX. They hand matrices to one another only through the
// store in the work folder (files/matrix_store.h); what they pass along the
// chain is the session value below.
#include <filesystem>
#include <memory>
#include <string>

#include "files/matrix_store.h"
#include "platform/ui.h"

namespace tav {

struct MatrixSession {
  std::filesystem::path workFolder;
  // How the store's files are renamed when it is renumbered; a scripted run
  // may stop the program between two renames to test the recovery.
  MatrixFileRename rename = RenameWithoutReplacing;
  std::filesystem::path folder() const { return MatrixFolder(workFolder); }
};

std::unique_ptr<ui::Form> MakeMatrix1(const MatrixSession& session);
std::unique_ptr<ui::Form> MakeMatrixIn(const MatrixSession& session);
std::unique_ptr<ui::Form> MakeMatrixView(const MatrixSession& session);
std::unique_ptr<ui::Form> MakeMatrixCalc(const MatrixSession& session);

// Shows the form of that name ("Matrix1", "MatrixIn", "MatrixView",
// "MatrixCalc") with the session passed on.
void ShowMatrixForm(const std::string& name, const MatrixSession& session);

}  // namespace tav
