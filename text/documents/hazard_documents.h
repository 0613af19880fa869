#pragma once
// The texts of HAZFITA.PDF and HAZFITB.PDF, the documents that the two
// proportional hazard programs offer on their help form: the model, the
// data each program expects and how it is laid out, the baseline hazards
// offered, and what the estimation hands on. Rich text, as the build-time
// generator lays it out (text/documents/document_texts.h).
#include <string>

namespace tav {

// HAZFITA: a duration observed up to a censoring point, with its dummy.
std::string RightCensoredHazardDocument();
// HAZFITB: a duration known only to lie in one of a set of brackets.
std::string IntervalCensoredHazardDocument();

}  // namespace tav
