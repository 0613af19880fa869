/*
 * Turns a form name into a factory that holds its own copy of the session; a name other than the
 * first three opens the form from MakeMatrixCalc.
 */
#include "tools/MATRIX/matrix_forms.h"

#include "common/form_display.h"

namespace tav {

void ShowMatrixForm(const std::string& name, const MatrixSession& session) {
  ui::FormFactory make;
  if (name == "Matrix1")
    make = [session] { return MakeMatrix1(session); };
  else if (name == "MatrixIn")
    make = [session] { return MakeMatrixIn(session); };
  else if (name == "MatrixView")
    make = [session] { return MakeMatrixView(session); };
  else
    make = [session] { return MakeMatrixCalc(session); };
  ShowMainForm(name, make);
}

}  // namespace tav
