// An easing curve: (time in the pass, start value, change, duration) to the eased value.
public delegate float EasingFunction(float t, float b, float c, float d);
