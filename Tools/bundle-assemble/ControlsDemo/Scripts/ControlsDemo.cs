// The controls demo: a menu of the sprite kit's controls, built in Start on the scene's camera
// (one world unit a screen pixel, the origin at the lower left). A navigator shows two panels:
// "Main" with the Play and Scores push buttons, an Options button that brings "Options" in, a
// toggle cycling through three states and a knob slider; "Options" with a scroll list of 200
// items, a text field and a Back button. Each handler writes one line "demo: ..." to the log.
// The sprites take the materials of the scene's "Atlas" and "Font" objects, whose own quads are
// not drawn; the font is the scene's "Fonts/Demo" resource, in which the buttons, the toggle and
// the list's items show their labels (their objects' names).
using System.Globalization;
using CorvaEngine;

public class ControlsDemo : MonoBehaviour
{
    // The atlas's cells (grid entries of the scene's "Atlas" texture, 32 texels a side).
    public const int Cell = 32;
    public const int ButtonNormal = 0, ButtonOver = 1, ButtonActive = 2, Disabled = 3;
    public const int ToggleFirst = 4, SliderEmpty = 7, SliderFilled = 8, Knob = 9, Item = 10, ItemSelected = 11, Field = 12, Caret = 13;

    // The layout, in screen pixels of the 750 x 1334 screen: centres and sizes.
    public static readonly Vector2 PlayAt = new Vector2(375, 1100), ScoresAt = new Vector2(375, 980), OptionsAt = new Vector2(375, 860);
    public static readonly Vector2 ButtonSize = new Vector2(300, 80);
    public static readonly Vector2 ToggleAt = new Vector2(375, 700), ToggleSize = new Vector2(120, 80);
    public static readonly Vector2 SliderAt = new Vector2(375, 520), SliderSize = new Vector2(400, 40), KnobSize = new Vector2(40, 60);
    public static readonly Vector2 ListAt = new Vector2(375, 860), ListSize = new Vector2(400, 600), ItemSize = new Vector2(380, 50);
    public static readonly Vector2 FieldAt = new Vector2(375, 440), FieldSize = new Vector2(400, 60);
    public static readonly Vector2 BackAt = new Vector2(375, 300);
    public const int Items = 200;

    Material atlas;
    Camera view;

    void Start()
    {
        Renderer atlasHolder = GameObject.Find("Atlas").renderer;
        Renderer fontHolder = GameObject.Find("Font").renderer;
        atlas = atlasHolder.sharedMaterial;
        atlasHolder.enabled = false;
        fontHolder.enabled = false;
        view = GameObject.Find("Main Camera").camera;

        GameObject managerObject = new GameObject("UI Manager");
        managerObject.SetActive(false);
        UIManager manager = (UIManager)managerObject.AddComponent(typeof(UIManager));
        manager.inputMode = PointerInputMode.MouseOnly;
        manager.cameraEntries = new UICameraEntry[] { new UICameraEntry() };
        manager.cameraEntries[0].entryCamera = view;
        manager.fallbackFontDefinition = (TextAsset)Resources.Load("Fonts/Demo", typeof(TextAsset));
        manager.fallbackFontMaterial = fontHolder.sharedMaterial;
        managerObject.SetActive(true);

        GameObject navigatorObject = new GameObject("Menu");
        UIPanelNavigator navigator = (UIPanelNavigator)navigatorObject.AddComponent(typeof(UIPanelNavigator));
        UIBasicPanel main = Panel("Main", 0, navigatorObject.transform);
        UIBasicPanel options = Panel("Options", 1, navigatorObject.transform);
        navigator.initialPanel = main;
        navigator.manageActivation = true;

        Button<UIPushButton>(main, "Play", PlayAt, ButtonSize).AddChangeListener(o => Debug.Log("demo: clicked Play"));
        Button<UIPushButton>(main, "Scores", ScoresAt, ButtonSize).AddChangeListener(o => Debug.Log("demo: clicked Scores"));
        UIPanelNavButton toOptions = Button<UIPanelNavButton>(main, "Options", OptionsAt, ButtonSize);
        toOptions.navAction = PanelNavAction.BRING_IN_FORWARD;
        toOptions.targetPanel = "Options";
        toOptions.panelNavigator = navigator;
        toOptions.AddChangeListener(o => Debug.Log("demo: clicked Options"));
        UICyclingToggle toggle = Toggle(main);
        toggle.AddChangeListener(o => Debug.Log("demo: toggle " + toggle.ToggleState.ToString(CultureInfo.InvariantCulture)));
        UIKnobSlider slider = Slider(main);
        slider.AddChangeListener(o => Debug.Log("demo: slider " + slider.Value.ToString("F2", CultureInfo.InvariantCulture)));

        ScrollListControl list = List(options);
        list.AddChangeListener(o => {
            IUIListObject picked = list.SelectedItem;
            if (picked != null)
                Debug.Log("demo: item " + picked.Index.ToString(CultureInfo.InvariantCulture));
        });
        UITextField field = TextField(options);
        field.AddFinishListener(f => Debug.Log("demo: text " + f.CurrentText));
        UIPanelNavButton back = Button<UIPanelNavButton>(options, "Back", BackAt, ButtonSize);
        back.navAction = PanelNavAction.MOVE_BACK;
        back.panelNavigator = navigator;
        back.AddChangeListener(o => Debug.Log("demo: clicked Back"));
    }

    // Grid entry k's texture rectangle, the middle 16 texels of its cell (clear of its edges).
    Rect CellRect(int k)
    {
        Texture texture = atlas.mainTexture;
        float w = texture.width, h = texture.height;
        float x = (k % 4) * Cell + 8, top = (k / 4) * Cell + 8;
        return new Rect(x / w, (h - top - 16) / h, 16 / w, 16 / h);
    }

    StateSpriteAnim Anim(string name, int cell)
    {
        StateSpriteAnim anim = new StateSpriteAnim(name);
        anim.frameSourceIds = new string[1];
        anim.EnsureFrames();
        anim.frames[0].texRect = CellRect(cell);
        return anim;
    }

    UIBasicPanel Panel(string name, int index, Transform parent)
    {
        GameObject holder = new GameObject(name);
        holder.transform.parent = parent;
        holder.transform.position = Vector3.zero;
        UIBasicPanel panel = (UIBasicPanel)holder.AddComponent(typeof(UIBasicPanel));
        panel.index = index;
        panel.deactivateWhenExited = true;
        return panel;
    }

    // A control's object under the panel at the pixel, inactive until its settings are in.
    GameObject Place(UIPanelBase panel, string name, Vector2 at)
    {
        GameObject holder = new GameObject(name);
        holder.transform.parent = panel.transform;
        holder.transform.position = new Vector3(at.x, at.y, 0);
        holder.SetActive(false);
        return holder;
    }

    T Button<T>(UIPanelBase panel, string name, Vector2 at, Vector2 size) where T : UIPushButton
    {
        GameObject holder = Place(panel, name, at);
        T button = (T)holder.AddComponent(typeof(T));
        string[] names = UIControlNames.ButtonStateNames();
        int[] cells = { ButtonNormal, ButtonOver, ButtonActive, Disabled };
        for (int s = 0; s < 4; ++s)
            button.stateAnims[s] = Anim(names[s], cells[s]);
        button.anchor = SpriteRoot.QUAD_ANCHOR.MIDDLE_CENTER;
        button.renderCamera = view;
        holder.SetActive(true);
        button.Setup(size.x, size.y, atlas);
        button.Text = name;
        return button;
    }

    UICyclingToggle Toggle(UIPanelBase panel)
    {
        GameObject holder = Place(panel, "Sound", ToggleAt);
        UICyclingToggle toggle = (UICyclingToggle)holder.AddComponent(typeof(UICyclingToggle));
        toggle.InsertState();
        toggle.InsertState();
        for (int i = 0; i < 3; ++i)
            toggle.stateAnims[i] = Anim(UIControlNames.kToggleStatePrefix + i.ToString(CultureInfo.InvariantCulture), ToggleFirst + i);
        toggle.stateAnims[3] = Anim(UIControlNames.kDisabled, Disabled);
        toggle.anchor = SpriteRoot.QUAD_ANCHOR.MIDDLE_CENTER;
        toggle.renderCamera = view;
        holder.SetActive(true);
        toggle.Setup(ToggleSize.x, ToggleSize.y, atlas);
        toggle.Text = holder.name;
        return toggle;
    }

    UIKnobSlider Slider(UIPanelBase panel)
    {
        GameObject holder = Place(panel, "Volume", SliderAt);
        UIKnobSlider slider = (UIKnobSlider)holder.AddComponent(typeof(UIKnobSlider));
        int[] cells = { SliderFilled, SliderEmpty, Knob, Knob, Knob };
        for (int i = 0; i < cells.Length; ++i)
            slider.stateAnims[i] = Anim(slider.stateAnims[i].name, cells[i]);
        slider.anchor = SpriteRoot.QUAD_ANCHOR.MIDDLE_CENTER;
        slider.renderCamera = view;
        slider.knobSize = KnobSize;
        holder.SetActive(true);
        slider.Setup(SliderSize.x, SliderSize.y, atlas);
        return slider;
    }

    ScrollListControl List(UIPanelBase panel)
    {
        GameObject holder = Place(panel, "Levels", ListAt);
        ScrollListControl list = (ScrollListControl)holder.AddComponent(typeof(ScrollListControl));
        list.viewableArea = ListSize;
        list.orientation = ScrollOrientation.Vertical;
        list.renderCamera = view;
        holder.SetActive(true);
        for (int i = 0; i < Items; ++i)
        {
            GameObject itemObject = new GameObject("Item " + i.ToString(CultureInfo.InvariantCulture));
            itemObject.SetActive(false);
            UIListItemButton item = (UIListItemButton)itemObject.AddComponent(typeof(UIListItemButton));
            string[] names = UIControlNames.ButtonStateNames();
            int[] cells = { Item, Item, ItemSelected, Disabled };
            for (int s = 0; s < 4; ++s)
                item.stateAnims[s] = Anim(names[s], cells[s]);
            item.anchor = SpriteRoot.QUAD_ANCHOR.MIDDLE_CENTER;
            item.renderCamera = view;
            itemObject.SetActive(true);
            item.Setup(ItemSize.x, ItemSize.y, atlas);
            item.Text = itemObject.name;
            list.AddItem(item);
        }
        return list;
    }

    UITextField TextField(UIPanelBase panel)
    {
        GameObject holder = Place(panel, "Name", FieldAt);
        UITextField field = (UITextField)holder.AddComponent(typeof(UITextField));
        field.stateAnims[0] = Anim(UIControlNames.kFieldLook, Field);
        field.stateAnims[1] = Anim(UIControlNames.kCaretLook, Caret);
        field.anchor = SpriteRoot.QUAD_ANCHOR.MIDDLE_CENTER;
        field.renderCamera = view;
        field.margins = new Vector2(10, 16);
        field.showCaretOnMobile = true;
        field.caretSize = new Vector2(4, 28);
        holder.SetActive(true);
        field.Setup(FieldSize.x, FieldSize.y, atlas);
        return field;
    }
}
