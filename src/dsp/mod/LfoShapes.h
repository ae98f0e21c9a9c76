#pragma once

#include <functional>

namespace vxdsp
{

// The wave shapes of the LFOs, shared by the LFO engine's tables and the LFO
// panel's wave display. x is the phase 0..1.
using LfoShape = std::function<float (float)>;

// Shape of a shape type 0..20; any other type gives type 0.
LfoShape makeLfoShape (int type);

// The shape of type 7 (the S-curve "Up").
LfoShape makeDefaultLfoShape();

// Shape type behind each wave parameter value 0..7 ("Sin", "Tri", "ExpLog",
// "Up", "UpC1", "UpDown", "RectUp", "Rnd"); out-of-range waves give type 0.
int lfoShapeTypeForWave (int wave) noexcept;

// y of the cubic Bezier from (0,0) to (1,1) with control points (x1, y1) and
// (x2, y2) at abscissa x (five Newton steps on the x polynomial).
float evalCubicBezier (float x, float x1, float y1, float x2, float y2) noexcept;
} // namespace vxdsp
