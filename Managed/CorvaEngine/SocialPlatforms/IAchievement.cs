// A player's progress on one achievement.
using System;

namespace CorvaEngine.SocialPlatforms
{
    public interface IAchievement
    {
        string id { get; set; }
        double percentCompleted { get; set; }
        bool completed { get; }
        bool hidden { get; }
        DateTime lastReportedDate { get; }
    }
}
