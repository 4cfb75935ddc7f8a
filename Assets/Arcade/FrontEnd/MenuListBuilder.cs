// Fills the option menu's scroll list from the list's sibling objects, in the fixed entry order,
// between two leading spacers and one trailing; the cabinet's Up and Down then walk the entries.
using System.Collections.Generic;
using CorvaEngine;

public class MenuListBuilder : MonoBehaviour
{
    public static readonly string[] EntryNames =
    {
        "MusicEntry", "LeaderboardsEntry", "AchievementsEntry", "_Best", "HelpEntry", "CreditsEntry",
        "NotificationsEntry", "ShowcaseEntry",
    };

    public GameObject spacerPrefab;
    public ScrollListControl list;

    public void Start()
    {
        list = GetComponent<ScrollListControl>();
        if (list != null)
            Build();
    }

    // While music plays in the room its entry goes last.
    static bool MusicEntryLast()
    {
        ArcadeSceneController scene = ArcadeSceneController.Instance;
        return scene != null && scene.musicWasPlaying;
    }

    public static List<string> OrderedNames(bool firstLast)
    {
        List<string> names = new List<string>(EntryNames);
        if (firstLast)
        {
            names.RemoveAt(0);
            names.Add(EntryNames[0]);
        }
        return names;
    }

    void Build()
    {
        list.Start();
        MenuLayer.AddSpacer(list, spacerPrefab);
        MenuLayer.AddSpacer(list, spacerPrefab);
        Transform parent = transform.parent;
        foreach (string entry in OrderedNames(MusicEntryLast()))
        {
            Transform sibling = parent != null ? parent.Find(entry) : null;
            if (sibling == null)
                continue;
            list.AddItem(sibling.gameObject);
            MenuLayer.Apply(sibling.gameObject);
        }
        MenuLayer.AddSpacer(list, spacerPrefab);
        ListItemNavigation.Attach(list);
    }
}
