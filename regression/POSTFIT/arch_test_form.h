#pragma once
// The ARCH test window: the LM test of ARCH(p) in the residuals of the last
// model, for the order p alone or for every order from 1 to p. Each order is
// tested once while ARCHDONE.TMP lasts.
#include <set>
#include <string>
#include <vector>

#include "files/session_file_names.h"
#include "platform/ui.h"

namespace tav::postfit {

class ArchTestWindow : public ui::Form {
 public:
  ArchTestWindow();
  ui::Control *Label0, *Text1, *Option1, *Option2, *Label1, *OrderValue, *pdown, *pup, *Test, *Done, *SampleSize,
      *List1;

 private:
  void FormLoad();
  void UpdateOrderOptions();
  void ConductTest();
  std::vector<double> ResidualSample(std::string* name) const;
  void SetOrder(int p);

  int p_ = 1;
  std::set<int> done_;
  std::string header_;
};

}  // namespace tav::postfit
