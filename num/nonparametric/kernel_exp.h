#pragma once
// exp over a column of values, four at a time where the processor has AVX2
// and one at a time elsewhere, by the same operations in the same order (no
// fused multiply-add on either path), so a value comes out the same to the
// last bit whichever path and whichever thread computed it. Within a few
// units in the last place of exp; 0 below -745.2 and every subnormal result
// as the C library gives it. For the kernel sums, whose cost is nearly all
// exponentials.
namespace tav {

// out[i] = exp(x[i]) for i < m, x[i] <= 0 (larger values give +inf beyond
// 709.7 as exp does); out may be x.
void KernelExpColumn(const double* x, double* out, int m);

}  // namespace tav
