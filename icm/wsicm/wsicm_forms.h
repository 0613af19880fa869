#pragma once
// The WSICM test of the constant-mean GARCH model that the GARCH program
// estimated last, on the series it was estimated from (GARCHMODEL.TMP and
// GARCHDATA.TMP in the data folder): WSICM0 explains the test and offers the
// paper, WSICM1 takes the options, computes the statistic and its bootstrap
// p-value and appends its text to OUTPUT.TMP. The host registers both and
// shows "WSICM0" by name; both return through the host's hook.
#include <cstdint>
#include <functional>
#include <string>

namespace tav {

inline constexpr const char* kWsicmAboutForm = "WSICM0";
inline constexpr const char* kWsicmTestForm = "WSICM1";

struct WsicmFormOptions {
  // Back to the host's menu (the GARCH program's "GARCHPostfit").
  std::function<void()> showMenu;
  // The name of the estimated model, "ARCH(p)" or "GARCH(p,q)"; empty: made
  // from the lag counts of GARCHMODEL.TMP.
  std::function<std::string()> modelName;
  // The seed of the bootstrap's random numbers; empty: a fresh one each test.
  std::function<uint32_t()> seed;
  // Threads of the bootstrap; 0: every core of the machine.
  int workers = 0;
};

void RegisterWsicmForms(const WsicmFormOptions& options);

}  // namespace tav
