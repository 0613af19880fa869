#pragma once
// The choice of the integration grid size m on NLIntegration: steps of 100,
// never below 100, 500 as the default the user can return to. The form shows
// what this value says.
#include <cstdint>
#include <string>

namespace tav {

struct IntegrationGridChoice {
  int16_t m = 500;

  void up();
  void down();
  void reset() { m = 500; }

  bool downEnabled() const { return m > 100; }
  bool resetEnabled() const { return m != 500; }
  // The offer to keep m as the default stands while m differs from it.
  bool defaultOffered() const { return m != 500; }
  std::string defaultCaption() const;  // "Make m = 600 the default value"
  std::string chooseCaption() const;   // "Choose m = 600"
};

// The form's explanation of the integration method, for the current m.
std::string IntegrationExplanation(int16_t m);

}  // namespace tav
