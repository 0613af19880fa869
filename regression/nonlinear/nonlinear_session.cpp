/*
 * Keeps the single NonlinearSession that every NLSession call returns by reference.
 */
#include "regression/nonlinear/nonlinear_session.h"

namespace tav {

NonlinearSession& NLSession() {
  static NonlinearSession session;
  return session;
}

}  // namespace tav
