// The texts of the WSICM test: the model text's columns and labels, the
// option lines, and the explanation naming the model.
#include "text/icm/wsicm_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tav {
namespace {

TEST(WsicmText, ModelTextPutsEveryValueInColumnTwelve) {
  GarchWsicmModel m{-.0123456, 1.5, std::vector<double>(10, .01), {.25, 0}};
  m.beta[1] = 0;
  const std::string t = WsicmModelText("Returns", 500, "GARCH(10,2)", m, '.');
  EXPECT_EQ(t,
            "Time series:\r\nReturns\r\nNumber of observations: n = 500\r\nModel: GARCH(10,2)\r\nML estimates:\r\n"
            "mu =       -0.012346\r\n"
            "delta =    1.500000\r\n"
            "beta(1) =  0.010000\r\n"
            "beta(2) =  0.000000 [Skipped lag]\r\n"
            "beta(3) =  0.010000\r\nbeta(4) =  0.010000\r\nbeta(5) =  0.010000\r\nbeta(6) =  0.010000\r\n"
            "beta(7) =  0.010000\r\nbeta(8) =  0.010000\r\nbeta(9) =  0.010000\r\n"
            // Ten characters: beta(10)'s label is cut after its "=".
            "beta(10) = 0.010000\r\n"
            "gamma(1) = 0.250000\r\n"
            "gamma(2) = 0.000000 [Skipped lag]\r\n");
  // gamma(10) loses its "=" to the cut; q = 0 ends the text with the betas.
  GarchWsicmModel g{0, 1, {.1}, std::vector<double>(10, .05)};
  EXPECT_NE(WsicmModelText("r", 9, "GARCH(1,10)", g, '.').find("gamma(10)  0.050000\r\n"), std::string::npos);
  const std::string arch = WsicmModelText("r", 9, "ARCH(1)", {0, 1, {.1}, {}}, ',');
  EXPECT_EQ(arch.substr(arch.size() - 21), "beta(1) =  0,100000\r\n");
}

TEST(WsicmText, OptionLinesWithTheDefaults) {
  EXPECT_EQ(WsicmOptionsText(.9, .5, 22, 5, 500),
            "\r\nWSICM test options:\r\nWeights: w(m) = .9^m\r\nMaximum lag: Ln = n^.5 = 22\r\n"
            "Integration range: [-c,c] with c = 5\r\nNumber of bootstrap samples = 500\r\n");
}

TEST(WsicmText, ExplanationNamesTheModelThreeTimes) {
  const std::string t = WsicmAboutText("ARCH(1)", WsicmPaperAddress("https://h.example/"));
  std::size_t count = 0;
  for (std::size_t at = t.find("ARCH(1)"); at != std::string::npos; at = t.find("ARCH(1)", at + 1)) ++count;
  EXPECT_EQ(count, 3u);
  EXPECT_NE(t.find("downloadable from URL https://h.example/ICM_TS.PDF\r\n"), std::string::npos);
}

TEST(WsicmText, FixedDecimalsTakeTheGivenMark) {
  EXPECT_EQ(WsicmFixed(.123456, 4, '.'), "0.1235");
  EXPECT_EQ(WsicmFixed(12.5, 1, ','), "12,5");
  EXPECT_EQ(WsicmFixed(1.0 / 3, 5, '.'), "0.33333");
}

}  // namespace
}  // namespace tav
