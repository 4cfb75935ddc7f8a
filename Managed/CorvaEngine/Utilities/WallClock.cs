// The current local date and time for managed code; the GUI's repeat timing reads it.
using System;

namespace CorvaEngine
{
    public static class WallClock
    {
        public static DateTime now
        {
            get { return DateTime.Now; }
        }
    }
}
