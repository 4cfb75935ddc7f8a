// A tween's per-frame application, bound to its tween: renders the current progress.
public delegate void ApplyFunction();
