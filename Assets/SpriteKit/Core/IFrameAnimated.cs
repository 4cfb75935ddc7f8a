// What the frame-animation ticker steps: an item of its linked list that advances its frames by
// the elapsed time.
public interface IFrameAnimated : ILinkedItem
{
    bool StepAnimation(float elapsed);
}
