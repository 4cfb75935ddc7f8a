// What an animation calls when its delay has run out or when it has finished.
public delegate void AnimationCallback(QuibAnimation animation);
