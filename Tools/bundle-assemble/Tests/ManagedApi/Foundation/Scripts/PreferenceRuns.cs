// Counts the runs of the application in the player preferences and leaves a message for the next
// run: it logs the run's number and the message the run before left (none in the first run).
using CorvaEngine;

public class PreferenceRuns : MonoBehaviour
{
    void Start()
    {
        int run = PlayerPrefs.GetInt("Foundation.runs", 0) + 1;
        string before = PlayerPrefs.GetString("Foundation.message", "none");
        PlayerPrefs.SetInt("Foundation.runs", run);
        PlayerPrefs.SetString("Foundation.message", "left by run " + run);
        PlayerPrefs.Save();
        Debug.Log("Foundation.Preference: run " + run + ", message " + before);
    }
}
