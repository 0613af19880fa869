#pragma once
// The text of the ARCH test window: the header that states the hypotheses,
// and the block of one tested order.
#include <string>

#include "num/timeseries/arch_lm.h"

namespace tav {

// Lines ended by CR LF.
std::string ArchTestHeader(const std::string& residualName);

// The block of order q, starting with two line breaks: "p = q", the
// statistic, its null distribution and the test's conclusion; for a
// statistic that could not be computed, the reason in place of the numbers.
std::string ArchOrderBlock(int q, const ArchLMResult& result);

}  // namespace tav
