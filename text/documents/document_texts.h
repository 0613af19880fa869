#pragma once
// The texts of the two documents the suite keeps in its main folder, as the
// rich text (a small subset of HTML) the build-time generator lays out into
// PDF pages:
//   INFCRIT.PDF  the information criteria the results print, and how to read them
//   NLTRANS.PDF  the transformations of the nonlinear model language
// The transformation document is written from the transformation catalogue
// and the formula lines of the model review, so it lists exactly what the
// model builder offers and shows each step as the review shows it.
#include <string>
#include <string_view>

#include "num/nonlinear/transformation_catalogue.h"

namespace tav {

std::string InformationCriteriaDocument();
std::string TransformationDocument();
// The pages the main program's Help menu opens from the main folder:
//   HELP.HTM  how the suite is used: the menus, the folders, the output text
//   DATA.HTM  how to get data: the imports, the database, artificial data
std::string HelpDocument();
std::string GettingDataDocument();
// A whole HTML page around a document's rich text, in UTF-8.
std::string HtmlPage(std::string_view title, std::string_view body);

// The rich text of a document as plain text with CR LF line ends, for a
// viewer that shows text only: paragraphs and headings apart, list items
// behind a dash, entities written out, the tags left out.
std::string PlainTextOfRichText(std::string_view html);

// Parts of a transformation's entry, as rich text; empty for the treatment step
// and the "Model" record, which have no menu entry.
std::string_view TransformationMeaning(Transformation t);
// The values at which the step cannot be computed; empty where every finite
// argument is admitted.
std::string_view TransformationDomain(Transformation t);

// Text with &, < and > written as entities.
std::string EscapedHtml(std::string_view text);

// The pieces of the documents' rich text: a paragraph, a heading of level
// 1 to 3, and an indented formula line in a fixed-width font.
namespace rich {
std::string Paragraph(std::string_view text);
std::string Heading(int level, std::string_view text);
std::string Formula(std::string_view text);
}  // namespace rich

}  // namespace tav
