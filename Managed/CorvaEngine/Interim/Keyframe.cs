// Interim: a key of an animation curve.
namespace CorvaEngine
{
    public struct Keyframe
    {
    }
}
