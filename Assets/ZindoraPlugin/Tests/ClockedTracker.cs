// The tracker on a clock the test sets: wall time is the test's, so that the session rules are
// checked at exact minutes; the rest (heartbeat, timeouts) runs on the engine's fake clock.
using System;
using ZindoraPlugin;

namespace ZindoraTests
{
    public class ClockedTracker : ZindoraTracker
    {
        public static DateTime s_Now = new DateTime(2026, 1, 9, 12, 0, 0, DateTimeKind.Utc);

        protected override DateTime UtcNow()
        {
            return s_Now;
        }
    }
}
