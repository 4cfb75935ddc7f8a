// The one composite-format routine through which the value types build their text forms.
//
// It formats under the invariant culture, not the current one: under de-DE "{0:F1}" of 1.5 would
// otherwise give "1,5", and the vectors' "(1,5, 2,0)" could no longer be read apart or parsed back.
// A deliberate deviation from plain current-culture formatting, so that logs and saved texts read
// the same on every device.
using System;
using System.Globalization;

namespace CorvaEngine
{
    public static class TextFormatting
    {
        public static string Format(string format, params object[] args)
        {
            return string.Format(CultureInfo.InvariantCulture, format, args);
        }
    }
}
