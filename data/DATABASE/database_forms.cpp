#include <memory>

#include "data/DATABASE/database_program.h"
#include "data/data_check_forms.h"
#include "data/installation.h"
#include "platform/ui.h"

namespace tav {

std::unique_ptr<ui::Form> MakeMDBase();
std::unique_ptr<ui::Form> MakeDBaseAdd();
std::unique_ptr<ui::Form> MakeDBaseRemove();
std::unique_ptr<ui::Form> MakeDBaseRetrieve();

void RegisterDatabaseForms() {
  RegisterInstallationForms();
  RegisterDataCheckForms();
  ui::RegisterForm("MDBASE", MakeMDBase);
  ui::RegisterForm("DBaseAdd", MakeDBaseAdd);
  ui::RegisterForm("DBaseRemove", MakeDBaseRemove);
  ui::RegisterForm("DBaseRetrieve", MakeDBaseRetrieve);
}

}  // namespace tav
