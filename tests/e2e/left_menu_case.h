#pragma once
// A case of the tables in which a program's frame is closed on its menu, or
// on a form the menu leads to, after an estimate: the steps taken from the
// menu before the close, and how often the session text must then have
// reached the output text.
#include <ostream>
#include <string>
#include <vector>

namespace tav::test {

struct LeftMenuCase {
  const char* kase;
  std::vector<std::string> steps;  // from the menu, before the close
  long kept = 1;                   // the times the text reaches the output text
};

inline void PrintTo(const LeftMenuCase& c, std::ostream* os) { *os << c.kase; }

}  // namespace tav::test
