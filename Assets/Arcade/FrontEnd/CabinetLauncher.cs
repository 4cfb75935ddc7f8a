// One per cabinet of the arcade room: the touchable the camera's focus controller launches, which
// logs the launch and loads the cabinet's game scene by name. A tap on the cabinet focuses it.
using CorvaEngine;

public class CabinetLauncher : ActivatableObject
{
    public const string LaunchLogPrefix = "Cabinet launch: ";

    public string sceneName = "";
    public float spinAngle;
    public float spinLimit = 90.0f;

    public override void Activate()
    {
        isActive = true;
    }

    public override void AlternateAction()
    {
        isActive = false;
    }

    public void Launch()
    {
        if (string.IsNullOrEmpty(sceneName))
        {
            Debug.LogError(LaunchLogPrefix + name + " names no game scene");
            return;
        }
        Debug.Log(LaunchLogPrefix + sceneName + " from " + name);
        Application.LoadLevelAsync(sceneName);
    }

    // Turns the cabinet's parent by the rate over this frame, the accumulated angle kept within the
    // limit; nothing while a tween moves the cabinet.
    public void SpinBy(float degreesPerSecond)
    {
        Transform parent = transform.parent;
        if (parent == null || parent.GetComponent<Tweener>() != null)
            return;
        float next = Mathf.Clamp(spinAngle + degreesPerSecond * Time.deltaTime, -spinLimit, spinLimit);
        float step = next - spinAngle;
        spinAngle = next;
        if (step != 0f)
            parent.Rotate(0f, step, 0f);
    }

    // A tap on the cabinet gives it the camera's focus.
    void TouchEnded(Ray ray)
    {
        Camera main = Camera.main;
        CameraTouchController focus = main == null ? null : main.GetComponent<CameraTouchController>();
        if (focus == null)
            return;
        if (focus.selectedObject != null && focus.selectedObject != gameObject)
            focus.Deselect();
        focus.SelectStopObject(name);
        focus.selectedTouchable = this;
        Activate();
        Debug.Log("Cabinet focus: " + name);
    }
}
