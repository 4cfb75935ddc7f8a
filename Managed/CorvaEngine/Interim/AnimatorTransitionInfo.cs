// Interim: an animator transition's record.
namespace CorvaEngine
{
    public struct AnimatorTransitionInfo
    {
    }
}
