// When an animation component stops animating because nothing of it is seen.
namespace CorvaEngine
{
    public enum AnimationCullingType
    {
        AlwaysAnimate = 0,
        BasedOnRenderers = 1,
        BasedOnClipBounds = 2,
        BasedOnUserBounds = 3,
    }
}
