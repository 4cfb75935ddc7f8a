// What the sprite and the plain control bases do alike, whatever they derive from: making and
// cloning the text child, the container search, a new lift taking effect during a drag, copying
// a collider's settings, and the unset drag settings taking the UI manager's defaults.
using CorvaEngine;

internal static class ControlSupport
{
    // The text child of a control under `parent`, on the control's layer, with the UI manager's
    // fallback font and material; none (and a warning) when there is no manager or no font.
    internal static SpriteText MakeTextChild(Component control, float depthOffset, int anchor, int alignment)
    {
        if (!UIManager.Exists)
        {
            Debug.LogWarning(UIControlNames.NoManagerForText(control.name));
            return null;
        }
        UIManager manager = UIManager.Instance;
        if (manager.fallbackFontDefinition == null)
        {
            Debug.LogWarning(UIControlNames.NoFallbackFont(control.name));
            return null;
        }
        GameObject child = new GameObject(UIControlNames.kTextChildName);
        child.layer = control.gameObject.layer;
        child.transform.parent = control.transform;
        child.transform.localPosition = Vector3.zero;
        child.transform.localRotation = Quaternion.identity;
        // The text builds its mesh into the filter it finds when it wakes, so the filter comes first.
        child.AddComponent(typeof(MeshFilter));
        MeshRenderer renderer = child.AddComponent(typeof(MeshRenderer)) as MeshRenderer;
        if (renderer != null)
            renderer.sharedMaterial = manager.fallbackFontMaterial;
        SpriteText made = child.AddComponent(typeof(SpriteText)) as SpriteText;
        if (made == null)
            return null;
        made.fontAsset = manager.fallbackFontDefinition;
        made.offsetZ = depthOffset;
        made.owner = control;
        made.anchor = (SpriteText.Anchor)anchor;
        made.alignment = (SpriteText.Alignment)alignment;
        made.pixelPerfect = true;
        return made;
    }

    // A copy of another control's text object under `parent`, placed as it is under its own.
    internal static SpriteText CloneTextChild(Component control, SpriteText source)
    {
        GameObject clone = Object.Instantiate(source.gameObject) as GameObject;
        if (clone == null)
            return null;
        Transform from = source.transform, to = clone.transform;
        to.parent = control.transform;
        to.localPosition = from.localPosition;
        to.localScale = from.localScale;
        to.localRotation = from.localRotation;
        SpriteText made = clone.GetComponent(typeof(SpriteText)) as SpriteText;
        if (made != null)
            made.owner = control;
        return made;
    }

    // Walks up from the control's parent: the container's own transform takes the control; a
    // container met on the way holds it instead.
    internal static bool AcceptContainer(IUIObject control, IControlContainer container)
    {
        if (!ReachesFirst(control.transform, container))
            return false;
        control.Container = container;
        return true;
    }

    // Whether the walk up from the object's parent meets the container's transform before any
    // other container.
    internal static bool ReachesFirst(Transform own, IControlContainer container)
    {
        Component holder = container as Component;
        if (holder == null || own == null)
            return false;
        Transform target = holder.transform;
        for (Transform t = own.parent; t != null; t = t.parent)
        {
            if (t == target)
                return true;
            if (t.GetComponent(typeof(IControlContainer)) != null)
                return false;
        }
        return false;
    }

    // What a control does not use goes to its container, marked as coming from a child; without
    // a container the pointer is left as it is.
    internal static void PassOn(IControlContainer to, ref POINTER_INFO pointer)
    {
        if (to == null)
            return;
        pointer.fromChildControl = true;
        to.ReceivePointer(pointer);
    }

    // While the control is dragged, its pointer moves it again at once with the new lift.
    internal static void FollowWithNewLift(IUIObject control, DragDropTracker tracker)
    {
        if (!tracker.DragActive || !UIManager.Exists)
            return;
        POINTER_INFO pointer;
        if (UIManager.Instance.FindPointerFor(control, out pointer))
            tracker.FollowPointer(pointer);
    }

    // The other collider's shape settings where both are of one kind, then its trigger flag.
    internal static void CopyColliderSettings(Collider to, Collider from)
    {
        if (to.GetType() == from.GetType())
        {
            BoxCollider box = from as BoxCollider;
            SphereCollider sphere = from as SphereCollider;
            MeshCollider mesh = from as MeshCollider;
            CapsuleCollider capsule = from as CapsuleCollider;
            if (box != null)
            {
                BoxCollider mine = (BoxCollider)to;
                mine.center = box.center;
                mine.size = box.size;
            }
            else if (sphere != null)
            {
                SphereCollider mine = (SphereCollider)to;
                mine.center = sphere.center;
                mine.radius = sphere.radius;
            }
            else if (mesh != null)
            {
                MeshCollider mine = (MeshCollider)to;
                mine.sharedMesh = mesh.sharedMesh;
                mine.convex = mesh.convex;
                mine.smoothSphereCollisions = mesh.smoothSphereCollisions;
            }
            else if (capsule != null)
            {
                CapsuleCollider mine = (CapsuleCollider)to;
                mine.center = capsule.center;
                mine.radius = capsule.radius;
                mine.height = capsule.height;
                mine.direction = capsule.direction;
            }
        }
        to.isTrigger = from.isTrigger;
    }

    // Unset drag settings (NaN lift; an easing kind outside the kinds; a duration that is NaN or
    // negative) take the manager's defaults. An explicit lift of 0 stays.
    internal static void TakeDragDefaults(ref float lift, ref int easing, ref float duration)
    {
        if (!UIManager.Exists)
            return;
        UIManager manager = UIManager.Instance;
        if (easing < 0 || easing >= kEasingKinds)
            easing = manager.controlDragCancelEasing;
        if (float.IsNaN(duration) || duration < 0f)
            duration = manager.controlDragCancelTime;
        if (float.IsNaN(lift))
            lift = manager.controlDragOffset;
    }

    const int kEasingKinds = 42;

    // The delay of a scheduled method: one that is not a positive number runs at the next update.
    internal static float InvokeDelay(float delay)
    {
        return delay > 0f ? delay : 0f;
    }

    // A script's named method, after the control's delay; nothing without a script.
    internal static void CallScript(MonoBehaviour target, string method, float delay)
    {
        if (target != null)
            target.Invoke(method, InvokeDelay(delay));
    }

    // The listeners' part of a copy, for the controls that call a script's method on an event:
    // which script, which method, on which event and after how long.
    internal static void CopyScriptCall(int parts, MonoBehaviour target, string method, int on, float delay,
                                        ref MonoBehaviour invokeTarget, ref string invokeMethod, ref int invokeOn, ref float invokeDelay)
    {
        if ((parts & ControlCopyParts.Listeners) == 0)
            return;
        invokeTarget = target;
        invokeMethod = method;
        invokeOn = on;
        invokeDelay = delay;
    }

    // A new game object with that name and place, carrying a new component of the control's kind;
    // none when the engine cannot add it.
    internal static T MakeOn<T>(string name, Vector3 position, Quaternion rotation) where T : Component
    {
        GameObject made = new GameObject(name);
        made.transform.position = position;
        made.transform.rotation = rotation;
        return made.AddComponent(typeof(T)) as T;
    }

    // A state label that leaves the text alone: the keep-label marker, or none at all.
    internal static bool KeepsText(string label)
    {
        return label == null || label == UIControlNames.kKeepLabel;
    }
}
