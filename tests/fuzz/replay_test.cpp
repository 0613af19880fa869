// Replays each fuzz target's corpus, and a fixed number of seeded mutations
// of it, as an ordinary test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <vector>

#include "tests/fuzz/fuzz_target.h"

namespace tav::test {
namespace {
std::map<std::string, FuzzFunction>& Targets() {
  static std::map<std::string, FuzzFunction> t;
  return t;
}

std::vector<std::string> Corpus(const std::string& name) {
  std::vector<std::string> inputs;
  const std::filesystem::path dir = std::filesystem::path(TAVOLIN_FUZZ_CORPUS) / name;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream os;
    os << in.rdbuf();
    inputs.push_back(os.str());
  }
  return inputs;
}

constexpr int kMutationsPerTarget = 1000;

void Feed(FuzzFunction f, const std::string& bytes) { f(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()); }

TEST(FuzzCorpus, EveryTargetSurvivesItsCorpusAndMutations) {
  ASSERT_FALSE(Targets().empty());
  for (const auto& [name, f] : Targets()) {
    SCOPED_TRACE(name);
    const auto corpus = Corpus(name);
    ASSERT_FALSE(corpus.empty()) << "no corpus for " << name;
    std::mt19937 rng(20261217);
    for (const std::string& input : corpus) Feed(f, input);
    // A fixed number of mutations a target, taken from the inputs in turn,
    // so a corpus that grows with each fuzzing run does not lengthen the test.
    for (int m = 0; m < kMutationsPerTarget; ++m) {
      std::string bytes = corpus[static_cast<size_t>(m) % corpus.size()];
      const int edits = 1 + static_cast<int>(rng() % 4);
      for (int e = 0; e < edits; ++e) {
        const size_t at = bytes.empty() ? 0 : rng() % (bytes.size() + 1);
        switch (rng() % 3) {
          case 0:
            bytes.insert(bytes.begin() + static_cast<long>(at), static_cast<char>(rng()));
            break;
          case 1:
            if (at < bytes.size()) bytes.erase(at, 1);
            break;
          default:
            if (at < bytes.size()) bytes[at] = static_cast<char>(rng());
            break;
        }
      }
      Feed(f, bytes);
    }
  }
}
}  // namespace

bool RegisterFuzzTarget(const std::string& name, FuzzFunction f) {
  Targets()[name] = f;
  return true;
}

}  // namespace tav::test
