// The fixed texts of the social records: placeholders for what the game network has not told yet,
// and the separator of their text forms. The local user is refreshed while its id is still the
// placeholder.
using System;
using System.Globalization;

namespace CorvaEngine.SocialPlatforms.GameCenter
{
    internal static class SocialText
    {
        public const string kUnknownUserID = "0";
        public const string kUnknownUserName = "Unknown user";
        public const string kUnnamedAchievement = "unnamed";
        public const string kUnnamedLeaderboard = "unnamed";
        public const string kSeparator = " | ";

        public static string Of(bool value) { return value.ToString(CultureInfo.InvariantCulture); }
        public static string Of(int value) { return value.ToString(CultureInfo.InvariantCulture); }
        public static string Of(uint value) { return value.ToString(CultureInfo.InvariantCulture); }
        public static string Of(long value) { return value.ToString(CultureInfo.InvariantCulture); }
        public static string Of(double value) { return value.ToString(CultureInfo.InvariantCulture); }
        public static string Of(DateTime value) { return value.ToString(CultureInfo.InvariantCulture); }

        // The records' dates: whole seconds from 1970-01-01 00:00:00, of unspecified kind.
        public static DateTime FromEpochSeconds(int seconds)
        {
            return new DateTime(1970, 1, 1, 0, 0, 0, 0, DateTimeKind.Unspecified).AddSeconds(seconds);
        }
    }
}
