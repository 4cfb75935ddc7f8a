// Reaches an achievement in the first scene at a fixed frame of its own, as a game session reports
// one: the ticket tracker stores it and slides its banner in through the menu registry.
using CorvaEngine;

public class AchievementBannerDriver : MonoBehaviour
{
    public const int ReachFrame = 3;
    public string identifier = "played_Ostrak";

    void Update()
    {
        if (Time.frameCount != ReachFrame)
            return;
        TicketTracker tracker = TicketTracker.instance;
        if (tracker == null)
        {
            Debug.LogError("Achievement driver: no ticket tracker");
            return;
        }
        Debug.Log("Achievement driver: " + identifier + " reached at frame " + Time.frameCount);
        tracker.ReportAchievementProgress(identifier, 100.0f, false);
    }
}
