#!/bin/sh
# The correlogram to lag 1000 (auto-correlations, Box-Pierce and Ljung-Box,
# partial autocorrelations) and the standardized periodogram of n = 32767
# observations, timed in the suite's numerics and in R (acf, Box.test, pacf,
# spec.pgram without taper or detrending), on the same series in one run.
# Usage: bench/correlogram_vs_r.sh BUILD_DIR   (needs Rscript)
set -e
build=${1:-build}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
Rscript -e 'set.seed(1); x <- as.numeric(arima.sim(list(ar = c(0.5, -0.2)), n = 32767)) + 10;
            writeLines(sprintf("%.17g", x), commandArgs(TRUE)[1])' "$dir/series.txt"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
"$build/bench/correlogram_time" "$dir/series.txt" 1000
Rscript -e 'x <- scan(commandArgs(TRUE)[1], quiet = TRUE); m <- 1000
  best <- function(f) min(sapply(1:3, function(i) system.time(f())[["elapsed"]]))
  tc <- best(function() { a <- acf(x, lag.max = m, plot = FALSE); b <- Box.test(x, lag = m);
                          l <- Box.test(x, lag = m, type = "Ljung-Box"); p <- pacf(x, lag.max = m, plot = FALSE) })
  tp <- best(function() spec.pgram(x, taper = 0, detrend = FALSE, demean = FALSE, fast = FALSE, plot = FALSE))
  cat(sprintf("R: n %d lags %d correlogram %.4f periodogram %.4f\n", length(x), m, tc, tp))' "$dir/series.txt"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
