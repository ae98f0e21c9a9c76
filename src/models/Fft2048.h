#pragma once

// In-place forward complex DFT of 2048 points, no scaling, natural order in and
// out: X[k] = sum over n of x[n] * exp(-2 pi i n k / 2048), with x = re + i im.
void fft2048 (double* re, double* im) noexcept;
