#include "text/documents/document_texts.h"

#include <gtest/gtest.h>

#include "num/nonparametric/kernel_regression.h"
#include "num/nonparametric/smink.h"
#include "num/nonparametric/smink_regression.h"
#include "text/documents/hazard_documents.h"
#include "text/documents/nonparametric_documents.h"

#include <fstream>
#include <iterator>
#include <string>

namespace tav {
namespace {

// Every transformation the builder offers has its own entry, headed by its
// menu text, with a description and the formula line of an example step.
TEST(DocumentTexts, TransformationDocumentHasAnEntryForEveryMenuText) {
  const std::string doc = TransformationDocument();
  for (const CatalogueEntry& e : FullTransformationCatalogue()) {
    SCOPED_TRACE(std::string(e.text));
    EXPECT_NE(doc.find("<h3>" + EscapedHtml(e.text) + "</h3>"), std::string::npos);
    EXPECT_FALSE(TransformationMeaning(e.code).empty());
    const size_t entry = doc.find("<h3>" + EscapedHtml(e.text) + "</h3>");
    ASSERT_NE(entry, std::string::npos);
    // The example line follows the heading and is a definition of a new variable.
    const size_t example = doc.find("<tt>X(", entry);
    const size_t next = doc.find("<h3>", entry + 1);
    EXPECT_LT(example, next);
    EXPECT_NE(doc.find("=", example), std::string::npos);
  }
}

// The steps that can fail on their arguments state their domain.
TEST(DocumentTexts, StepsThatCanFailStateTheirDomain) {
  using T = Transformation;
  for (const T t : {T::Log, T::LogGamma, T::LogOnePlusRatio, T::Reciprocal, T::Ratio, T::SquareRoot, T::ConstantPower,
                    T::MultiplicativeCombination, T::ExpLogPowerIntegral, T::ExpExpLogPowerIntegral,
                    T::ParetoTypeIntegral, T::IntegralUp, T::FixedPoint}) {
    SCOPED_TRACE(std::string(TransformationText(t)));
    EXPECT_FALSE(TransformationDomain(t).empty());
  }
  EXPECT_TRUE(TransformationDomain(T::Exp).empty());
}

// Menu texts such as "Dummy z<c, with c a constant" must not open tags.
TEST(DocumentTexts, MarkupCharactersAreEscaped) {
  EXPECT_EQ(EscapedHtml("Dummy z<c & z>0"), "Dummy z&lt;c &amp; z&gt;0");
  const std::string doc = TransformationDocument();
  EXPECT_EQ(doc.find("Dummy z<c"), std::string::npos);
  EXPECT_EQ(doc.find("Dummy z>0"), std::string::npos);
}

// The hazard programs' documents keep their formulas whole as the viewer
// reads them (a bare "<" would open a tag and swallow the rest), and each
// tells the data its own program expects.
TEST(DocumentTexts, HazardDocumentsKeepTheirFormulasAndTellTheirData) {
  const std::string right = PlainTextOfRichText(RightCensoredHazardDocument());
  const std::string interval = PlainTextOfRichText(IntervalCensoredHazardDocument());
  for (const std::string* doc : {&right, &interval})
    EXPECT_NE(doc->find("P(T > t|x) = exp(-exp(b'x) Lambda(t))"), std::string::npos);
  EXPECT_NE(interval.find("P(lower(j) < T <= upper(j)|x)"), std::string::npos);
  EXPECT_NE(interval.find("Option 0"), std::string::npos);
  EXPECT_NE(right.find("censoring dummy C"), std::string::npos);
  EXPECT_EQ(right.find("Option 0"), std::string::npos);
}

// The nonparametric programs' documents state each cross-validation's
// rule in the sentence kept beside the code that computes it; SMOOTHFIT's
// tells the discreteness rule of its variables form and only the figures
// its result text prints.
TEST(DocumentTexts, NonparametricDocumentsDescribeTheRulesComputed) {
  const std::string kernel = PlainTextOfRichText(KernelRegressionDocument());
  const std::string smink = PlainTextOfRichText(SminkRegressionDocument());
  const std::string density = PlainTextOfRichText(SminkDensityDocument());
  EXPECT_NE(kernel.find(kKernelLeaveOneOutRule), std::string::npos);
  EXPECT_NE(smink.find(kSminkRegressionLeaveOutRule), std::string::npos);
  for (const std::string* doc : {&smink, &density}) EXPECT_NE(doc->find(kSminkDensityLeaveOutRule), std::string::npos);
  EXPECT_NE(kernel.find("discrete (every value whole and the range at most 100)"), std::string::npos);
  for (const char* unprinted : {"say for each X", "coefficients", "sum of squared residuals"})
    EXPECT_EQ(kernel.find(unprinted), std::string::npos) << unprinted;
}

TEST(DocumentTexts, InformationCriteriaDocumentGivesTheThreeCriteria) {
  const std::string doc = InformationCriteriaDocument();
  for (const char* text : {"ln(RSS/n) + 2k/n", "ln(RSS/n) + 2k.ln(ln(n))/n", "ln(RSS/n) + k.ln(n)/n", "-2LL/n + 2k/n",
                           "-2LL/n + 2k.ln(ln(n))/n", "-2LL/n + k.ln(n)/n", "Smaller is better"})
    EXPECT_NE(doc.find(text), std::string::npos) << text;
}

// The pages of the Help menu speak of this desktop, not another one's
// programs, and are whole HTML pages in the build's main folder.
TEST(DocumentTexts, HelpPagesAreWrittenInTheSuitesOwnWords) {
  for (const std::string& doc : {HelpDocument(), GettingDataDocument()})
    for (const char* foreign : {"Windows", "Notepad", "Excel", "Wordpad", "Paint", ".EXE"})
      EXPECT_EQ(doc.find(foreign), std::string::npos) << foreign;
  EXPECT_NE(GettingDataDocument().find("your system's number format"), std::string::npos);
  for (const char* name : {"HELP.HTM", "DATA.HTM"}) {
    SCOPED_TRACE(name);
    std::ifstream in(std::string(TAVOLIN_MAIN_FOLDER) + "/" + name, std::ios::binary);
    ASSERT_TRUE(in.good());
    const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.find("</html>"), std::string::npos);
  }
}

TEST(DocumentTexts, RichTextBecomesPlainTextForTheTextViewer) {
  EXPECT_EQ(PlainTextOfRichText("<h1>Title</h1>\n<p>One  line\nwrapped &amp; joined.</p>\n"
                                "<ul>\n<li>first</li>\n<li><b>second</b> &lt;2&gt;</li>\n</ul>\n<p>End</p>"),
            "Title\r\n\r\nOne line wrapped & joined.\r\n\r\n- first\r\n- second <2>\r\n\r\nEnd\r\n");
  const std::string page = PlainTextOfRichText(HtmlPage("How to <get> data", "<p>Text</p>"));
  EXPECT_EQ(page, "Text\r\n") << "the head, its title and style are no text";
}

// The build writes every document a program opens into the main folder.
TEST(DocumentTexts, BuildWritesEveryPdfFile) {
  for (const char* name : {"INFCRIT.PDF", "NLTRANS.PDF", "CATFIT.PDF", "CENSFITINFO.PDF", "HAZFITA.PDF", "HAZFITB.PDF",
                           "BINOMIAL.PDF", "FLEXMEAN.PDF", "SMOOTHFIT.PDF", "FLEXDENS.PDF", "HUMPVIEW_HELP.PDF"}) {
    SCOPED_TRACE(name);
    std::ifstream in(std::string(TAVOLIN_MAIN_FOLDER) + "/" + name, std::ios::binary);
    ASSERT_TRUE(in.good());
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.substr(0, 4), "%PDF");
    EXPECT_GT(bytes.size(), 1000u);
  }
}

}  // namespace
}  // namespace tav
