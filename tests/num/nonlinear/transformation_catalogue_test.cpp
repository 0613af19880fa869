#include "num/nonlinear/transformation_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tav {
namespace {

// The menu positions (from 1) of the texts the builder would list.
std::vector<int> MenuPositions(int n, int dataType) {
  const auto full = FullTransformationCatalogue();
  std::vector<int> positions;
  for (const std::string& text : ApplicableTransformations(n, dataType)) {
    const auto it = std::find_if(full.begin(), full.end(), [&](const CatalogueEntry& e) { return e.text == text; });
    positions.push_back(static_cast<int>(it - full.begin()) + 1);
  }
  return positions;
}

std::vector<int> Range(std::initializer_list<std::pair<int, int>> spans) {
  std::vector<int> out;
  for (auto [from, to] : spans)
    for (int i = from; i <= to; ++i) out.push_back(i);
  return out;
}

TEST(TransformationCatalogue, ListsTheEntriesThatAcceptTheSelection) {
  struct Case {
    int n;
    int dataType;
    std::vector<int> expected;
  };
  const std::vector<Case> cases = {
      {0, 0, {}},
      {1, 0, Range({{1, 5}, {14, 29}, {36, 49}})},
      {1, 1, Range({{1, 5}, {14, 29}, {36, 42}, {45, 49}})},
      {2, 0, Range({{1, 6}, {14, 38}, {45, 49}})},
      {3, 0, Range({{1, 5}, {7, 8}, {13, 16}, {14, 29}, {30, 30}, {33, 38}, {45, 49}})},
      {4, 0, Range({{1, 5}, {9, 9}, {14, 30}, {33, 38}, {45, 49}})},
      {5, 0, Range({{1, 5}, {12, 12}, {14, 30}, {33, 38}, {45, 49}})},
      {6, 0, Range({{1, 5}, {10, 11}, {14, 30}, {33, 38}, {45, 49}})},
      {7, 3, Range({{1, 5}, {14, 30}, {33, 38}, {45, 49}})},
  };
  for (const Case& c : cases) {
    std::vector<int> expected = c.expected;
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    EXPECT_EQ(MenuPositions(c.n, c.dataType), expected) << "n = " << c.n << ", data type " << c.dataType;
  }
  EXPECT_EQ(ApplicableTransformations(1, 0).size(), 35u);
  EXPECT_EQ(ApplicableTransformations(1, 2).size(), 33u);
  EXPECT_EQ(ApplicableTransformations(2, 0).size(), 36u);
  EXPECT_EQ(TransformationCatalogue(0).size(), 49u);
  EXPECT_EQ(TransformationCatalogue(1).size(), 47u);
}

TEST(TransformationCatalogue, EveryNonEmptyListEndsWithTheConstantEntries) {
  for (int n = 1; n <= 12; ++n)
    for (int dataType : {0, 1}) {
      const auto texts = ApplicableTransformations(n, dataType);
      ASSERT_GE(texts.size(), static_cast<size_t>(kConstantEntryCount));
      for (size_t i = 0; i < texts.size(); ++i) {
        const auto code = RecogniseTransformation(texts[i]);
        ASSERT_TRUE(code) << texts[i];
        EXPECT_EQ(TakesConstant(*code), i >= texts.size() - kConstantEntryCount) << texts[i];
      }
    }
}

TEST(TransformationCatalogue, RecognisesStoredTextsExactly) {
  struct Case {
    const char* part;
    std::optional<Transformation> code;
  };
  const std::vector<Case> cases = {
      {"LOG(z)", Transformation::Log},
      {"LOG(Z)", std::nullopt},
      {"LOG(z) ", std::nullopt},
      {"c*z, with c = 2.5", Transformation::ConstantTimes},
      {"z^c, with c = -2", Transformation::ConstantPower},
      {"Dummy z=c, with c = 1.5", Transformation::DummyEqualConstant},
      {"Dummy z<c, with c", Transformation::DummyBelowConstant},
      {"Dummy z>0", Transformation::DummyPositive},
      {"NormalIntegral(z1,z2)", Transformation::NormalIntegral},
      {"NormalIntegralDown(z1,z2,z3)", Transformation::NormalIntegralDown},
      {"z>0: z^z1=z2*z+z3, z1>0", Transformation::FixedPoint},
      {"Prob_T_s_T_c(s1,s2,c1,c2,x1,x2,x3,a,L1,L2,W)", Transformation::TreatmentProbability},
      {"Model", Transformation::Model},
      {"If z = 1 then skip next", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(RecogniseTransformation(c.part), c.code) << c.part;
  // Every menu text that takes no constant is its own stored text.
  for (const CatalogueEntry& e : FullTransformationCatalogue())
    if (!TakesConstant(e.code)) {
      EXPECT_EQ(RecogniseTransformation(e.text), e.code) << e.text;
    }
}

TEST(TransformationCatalogue, ShapesAndParametersOfTheSteps) {
  EXPECT_EQ(ShapeOf(Transformation::Log), StepShape::Elementwise);
  EXPECT_EQ(ShapeOf(Transformation::IfZeroThenOne), StepShape::Elementwise);
  EXPECT_EQ(ShapeOf(Transformation::SampleMean), StepShape::Elementwise);
  EXPECT_EQ(ShapeOf(Transformation::Ratio), StepShape::Combining);
  EXPECT_EQ(ShapeOf(Transformation::FixedPoint), StepShape::Combining);
  EXPECT_EQ(ShapeOf(Transformation::TreatmentProbability), StepShape::Combining);
  EXPECT_EQ(ShapeOf(Transformation::Model), StepShape::Record);
  for (const CatalogueEntry& e : FullTransformationCatalogue())
    EXPECT_EQ(UsesParameters(e.code),
              e.code == Transformation::LinearCombination || e.code == Transformation::MultiplicativeCombination);
  EXPECT_EQ(MinArguments(Transformation::TreatmentProbability), 11);
  EXPECT_EQ(MaxArguments(Transformation::TreatmentProbability), 11);
}

}  // namespace
}  // namespace tav
