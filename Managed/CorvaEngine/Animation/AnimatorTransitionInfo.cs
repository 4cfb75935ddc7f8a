// An animator transition as the animator fills it: its name hash, the user's name hash and the
// normalised time.
using System.Runtime.InteropServices;

namespace CorvaEngine
{
    // The native side writes the fields; nothing here assigns them.
#pragma warning disable 649
    [StructLayout(LayoutKind.Sequential)]
    public struct AnimatorTransitionInfo
    {
        int m_Name;
        int m_UserName;
        float m_NormalizedTime;

        public bool IsName(string name) { return Animator.StringToHash(name) == m_Name; }
        public bool IsUserName(string name) { return Animator.StringToHash(name) == m_UserName; }
        public int nameHash { get { return m_Name; } }
        public int userNameHash { get { return m_UserName; } }
        public float normalizedTime { get { return m_NormalizedTime; } }
    }
#pragma warning restore 649
}
