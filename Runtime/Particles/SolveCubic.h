#pragma once
// Real roots of a t^3 + b t^2 + c t + d; a below 1e-4 in magnitude is treated as a quadratic,
// b below 1e-5 then as a linear equation. Answers the number of roots written (0..3).
int SolveCubic(float a, float b, float c, float d, float outRoots[3]);
