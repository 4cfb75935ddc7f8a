// A list item without sprites: a fixed extent around its origin, and a count of what the list
// asks of it (hides, shows, clips). The visibility tests read its flags; the benchmark measures the
// list's own work with it.
using CorvaEngine;

namespace SpriteKitControlsTests
{
    public class StubListItem : MonoBehaviour, IUIListObject
    {
        public Vector2 topLeft = new Vector2(-50f, 10f), bottomRight = new Vector2(50f, -10f);
        public bool managed;
        public bool hidden;
        public bool clipped;
        public int hides, shows, clips;
        ScrollListControl m_List;
        int m_Index;
        bool m_Selected;
        string m_Text;
        Camera m_Camera;
        Rect3D m_Rect;

        public bool ControlEnabled { get { return true; } set { } }
        public bool ReleaseOnDisable { get { return false; } set { } }
        public IUIObject Self(ref POINTER_INFO pointer) { return this; }
        public IControlContainer Container { get { return null; } set { } }
        public bool AcceptContainer(IControlContainer container) { return false; }
        public bool WantsFocus { get { return false; } }
        public void ReceivePointer(POINTER_INFO pointer) { }
        public void SetInputListener(PointerInputDelegate listener) { }
        public void AddInputListener(PointerInputDelegate listener) { }
        public void RemoveInputListener(PointerInputDelegate listener) { }
        public void SetChangeListener(ValueChangedDelegate listener) { }
        public void AddChangeListener(ValueChangedDelegate listener) { }
        public void RemoveChangeListener(ValueChangedDelegate listener) { }

        public bool IsContainer { get { return false; } }
        public void FindOuterEdges() { }
        public Vector2 TopLeftEdge { get { return topLeft; } }
        public Vector2 BottomRightEdge { get { return bottomRight; } }

        public void Hide(bool hide)
        {
            if (hide)
                ++hides;
            else
                ++shows;
            hidden = hide;
        }

        public bool IsManaged { get { return managed; } }

        public Rect3D ClippingRect
        {
            get { return m_Rect; }
            set
            {
                m_Rect = value;
                clipped = true;
                ++clips;
            }
        }

        public bool Clipped { get { return clipped; } set { clipped = value; } }
        public void Unclip() { clipped = false; }
        public void UpdateCollider() { }
        public ScrollListControl ListOwner { get { return m_List; } set { m_List = value; } }
        public int Index { get { return m_Index; } set { m_Index = value; } }
        public string Text { get { return m_Text; } set { m_Text = value; } }
        public SpriteText TextObject { get { return null; } }
        public bool Selected { get { return m_Selected; } set { m_Selected = value; } }
        public void Delete() { }
        public Camera ViewCamera { get { return m_Camera; } set { m_Camera = value; } }
        public void RefreshCamera() { }
    }
}
