#!/usr/bin/env bash
# The whole maximum likelihood program against gretl on the same data: a
# probit of the 0/1 outcome y on a constant and nine regressors over 32767
# cross-section observations (bench/make_probit_data.cpp). OPTLIK runs as a
# user would, under a script: the variables chosen, the log-likelihood
#   y ln p + (1 - y) ln(1 - p),  p = Phi(b(1) X1 + ... + b(9) X9 + b(10))
# taken up in the model review from a stored template (the builder's steps
# skipped), every parameter bounded by [-BOUND, BOUND], the simplex started
# once from its random start values with the default settings (no
# SIMPLEXSTOP.TXT: the engine restarts from the best vertex until a restart
# confirms the maximum), restarted by hand RESTARTS more times (none by
# default), Done (the best run is taken), and Continue, which makes the
# results and hands over to the post-estimation menu (its start is logged,
# not spawned). The start values and the seed of the start simplices are
# drawn afresh in every run, so every run takes its own road and the times
# spread. gretl runs `probit` on the same data in batch mode, each program
# reading its own binary data set (OPTLIK the data folder's files, gretl a
# .gdtb file made once from the CSV, untimed). The two run in alternating
# pairs (bench/paired_timing.py), RUNS pairs once free to use every
# processor and once both on one processor (ONE_CPU, 0 unless set), each
# pair with each side's empty run beside it (OPTLIK started to its first
# form and closed; gretl an empty script); a run that fails (a script line
# that times out ends OPTLIK with exit code 3) ends the bench. The figures
# to quote are the medians of the pair ratios, whole and work.
#
# The estimates of CHECKS untimed OPTLIK runs are set beside a Newton-type fit
# of the same model (R's glm with the probit link when Rscript is there,
# else gretl's own estimates). Each run must say that the simplex converged,
# reach the maximum log-likelihood to 1e-6 relative, and the estimates to
# four digits (or a hundredth of a standard error where an estimate lies
# near zero); the bench prints the distances and fails otherwise.
#   [ONE_CPU=N] bench/probit_vs_gretl.sh [BUILD_DIR] [RUNS] [RESTARTS] [BOUND] [CHECKS]
# With CHECKPOINTS=1 the run is timed form by form first
# (bench/script_checkpoints.py).
#   [CHECKPOINTS=1] bench/probit_vs_gretl.sh ...
# Needs gretl (gretlcli) installed; the suite's tests do not.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
RUNS=${2:-10}
RESTARTS=${3:-0}
BOUND=${4:-2}
CHECKS=${5:-3}
ROOT=$(mktemp -d)
trap 'rm -rf "$ROOT"' EXIT
. bench/suite_folders.sh
make_suite_folders "$BUILD" OPTLIK
data=$start/TAVOLIN.DAT
"$BUILD/bench/make_probit_data" "$data" "$ROOT/data.csv"

# The log-likelihood over the initial variables Z(1) = y, Z(2..10) = X1..X9
# and Z(11) = 1, one field a line as the builder stores it:
#   Z(12) = b(1) Z(2) + ... + b(10) Z(11), Z(13) = p = Phi(Z(12)),
#   Z(14) = ln p, Z(15) = -p, Z(16) = 1 - p, Z(17) = ln(1 - p),
#   Z(18) = y ln p, Z(19) = 1 - y, Z(20) = (1 - y) ln(1 - p), Z(21) = Z(18) + Z(20).
{
  printf '10\r\n'; for v in $(seq 2 11); do printf '%s\r\n' "$v"; done; printf '"Linear combination"\r\n'
  printf '%s\r\n' 1 12 '"Probit: c.d.f. of N(0,1)"' 1 13 '"LOG(z)"' 1 13 '"Negative: -z"' \
    2 15 11 '"Add up"' 1 16 '"LOG(z)"' 2 1 14 '"Multiply"' 2 11 1 '"Subtract"' 2 19 17 '"Multiply"' \
    2 18 20 '"Add up"' 1 21 '"Model"'
} >"$data/TEMPLATE_OPTLIK.001"

script=$ROOT/optlik.script
{
  select_whole_sample 10
  printf '%s\n' "form SelVarX" "click Command1" \
    "form SelectConstants" "click Command4" "form ModelForY1" "click Command2" \
    "form NLMODEL2" "equals List2 Z(21)=Z(18)+Z(20)" "click Command1" \
    "type Text3 -$BOUND" "click Command3" "type Text4 $BOUND" "click Command4"
  for i in $(seq 2 10); do echo "click PreviousBounds"; done
  printf '%s\n' "click Command5" "form NLMODEL3" "timeout 600" "click Command1" "visible Command2 1"
  for i in $(seq 1 "$RESTARTS"); do printf '%s\n' "enabled Command1 1" "click Command1" "visible Command2 1"; done
  printf '%s\n' "click Command2" "equals Label0 SIMPLEX ITERATION RESULTS" "visible Command3 1" "click Command3"
} >"$script"

printf '%s\n' "form SelVar1" "click Command2" >"$ROOT/empty.script"
: >"$ROOT/empty.inp"

xs=$(seq -s ' ' -f 'X%g' 1 9)
printf 'open "%s" --quiet\nstore "%s"\n' "$ROOT/data.csv" "$ROOT/data.gdtb" >"$ROOT/convert.inp"
gretlcli -b "$ROOT/convert.inp" >/dev/null
cat >"$ROOT/probit.inp" <<INP
open "$ROOT/data.gdtb" --quiet
probit y const $xs
INP

export QT_QPA_PLATFORM=offscreen TAVOLIN_SCRIPT="$script" TAVOLIN_SCRIPT_LOG="$ROOT/starts.log"
# The runs whose estimates are checked, before the timed ones.
for i in $(seq 1 "$CHECKS"); do
  : >"$ROOT/starts.log"
  "$main/OPTLIK" "$work" >/dev/null
  grep -q POSTFIT "$ROOT/starts.log" || { echo "OPTLIK did not reach the post-estimation menu" >&2; exit 1; }
  cp "$data/WALDT.TMP" "$ROOT/check$i-WALDT.TMP"
  grep -a '^Log-Likelihood:' "$data/OUTPUT.TMP" | tail -1 >"$ROOT/check$i-loglik.txt"
  grep -a '^Simplex: ' "$data/OUTPUT.TMP" | tail -1 >"$ROOT/check$i-ending.txt" || true
done
gretlcli -b "$ROOT/probit.inp" >"$ROOT/gretl.out"
if [ -n "${CHECKPOINTS:-}" ]; then
  python3 bench/script_checkpoints.py --runs "$RUNS" "$main/OPTLIK" "$work" "$script"
fi

for cpus in "" "${ONE_CPU:-0}"; do
  python3 bench/paired_timing.py --pairs "$RUNS" ${cpus:+--cpus $cpus} \
    --empty-a "env TAVOLIN_SCRIPT=$ROOT/empty.script $main/OPTLIK $work" --empty-b "gretlcli -b $ROOT/empty.inp" \
    OPTLIK "$main/OPTLIK $work" gretl "gretlcli -b $ROOT/probit.inp"
done

[ "$CHECKS" -gt 0 ] || exit 0
# The Newton-type fit: coefficients in OPTLIK's order (X1..X9, then the
# constant), their standard errors and the log-likelihood, one a line.
if command -v Rscript >/dev/null; then
  newton=glm
  Rscript -e 'd <- read.csv(commandArgs(TRUE)[1])
    fit <- glm(y ~ ., family = binomial(link = "probit"), data = d,
               control = glm.control(epsilon = 1e-14, maxit = 100))
    s <- summary(fit)$coefficients
    o <- c(2:10, 1)
    writeLines(format(c(s[o, 1], s[o, 2], logLik(fit)), digits = 17))' "$ROOT/data.csv" >"$ROOT/newton.txt"
else
  newton=gretl
  python3 - "$ROOT/gretl.out" >"$ROOT/newton.txt" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
rows = {m.group(1): (m.group(2), m.group(3))
        for m in re.finditer(r"^\s*(const|X\d)\s+(-?[\d.eE+-]+)\s+([\d.eE+-]+)", text, re.M)}
order = [f"X{j}" for j in range(1, 10)] + ["const"]
print("\n".join([rows[n][0] for n in order] + [rows[n][1] for n in order]))
print(re.search(r"Log-likelihood\s+(-?[\d.]+)", text).group(1))
PY
fi
python3 - "$ROOT/newton.txt" "$newton" "$ROOT"/check*-WALDT.TMP <<'PY'
import math, sys
ref = [float(v) for v in open(sys.argv[1]).read().split()]
name = sys.argv[2]
k = (len(ref) - 1) // 2
ref_b, ref_se, ref_ll = ref[:k], ref[k:2 * k], ref[2 * k]
print(f"\nOPTLIK's estimates against {name} (Newton-type); default settings, {len(sys.argv) - 3} runs.")
print("Each run must converge, reach the log-likelihood to 1e-6 relative and the estimates to four digits.")
ok = True
for run, waldt in enumerate(sys.argv[3:], 1):
    lines = [l.strip() for l in open(waldt, encoding="latin-1").read().splitlines()]
    n, kk = (int(float(v)) for v in lines[0].split(","))
    assert kk == k, "parameter count"
    b = [float(v) for v in lines[1 + k:1 + 2 * k]]
    loglik = float(open(waldt.replace("-WALDT.TMP", "-loglik.txt")).read().split(":")[1])
    ending = open(waldt.replace("-WALDT.TMP", "-ending.txt"), encoding="latin-1").read().strip()
    z = [(b[i] - ref_b[i]) / ref_se[i] for i in range(k)]
    far = [abs(b[i] - ref_b[i]) > max(1e-4 * abs(ref_b[i]), 1e-2 * ref_se[i]) for i in range(k)]
    if run == 1:
        print(f"{'':6} {'OPTLIK':>12} {name:>12} {'difference':>11} {'in s.e.':>8}")
        for i in range(k):
            print(f"{'b(' + str(i + 1) + ')':6} {b[i]:12.6f} {ref_b[i]:12.6f} {b[i] - ref_b[i]:11.6f} {z[i]:8.4f}")
        print(f"log-likelihood {loglik:.9f} {ref_ll:.9f}")
    rel = (ref_ll - loglik) / abs(ref_ll)
    good = "converged" in ending and "without" not in ending and rel <= 1e-6 and not any(far)
    ok = ok and good
    print(f"run {run}: {ending or 'no ending line'}; log-likelihood short by {rel:.2e} relative, farthest estimate "
          f"{max(abs(v) for v in z):.4f} s.e. away: " + ("right" if good else "WRONG"))
print("Agreement: " + ("every run converged to the maximum" if ok else "NOT every run reached the maximum"))
sys.exit(0 if ok else 1)
PY
