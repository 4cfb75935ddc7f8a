// Interim: an animator state's record.
namespace CorvaEngine
{
    public struct AnimatorStateInfo
    {
    }
}
