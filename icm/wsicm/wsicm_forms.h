#pragma once
// The WSICM test of the constant-mean GARCH model that the GARCH program
// estimated last, on the series it was estimated from (GARCHMODEL.TMP and
// GARCHDATA.TMP in the data folder): WSICM0 explains the test and offers the
// paper, WSICM1 takes the options, computes the statistic and its bootstrap
// p-value and appends its text to OUTPUT.TMP. The host shows WSICM0 with its
// options; WSICM1 receives them from WSICM0, and both return through the
// host's hook with the settings to offer at the next test.
#include <cstdint>
#include <functional>
#include <string>

namespace tav {

inline constexpr const char* kWsicmAboutForm = "WSICM0";
inline constexpr const char* kWsicmTestForm = "WSICM1";

// The settings of the last "Continue", which stay for the program's run.
struct WsicmKeptSettings {
  double a = .9, b = .5, c = 5;
  int samples = 500;
  int lags = 0;  // 0: no test yet (the boxes show their defaults)
};

struct WsicmFormOptions {
  // Back to the host's menu (the GARCH program's "GARCHPostfit"), with the
  // settings the host hands to the next test.
  std::function<void(const WsicmKeptSettings&)> showMenu;
  // The name of the estimated model, "ARCH(p)" or "GARCH(p,q)"; empty: made
  // from the lag counts of GARCHMODEL.TMP.
  std::string modelName;
  // The seed of the bootstrap's random numbers; empty: a fresh one each test.
  std::function<uint32_t()> seed;
  // Threads of the bootstrap; 0: every core of the machine.
  int workers = 0;
  WsicmKeptSettings kept;
  // The host's write of its session text, made when the frame is closed on
  // a WSICM form, after the results shown have joined that text.
  std::function<void()> keepOnLeaving;
};

// Shows WSICM0 as the main form, made for these options.
void ShowWsicmForms(const WsicmFormOptions& options);
// WSICM1, shown by WSICM0's Continue.
void ShowWsicmTestForm(const WsicmFormOptions& options);

}  // namespace tav
