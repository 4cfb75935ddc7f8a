// On the arcade scene's camera (a child of the pivot, under the camera rig): turns touches into the
// touch messages of the scene's objects, keeps the selected stop object and answers for its view,
// flies the camera to it and back, keeps the heads-up over the arcade view and the stored orbit
// angles. The heads-up, camera and trigger parts are in the other files of the class.
using CorvaEngine;

public partial class CameraTouchController : MonoBehaviour
{
    // The camera move time of a touchable that has not set its own.
    const float kDefaultMoveTime = 0.75f;

    public GameObject closeUpHudPrefab;

    public GameObject touchTarget;
    public GameObject hud;
    public GameObject pivot;
    public GameObject selectedObject;
    public ActivatableObject selectedTouchable;
    public float storedYaw;
    public float storedPitch;
    public bool closeUpActive;
    public bool touchInputOn;

    public static bool crossPromotionAllowed;

    void Start()
    {
        Transform parent = transform.parent;
        pivot = parent == null ? null : parent.gameObject;
    }

    // Mouse button 0 stands for the first touch: a press picks the object under it, which hears
    // the touch until the release. A press on a sprite control (the tour's arrows, the menus over
    // the room) or on a shown walking pad is the control's alone: the room behind it hears nothing
    // (a walk held on the move pad over a cabinet would otherwise end as a tap on the cabinet).
    void Update()
    {
        if (!touchInputOn)
            return;
        if (Input.GetMouseButtonDown(0))
        {
            touchTarget = null;
            if (UIManager.Exists && UIManager.Instance.IsPointerOverUI(0))
                return;
            if (Joystick.AnyTakes(Input.mousePosition))
                return;
            Ray ray;
            if (!PointerRay(out ray))
                return;
            RaycastHit hit;
            if (Physics.Raycast(ray, out hit))
            {
                touchTarget = hit.transform.gameObject;
                touchTarget.SendMessage(ArcadeSceneNames.TouchBegan, ray, SendMessageOptions.DontRequireReceiver);
            }
            return;
        }
        if (Input.GetMouseButtonUp(0))
        {
            GameObject target = touchTarget;
            touchTarget = null;
            Ray ray;
            if (target != null && PointerRay(out ray))
                target.SendMessage(ArcadeSceneNames.TouchEnded, ray, SendMessageOptions.DontRequireReceiver);
            return;
        }
        if (touchTarget != null)
        {
            Ray ray;
            if (PointerRay(out ray))
                touchTarget.SendMessage(ArcadeSceneNames.TouchHeld, ray, SendMessageOptions.DontRequireReceiver);
        }
    }

    // A ray through the pointer from the main camera; none without a camera or for a position that
    // is not a number.
    static bool PointerRay(out Ray ray)
    {
        ray = default(Ray);
        Camera main = Camera.main;
        Vector3 position = Input.mousePosition;
        if (main == null || float.IsNaN(position.x) || float.IsNaN(position.y) || float.IsInfinity(position.x) ||
            float.IsInfinity(position.y))
            return false;
        ray = main.ScreenPointToRay(position);
        return true;
    }

    // Selection and the selected object's view.

    public void SelectStopObject(string id)
    {
        selectedObject = string.IsNullOrEmpty(id) ? null : GameObject.Find(id);
    }

    Transform SelectedChild(string child, bool logMissing)
    {
        if (selectedObject == null)
        {
            Debug.LogError("Camera controller: no stop object is selected");
            return null;
        }
        Transform found = selectedObject.transform.Find(child);
        if (found == null && logMissing)
            Debug.LogError("Camera controller: the stop object \"" + selectedObject.name + "\" has no \"" + child + "\"");
        return found;
    }

    public Vector3 ViewPosition()
    {
        Transform point = SelectedChild(ArcadeSceneNames.ViewPoint, true);
        return point == null ? Vector3.zero : point.position;
    }

    public Vector3 ViewTarget()
    {
        Transform target = SelectedChild(ArcadeSceneNames.ViewTarget, true);
        return target == null ? Vector3.zero : target.position;
    }

    public int ViewKind()
    {
        Transform point = SelectedChild(ArcadeSceneNames.ViewPoint, false);
        if (point == null)
            return 0;
        ViewKindMarker marker = point.GetComponent<ViewKindMarker>();
        return marker == null ? 0 : marker.markerKind;
    }

    public void LoadView(string id, out Vector3 position, out Vector3 target, out int kind)
    {
        SelectStopObject(id);
        if (selectedObject == null)
        {
            Debug.LogWarning("Camera controller: no stop object named \"" + id + "\"");
            position = Vector3.zero;
            target = Vector3.zero;
            kind = 0;
            return;
        }
        target = ViewTarget();
        kind = ViewKind();
        position = ViewPosition();
        selectedTouchable = selectedObject.GetComponent<ActivatableObject>();
    }

    public ActivatableObject SelectedTouchable()
    {
        if (selectedObject == null)
        {
            Debug.LogError("Camera controller: no stop object is selected");
            return null;
        }
        return selectedObject.GetComponent<ActivatableObject>();
    }

    // Whether the selected object is a cabinet, as the front-end's cabinet component says.
    public bool SelectedIsCabinet()
    {
        if (selectedObject == null)
        {
            Debug.LogError("Camera controller: no stop object is selected");
            return false;
        }
        IArcadeFrontEnd frontEnd = ArcadeFrontEnd.Current;
        return frontEnd != null && frontEnd.HasCabinet(selectedObject);
    }

    public void Deselect()
    {
        if (selectedObject != null)
            selectedObject.BroadcastMessage(ArcadeSceneNames.DeactivateMessage, SendMessageOptions.DontRequireReceiver);
    }

    public void ClearSelectionState()
    {
        selectedTouchable = null;
        closeUpActive = false;
        DestroyHud();
    }

    public void ResetCameraPose()
    {
        if (pivot != null)
        {
            pivot.transform.localPosition = Vector3.zero;
            pivot.transform.localRotation = Quaternion.identity;
        }
        transform.localPosition = Vector3.zero;
        transform.localRotation = Quaternion.identity;
    }

    // Orbit angles.

    public void ClampOrbitAngles(ref float yaw, ref float pitch)
    {
        ArcadeSceneController controller = ArcadeSceneController.Instance;
        if (controller != null && controller.IsAtHomeView())
        {
            pitch = Mathf.Clamp(pitch, -80f, 80f);
            return;
        }
        yaw = Mathf.Clamp(yaw, -45f, 45f);
        pitch = Mathf.Clamp(pitch, -22.5f, 22.5f);
    }

    public void SetOrbitAngles(float yaw, float pitch)
    {
        storedYaw = yaw;
        storedPitch = pitch;
    }

    public void GetOrbitAngles(out float yaw, out float pitch)
    {
        yaw = storedYaw;
        pitch = storedPitch;
    }

    public void ResetOrbitAngles()
    {
        storedYaw = 0f;
        storedPitch = 0f;
    }

    public bool IsTweening()
    {
        return Tweener.Count(gameObject) > 0;
    }

    public void RemoveMarkers()
    {
        foreach (CameraMarker marker in GetComponentsInChildren<CameraMarker>(true))
            Destroy(marker);
    }

    // Step the view a degree about the vertical axis (the stored pitch carries the step).
    public void StepViewLeft()
    {
        StepView(1f);
    }

    public void StepViewRight()
    {
        StepView(-1f);
    }

    void StepView(float step)
    {
        storedPitch = Mathf.Clamp(storedPitch + step, -45f, 45f);
        ArcadeSceneController controller = ArcadeSceneController.Instance;
        if (controller != null)
            controller.SnapCameraToView(storedPitch);
    }
}
