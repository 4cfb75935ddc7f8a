// Logs a vector in its text form: one decimal per component, '.' as the decimal mark.
using CorvaEngine;

public class VectorText : MonoBehaviour
{
    void Start()
    {
        Vector3 v = new Vector3(0.3f, -12.04f, 1234.56f);
        Debug.Log("Foundation.Vector: " + v.ToString());
    }
}
