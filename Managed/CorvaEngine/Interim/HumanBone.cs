// Interim: a bone of a humanoid avatar.
namespace CorvaEngine
{
    public struct HumanBone
    {
    }
}
