// Interim: an event of an animation clip, known by type only.
namespace CorvaEngine
{
    public sealed class AnimationEvent
    {
    }
}
