#pragma once
// The texts of the help documents of the nonparametric programs: FLEXMEAN.PDF
// (the SMINK regression), SMOOTHFIT.PDF (the kernel regression), FLEXDENS.PDF
// (the SMINK density) and HUMPVIEW_HELP.PDF (the kernel density). Rich text,
// as the build-time generator lays it out (text/documents/document_texts.h).
#include <string>

namespace tav {

std::string SminkRegressionDocument();
std::string KernelRegressionDocument();
std::string SminkDensityDocument();
std::string KernelDensityDocument();

}  // namespace tav
