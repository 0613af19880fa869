#include "text/core/information_criteria_text.h"

#include "text/core/numtext.h"
#include "text/core/text_lines.h"

namespace tav {
namespace {

constexpr size_t kLabelColumn = 26;

std::string CriterionLine(std::string label, const std::string& value) {
  if (label.size() < kLabelColumn) label.append(kLabelColumn - label.size(), ' ');
  return label + " " + value;
}

}  // namespace

std::vector<std::string> InformationCriteriaLines(double akaike, double hannanQuinn, double schwarz,
                                                  std::string_view pattern) {
  const auto value = [&](double v) { return std::string(TrimBlanks(FormatNum(v, pattern))); };
  return {CriterionLine("     Akaike:", value(akaike)), CriterionLine("     Hannan-Quinn:", value(hannanQuinn)),
          CriterionLine("     Schwarz:", value(schwarz))};
}

std::string InformationCriteriaBlock(double akaike, double hannanQuinn, double schwarz, std::string_view pattern) {
  std::string text = CriterionLine("Information criteria:", "") + kCrLf;
  for (const std::string& line : InformationCriteriaLines(akaike, hannanQuinn, schwarz, pattern)) text += line + kCrLf;
  return text;
}

}  // namespace tav
