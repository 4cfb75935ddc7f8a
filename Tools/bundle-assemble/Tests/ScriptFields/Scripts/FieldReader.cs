// Logs the values its serialized fields hold when it starts, one line a field, so that a test can
// compare them with what the scene description gave; a reader named "Reader" also copies the prefab
// its field names and logs what the copy holds.
using System.Collections.Generic;
using CorvaEngine;

public enum Pace { Slow, Fast, Faster }

[System.Serializable]
public class Entry
{
    public string title = "none";
    public int score = -1;
    public AudioClip clip;
}

public class FieldReader : MonoBehaviour
{
    public string gameKey = "unset";
    public int count = 7;
    public float ratio = 0.25f;
    public double precise = 1.5;
    public bool flag;
    public byte small = 9;
    public Pace pace = Pace.Fast;
    public Vector3 offset = new Vector3(0.5f, 0.5f, 0.5f);
    public Color tint = new Color(1, 1, 1, 1);
    public int[] numbers = new int[] { 4, 5 };
    public List<string> words = new List<string>();
    public AudioClip sound;
    public GameObject other;
    public Transform otherTransform;
    public Texture2D picture;
    public FieldReader peer;
    public Entry entry = new Entry();
    public Entry[] entries = new Entry[0];
    public GameObject prefab;
    public int untouched = 42;
    public string untouchedText = "kept";

    static string Name(Object o)
    {
        return o == null ? "null" : o.name;
    }

    static string Describe(Entry e)
    {
        return e == null ? "null" : e.title + "/" + e.score + "/" + Name(e.clip);
    }

    void Start()
    {
        string p = "FieldReader " + name + ": ";
        Debug.Log(p + "gameKey " + gameKey);
        Debug.Log(p + "count " + count);
        Debug.Log(p + "ratio " + ratio.ToString("R"));
        Debug.Log(p + "precise " + precise.ToString("R"));
        Debug.Log(p + "flag " + flag);
        Debug.Log(p + "small " + small);
        Debug.Log(p + "pace " + pace);
        Debug.Log(p + "offset " + offset.x + " " + offset.y + " " + offset.z);
        Debug.Log(p + "tint " + tint.r + " " + tint.g + " " + tint.b + " " + tint.a);
        Debug.Log(p + "numbers " + (numbers == null ? "null" : string.Join(",", System.Array.ConvertAll(numbers, n => n.ToString()))));
        Debug.Log(p + "words " + (words == null ? "null" : words.Count + ":" + string.Join(",", words.ToArray())));
        Debug.Log(p + "sound " + Name(sound) + (sound == null ? "" : " " + sound.frequency + " Hz"));
        Debug.Log(p + "other " + Name(other));
        Debug.Log(p + "otherTransform " + Name(otherTransform) + (otherTransform == null ? "" : " at " + otherTransform.position.x + " " + otherTransform.position.y + " " + otherTransform.position.z));
        Debug.Log(p + "picture " + Name(picture) + (picture == null ? "" : " " + picture.width + "x" + picture.height));
        Debug.Log(p + "peer " + (peer == null ? "null" : peer.name + " " + peer.gameKey));
        Debug.Log(p + "entry " + Describe(entry));
        string all = "";
        if (entries != null)
            foreach (Entry e in entries)
                all += "[" + Describe(e) + "]";
        Debug.Log(p + "entries " + (entries == null ? "null" : entries.Length + ":" + all));
        Debug.Log(p + "prefab " + Name(prefab));
        Debug.Log(p + "untouched " + untouched + " " + untouchedText);
        if (name == "Reader")
            CopyThePrefab();
    }

    void CopyThePrefab()
    {
        string p = "FieldReader copy: ";
        Debug.Log(p + "found in the scene before the copy " + (GameObject.Find("Popup") != null));
        Object loaded = Resources.Load("Prefabs/Popup", typeof(GameObject));
        Debug.Log(p + "resource is the field's prefab " + (loaded != null && loaded == prefab));
        GameObject copy = Instantiate(prefab) as GameObject;
        Transform t = copy.transform;
        Debug.Log(p + copy.name + " active " + copy.activeInHierarchy + " at " + t.position.x + " " + t.position.y + " " + t.position.z +
                  " children " + t.childCount);
        Transform child = t.childCount > 0 ? t.GetChild(0) : null;
        Debug.Log(p + "child " + Name(child) + (child == null ? "" : " at " + child.position.x + " " + child.position.y + " " + child.position.z));
        PrefabPart part = copy.GetComponent<PrefabPart>();
        Debug.Log(p + "part " + (part == null ? "null" : part.label + " " + Name(part.sound) + " partner " + Name(part.partner) +
                  " partner is the copy's child " + (child != null && part.partner == child.gameObject)));
        Debug.Log(p + "found in the scene after the copy " + Name(GameObject.Find("Popup(Clone)")));
    }
}
