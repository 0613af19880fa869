#include "num/johansen/tv_cointegration.h"

namespace tav {

TvCointResult TestTimeVaryingCointegration(const TvCointSpecification& /*spec*/) { return {}; }

}  // namespace tav
