// A bone of an avatar's skeleton; the host looks the type up by name.
// Nothing reads its contents yet.
namespace CorvaEngine
{
    public struct SkeletonBone
    {
    }
}
