// The older play-mode values that scripts still pass to Animation.Play; the native side reads them
// unchanged.
namespace CorvaEngine
{
    public enum AnimationPlayMode
    {
        Stop = 0,
        Queue = 1,
        Mix = 2,
    }
}
