// Reaches an achievement and then records a score in the first scene at fixed frames of its own, as
// a game session reports them: the ticket tracker stores the achievement and slides its banner in
// through the menu registry, then awards the score's tickets, which the unlock watcher may announce.
using CorvaEngine;

public class BannerDriver : MonoBehaviour
{
    public int reachFrame = 3;
    public string identifier = "played_Ostrak";
    public int awardFrame = 45;
    public int awardScore = 600;
    public string awardGame = "Bonus";

    void Update()
    {
        int frame = Time.frameCount;
        if (frame != reachFrame && frame != awardFrame)
            return;
        TicketTracker tracker = TicketTracker.instance;
        if (tracker == null)
        {
            Debug.LogError("Banner driver: no ticket tracker");
            return;
        }
        if (frame == reachFrame)
        {
            Debug.Log("Banner driver: " + identifier + " reached at frame " + frame);
            tracker.ReportAchievementProgress(identifier, 100.0f, false);
            return;
        }
        Debug.Log("Banner driver: " + awardScore + " in " + awardGame + " at frame " + frame);
        tracker.RecordScore(awardScore, awardGame);
    }
}
