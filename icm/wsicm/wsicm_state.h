#pragma once
// What the two WSICM forms share for the program's run: the host's options
// and the test settings, which stay from one "Continue" to the next.
#include "icm/wsicm/wsicm_forms.h"

namespace tav {

struct WsicmSettingsState {
  double a = .9, b = .5, c = 5;
  int samples = 500;
  int lags = 0;
};

WsicmFormOptions& WsicmHost();
WsicmSettingsState& WsicmSettingsKept();
void BackToWsicmHost();

}  // namespace tav
