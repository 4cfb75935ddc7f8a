// The scripts' view of components and game objects in one run: a hierarchy with an inactive
// child, a script that requires another, the plural lookups with each flag, a message, byte
// colours and rectangles, a log callback, then the second scene loaded additively and plainly,
// with the objects alive after each load. The tour keeps itself across the plain load.
using System;
using System.Collections.Generic;
using CorvaEngine;

public class ComponentTour : MonoBehaviour
{
    GameObject parent, hidden;
    int frame;
    readonly List<string> heard = new List<string>();

    static string Names(Array found)
    {
        List<string> names = new List<string>();
        foreach (Component c in found)
            names.Add(c.gameObject.name);
        return found.Length + " " + found.GetType().GetElementType().Name + " [" + string.Join(" ", names.ToArray()) + "]";
    }

    static GameObject Make(string name, GameObject under)
    {
        GameObject made = new GameObject(name, typeof(Marker));
        if (under != null)
            made.transform.parent = under.transform;
        return made;
    }

    void Start()
    {
        parent = Make("Parent", null);
        Make("Child", parent);
        hidden = Make("Hidden", parent);
        hidden.SetActive(false);
        Debug.Log("Components.Hierarchy: " + parent.name + " children " + parent.transform.childCount + ", " + hidden.name +
                  " active " + hidden.activeSelf);

        GameObject needy = new GameObject("Needy");
        needy.AddComponent<Requirer>();
        List<string> held = new List<string>();
        foreach (Component c in needy.GetComponents(typeof(Component)))
            held.Add(c.GetType().Name);
        Debug.Log("Components.Required: " + string.Join(" ", held.ToArray()));

        Debug.Log("Components.Lookup: GetComponents " + Names(hidden.GetComponents(typeof(Marker))));
        Debug.Log("Components.Lookup: GetComponents<T> " + Names(hidden.GetComponents<Marker>()));
        Debug.Log("Components.Lookup: GetComponentsInChildren " + Names(parent.GetComponentsInChildren(typeof(Marker))));
        Debug.Log("Components.Lookup: GetComponentsInChildren inactive " + Names(parent.GetComponentsInChildren<Marker>(true)));
        Debug.Log("Components.Lookup: GetComponentsInParent " + Names(hidden.GetComponentsInParent(typeof(Marker))));
        Debug.Log("Components.Lookup: GetComponentsInParent inactive " + Names(hidden.GetComponentsInParent<Marker>(true)));

        parent.BroadcastMessage("Hear", 7);

        Color32 bytes = new Color(1f, 0.5f, 0.999f, 0f);
        Color32 clamped = new Color(2f, -1f, 1f, 1f);
        Color32 notANumber = new Color(float.NaN, 0.25f, 1f, 1f);
        Debug.Log("Components.Color32: " + bytes.r + " " + bytes.g + " " + bytes.b + " " + bytes.a + "; " + clamped.r + " " +
                  clamped.g + " " + clamped.b + " " + clamped.a + "; " + notANumber.r + " " + notANumber.g + " " + notANumber.b + " " + notANumber.a);

        Rect square = new Rect(0f, 0f, 10f, 10f);
        Debug.Log("Components.Rect: " + square.Contains(new Vector2(9.99f, 9.99f)) + " " + square.Contains(new Vector2(10f, 5f)) +
                  " " + square.Contains(new Vector2(-0.01f, 5f)) + " width " + Rect.MinMaxRect(5f, 5f, 1f, 1f).width);

        Application.RegisterLogCallback(Heard);
        Debug.Log("Components.Heard one");
        Debug.LogWarning("Components.Heard two");
        Debug.LogError("Components.Heard three");
        Application.RegisterLogCallback(null);
        Debug.Log("Components.Callback: " + string.Join(", ", heard.ToArray()));

        Debug.Log("Components.Screen: " + ScreenWidth());

        DontDestroyOnLoad(gameObject);
        Application.LoadLevelAdditive(1);
    }

    void Heard(string condition, string stackTrace, int type)
    {
        heard.Add(type + " " + condition);
    }

    // Screen's calls may still be unregistered: the call is made in a method of its own, so that
    // the missing call surfaces here and not when Start is compiled.
    static string ScreenWidth()
    {
        try
        {
            return "width " + Width();
        }
        catch (MissingMethodException)
        {
            return "not registered";
        }
    }

    static int Width() { return Screen.width; }

    string Alive()
    {
        List<string> alive = new List<string>();
        foreach (string name in new[] { "Scenery", "Tour", "Parent", "Child", "Needy" })
            if (GameObject.Find(name) != null)
                alive.Add(name);
        if (hidden != null)
            alive.Add("Hidden");
        return string.Join(" ", alive.ToArray());
    }

    void Update()
    {
        ++frame;
        if (frame == 3)
        {
            Debug.Log("Components.Level: after the additive load " + Application.loadedLevel + ", alive " + Alive());
            Application.LoadLevel(1);
        }
        else if (frame == 6)
        {
            Debug.Log("Components.Level: after the plain load " + Application.loadedLevel + ", alive " + Alive());
        }
    }
}
