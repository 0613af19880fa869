#pragma once
// How the distribution routines call the library's incomplete gamma and beta
// functions: an argument outside a function's domain or a series that fails
// gives NaN (and sets errno) instead of throwing, since the numerics never
// end a program; the caller turns NaN into its status.
#include <boost/math/policies/policy.hpp>

namespace tav {

using SpecialFunctionPolicy =
    boost::math::policies::policy<boost::math::policies::domain_error<boost::math::policies::errno_on_error>,
                                  boost::math::policies::pole_error<boost::math::policies::errno_on_error>,
                                  boost::math::policies::overflow_error<boost::math::policies::errno_on_error>,
                                  boost::math::policies::evaluation_error<boost::math::policies::errno_on_error>,
                                  boost::math::policies::rounding_error<boost::math::policies::errno_on_error>,
                                  boost::math::policies::promote_double<false>>;

}  // namespace tav
