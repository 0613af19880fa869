#include "common/model_settings.h"

#include "common/session.h"

namespace tav {

namespace {
bool SwitchOn(int levelSwitch) { return levelSwitch <= 0 || S().LevelSwitches[static_cast<size_t>(levelSwitch)] == 1; }

ModelTraits& Traits() {
  static ModelTraits traits;
  return traits;
}
}  // namespace

NextForm LagsForTimeSeries(int levelSwitch) {
  return NextForm(std::function<std::string()>(
      [levelSwitch] { return S().DataType > 0 && SwitchOn(levelSwitch) ? "SelectLags" : "SelectConstants"; }));
}

NextForm TimePolynomialsForTimeSeries(int levelSwitch) {
  return NextForm(std::function<std::string()>(
      [levelSwitch] { return S().DataType > 0 && SwitchOn(levelSwitch) ? "ChebishevPol" : "ModelForY1"; }));
}

ModelSettings& ModelSet() {
  static ModelSettings s;
  return s;
}

const ModelTraits& CurrentModelTraits() { return Traits(); }
void SetCurrentModelTraits(const ModelTraits& traits) { Traits() = traits; }

}  // namespace tav
