// Interim: a clip's share of an animator state.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public struct AnimationInfo
    {
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern Object ClipInstanceToScriptingObject(int instanceID);
    }
}
