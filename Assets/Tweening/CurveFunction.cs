// An easing curve bound to its tween: the value between start and end at fraction t of a pass.
public delegate float CurveFunction(float start, float end, float t);
