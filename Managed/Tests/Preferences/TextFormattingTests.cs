// The value types' text forms read the same under every culture: the formatting keeps the
// invariant culture's "." and "," even while de-DE is the current culture.
using System;
using System.Globalization;
using System.Threading;
using CorvaEngine;

namespace CorvaTests.PreferencesTests
{
    public static class TextFormattingTests
    {
        static void UnderCulture(string name, Action body)
        {
            CultureInfo before = Thread.CurrentThread.CurrentCulture;
            Thread.CurrentThread.CurrentCulture = new CultureInfo(name);
            try
            {
                body();
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = before;
            }
        }

        [CorvaTest]
        public static void FormatsWithTheInvariantCultureUnderGerman()
        {
            UnderCulture("de-DE", delegate
            {
                // The culture is really in force: plain formatting uses the German comma.
                Assert.Equal("1,5", string.Format("{0:F1}", 1.5f));
                Assert.Equal("1.5", TextFormatting.Format("{0:F1}", new object[] { 1.5f }));
                Assert.Equal("(1.5, -2.0)", TextFormatting.Format("({0:F1}, {1:F1})", new object[] { 1.5f, -2f }));
                Assert.Equal("1,234.5", TextFormatting.Format("{0:N1}", new object[] { 1234.5 }));
                Assert.Equal("x=7 y=", TextFormatting.Format("x={0} y={1}", new object[] { 7, null }));
                Assert.Equal("(1.5, 2.0, -3.0)", new Vector3(1.5f, 2f, -3f).ToString());
            });
        }

        [CorvaTest]
        public static void TheWallClockIsTheLocalTimeNow()
        {
            DateTime before = DateTime.Now;
            DateTime now = WallClock.now;
            DateTime after = DateTime.Now;
            Assert.Equal(DateTimeKind.Local, now.Kind);
            Assert.True(before <= now && now <= after, "between the two reads around it");
        }
    }
}
