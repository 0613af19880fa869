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

// Parts of a transformation's entry, as rich text; empty for the treatment step
// and the "Model" record, which have no menu entry.
std::string_view TransformationMeaning(Transformation t);
// The values at which the step cannot be computed; empty where every finite
// argument is admitted.
std::string_view TransformationDomain(Transformation t);

// Text with &, < and > written as entities.
std::string EscapedHtml(std::string_view text);

}  // namespace tav
