// A room object's detail screen: the template the front end's detail action copies, and the name
// the copy takes (also the action's analytics value).
using CorvaEngine;

public class CabinetDetail : MonoBehaviour
{
    public string detailName = "";
    public GameObject template;
}
