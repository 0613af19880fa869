# Reference values of the Tobit model (censoring at 0 from below) on hard
# data: the sample of tobit_input.csv (n = 200; y, x1, x2 and a constant,
# written by tobit_reference.R) changed in one way per case:
#   - uncensored=k: every y but the k largest set to 0 (k = 0 to 4, the
#     number of parameters of b plus one); and one uncensored row, the one
#     with the largest x1;
#   - x1[0]=1e10, x1[0]=1e14: x1 of the first observation (censored);
#   - y[1]=1e6: y of the second observation (uncensored);
#   - x2 constant: x2 set to 3 (collinear with the constant);
#   - x2=x1+1e-4*(-1)^t: x2 replaced by x1 plus or minus 1e-4 (t from 1);
#   - D censored only: a dummy that is 1 for ten censored observations;
#   - y*1e-6 .. x2*1e6: one variable multiplied by 1e-6 or 1e6.
# survival's survreg (Gaussian, left censoring at 0), fitted to a relative
# change of the log-likelihood below 1e-14. A case counts as having a
# maximum when survreg converges there and the score of the log-likelihood,
# formed in units where the changed column is of order 1, is zero to
# rounding; it has none when the likelihood rises without end along a
# direction (checked here on the data: an exact fit of the uncensored rows
# with every censored index at or below 0, or a column that separates
# censored rows), written "none". For each case with a maximum: b (constant,
# x1, x2[, D]), their standard errors (se0, ...), s and the log-likelihood,
# to 17 digits, in tobit_hard.csv.
# Made with R 4.2.2 and survival 3.5.3. Run from this folder:
#   Rscript tobit_hard.R
suppressPackageStartupMessages(library(survival))
source("tobit_score.R")
d0 <- read.csv("tobit_input.csv")
ctl <- survreg.control(rel.tolerance = 1e-14, maxiter = 500)
# The score times s, free of the scale of y.
score <- function(b, s, X, y) tobit_score(b, s, X, y) * s
# Whether some b fits the uncensored rows exactly (x'b = y) with every
# censored index at or below 0 (b split into its positive and negative parts
# for boot's simplex): along that b the likelihood rises without end as the
# scale falls to 0.
exact_fit_below_zero <- function(X, y) {
  up <- y > 0
  if (!any(up)) return(TRUE)
  Xu <- X[up, , drop = FALSE]
  Xc <- X[!up, , drop = FALSE]
  k <- ncol(X)
  lp <- boot::simplex(a = rep(1, 2 * k), A1 = cbind(Xc, -Xc), b1 = rep(0, nrow(Xc)), A3 = cbind(Xu, -Xu),
                      b3 = y[up])
  lp$solved == 1
}
out <- NULL
add <- function(case, parameter, value) {
  out <<- rbind(out, data.frame(case = case, parameter = parameter,
                                value = trimws(format(value, digits = 17))))
}
fit_case <- function(case, d, scales = rep(1, ncol(d) - 1), separated = FALSE) {
  f <- if ("D" %in% names(d)) Surv(y, y > 0, type = "left") ~ x1 + x2 + D else Surv(y, y > 0, type = "left") ~ x1 + x2
  X <- model.matrix(f, d)
  # survreg stops on a singular information matrix: no maximum is unique.
  fit <- tryCatch(suppressWarnings(survreg(f, data = d, dist = "gaussian", control = ctl)),
                  error = function(e) NULL)
  b <- if (is.null(fit)) NA else coef(fit)
  ok <- !is.null(fit) && qr(X)$rank == ncol(X) && !separated && !exact_fit_below_zero(X, d$y) &&
    fit$iter < ctl$maxiter && all(is.finite(b))
  if (ok) {
    g <- score(b * c(1, scales), fit$scale, X %*% diag(1 / c(1, scales)), d$y)
    ok <- max(abs(g)) < 1e-6 * sqrt(nrow(d))
  }
  if (!ok) {
    add(case, "none", "")
    return(invisible())
  }
  for (j in seq_along(b)) add(case, j - 1, unname(b[j]))
  for (j in seq_along(b)) add(case, paste0("se", j - 1), unname(sqrt(diag(vcov(fit)))[j]))
  add(case, "s", fit$scale)
  add(case, "loglik", fit$loglik[2])
  invisible()
}
for (k in 0:4) {
  d <- d0
  keep <- order(d$y, decreasing = TRUE)[seq_len(k)]
  d$y[setdiff(seq_len(nrow(d)), keep)] <- 0
  fit_case(sprintf("uncensored=%d", k), d)
}
# One uncensored row, the one with the largest x1 (its y set to 2): a line
# in x1 through it leaves every other index below 0.
d <- d0
top <- which.max(d$x1)
d$y <- 0
d$y[top] <- 2
fit_case("uncensored=1 at the largest x1", d)
for (p in c(10, 14)) {
  d <- d0
  d$x1[1] <- 10^p
  fit_case(sprintf("x1[0]=1e%d", p), d, c(10^p, 1))
}
d <- d0
d$y[2] <- 1e6
fit_case("y[1]=1e6", d)
d <- d0
d$x2 <- 3
fit_case("x2 constant", d)
d <- d0
d$x2 <- d$x1 + 1e-4 * (-1)^seq_len(nrow(d))
fit_case("x2=x1+1e-4*(-1)^t", d)
d <- d0
d$D <- 0
d$D[which(d$y <= 0)[1:10]] <- 1
fit_case("D censored only", d, c(1, 1, 1), separated = TRUE)
for (v in c("y", "x1", "x2")) for (p in c(-6, 6)) {
  d <- d0
  d[[v]] <- d[[v]] * 10^p
  case <- sprintf("%s*1e%d", v, p)
  fit_case(case, d, if (v == "y") c(1, 1) else c(if (v == "x1") 10^p else 1, if (v == "x2") 10^p else 1))
  if (v == "y" && out$parameter[nrow(out)] == "none") {
    # survreg hands back no coefficients at y * 1e6; the maximum there is
    # the unscaled one's, b and s times 1e6 and the log-likelihood less
    # n_u log(1e6), which the score check confirms.
    out <- out[-nrow(out), ]
    f <- survreg(Surv(y, y > 0, type = "left") ~ x1 + x2, data = d0, dist = "gaussian", control = ctl)
    b <- coef(f) * 10^p
    s <- f$scale * 10^p
    g <- score(b, s, model.matrix(~ x1 + x2, d), d$y)
    stopifnot(max(abs(g)) < 1e-6 * sqrt(nrow(d)))
    for (j in seq_along(b)) add(case, j - 1, unname(b[j]))
    for (j in seq_along(b)) add(case, paste0("se", j - 1), unname(sqrt(diag(vcov(f)))[j]) * 10^p)
    add(case, "s", s)
    add(case, "loglik", f$loglik[2] - sum(d$y > 0) * log(10^p))
  }
}
write.csv(out, "tobit_hard.csv", row.names = FALSE, quote = FALSE)
cat("R ", R.version$major, ".", R.version$minor, ", survival ", format(packageVersion("survival")), "\n", sep = "")
