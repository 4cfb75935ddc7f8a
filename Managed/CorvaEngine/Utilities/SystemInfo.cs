// What the device says about itself.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public static class SystemInfo
    {
        // The system's name and version, joined by a blank.
        public static extern string operatingSystem { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern string deviceName { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public static extern string deviceModel { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }
}
