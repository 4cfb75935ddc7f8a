// The pool table's aiming arrow: shown while a shot is drawn, pointed along it and coloured by its
// strength.
using CorvaEngine;

public class AimIndicator : MonoBehaviour
{
    public const string kColorProperty = "_Color";

    public GameObject arrow;

    public void Hide(bool hidden)
    {
        if (arrow != null)
            arrow.SetActive(!hidden);
    }

    public bool IsHidden()
    {
        return arrow == null || !arrow.activeSelf;
    }

    public void PointAlong(Vector3 direction)
    {
        transform.rotation = Quaternion.LookRotation(direction, transform.up);
    }

    public void SetColor(Color color)
    {
        if (arrow == null)
            return;
        Renderer shown = arrow.GetComponent<Renderer>();
        if (shown != null)
            shown.material.SetColor(kColorProperty, color);
    }
}
