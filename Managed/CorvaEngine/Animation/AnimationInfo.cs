// A clip's share of an animator state, as the animator fills it: the clip's instance ID, then its
// weight.
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace CorvaEngine
{
    // The native side writes the fields; nothing here assigns them.
#pragma warning disable 649
    [StructLayout(LayoutKind.Sequential)]
    public struct AnimationInfo
    {
        int m_ClipInstanceID;
        float m_Weight;

        public AnimationClip clip
        {
            get { return m_ClipInstanceID != 0 ? ClipInstanceToScriptingObject(m_ClipInstanceID) as AnimationClip : null; }
        }

        public float weight { get { return m_Weight; } }

        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern Object ClipInstanceToScriptingObject(int instanceID);
    }
#pragma warning restore 649
}
