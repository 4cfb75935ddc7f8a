// What an object must carry to be an item of a scroll list: the list keeps its items only through
// this interface and asks it for the item's extent, visibility, clipping, label, selection and
// camera. The extent is relative to the item's origin, in its local units.
using CorvaEngine;

public interface IUIListObject : IUIObject
{
    // A group of several sprites rather than one: decides how a batched copy of a prefab is made.
    bool IsContainer { get; }
    void FindOuterEdges();
    Vector2 TopLeftEdge { get; }
    Vector2 BottomRightEdge { get; }
    void Hide(bool hide);
    // Drawn by a batching manager: the list then only hides the item, never deactivates it.
    bool IsManaged { get; }
    // Written with a world-space rectangle, it clips the item to it (and turns clipping on).
    Rect3D ClippingRect { get; set; }
    bool Clipped { get; set; }
    void Unclip();
    void UpdateCollider();
    ScrollListControl ListOwner { set; get; }
    int Index { get; set; }
    string Text { get; set; }
    SpriteText TextObject { get; }
    bool Selected { get; set; }
    // Releases what the item holds before the list destroys its game object.
    void Delete();
    Camera ViewCamera { get; set; }
    void RefreshCamera();
}
