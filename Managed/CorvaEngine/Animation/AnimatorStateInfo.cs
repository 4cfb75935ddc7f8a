// An animator state as the animator fills it: two name hashes (short name and full path, in the
// order the animator chooses), the normalised time, the length, the tag hash and the loop flag.
using System.Runtime.InteropServices;

namespace CorvaEngine
{
    // The native side writes the fields; nothing here assigns them.
#pragma warning disable 649
    [StructLayout(LayoutKind.Sequential)]
    public struct AnimatorStateInfo
    {
        int m_Name;
        int m_Path;
        float m_NormalizedTime;
        float m_Length;
        int m_Tag;
        int m_Loop;

        // True for either of the two name hashes.
        public bool IsName(string name)
        {
            int hash = Animator.StringToHash(name);
            return hash == m_Name || hash == m_Path;
        }

        public int nameHash { get { return m_Path; } }
        public float normalizedTime { get { return m_NormalizedTime; } }
        public float length { get { return m_Length; } }
        public int tagHash { get { return m_Tag; } }
        public bool IsTag(string tag) { return Animator.StringToHash(tag) == m_Tag; }
        public bool loop { get { return m_Loop != 0; } }
    }
#pragma warning restore 649
}
