// The host of the menus of one scene object: it opens one menu at a time, rebuilds it when the
// screen orientation changes and runs the callbacks its subclass registered. Kind 0 is the default
// menu (the orientation's prefab); kinds 1 to 5 are the specialised menus, built from the
// registry's parts (MenuScreen.Builders.cs).
using System;
using CorvaEngine;

public partial class MenuScreen : MonoBehaviour
{
    // The child a default menu loses after it was made (the front end's own close).
    public const string FrontEndCloseName = "FrontEndClose";
    // The list of a session's default menu that shows the session's option.
    public const string OptionListName = "OptionList";
    public const string ClosedMessage = "OnMenuClosed";
    // The method a menu's close bar names; its button calls it on this host.
    public const string CloseMethod = "CloseMenu";
    const float kFocusScale = 1.5f;

    public GameObject focusObject;
    public MenuPrefabRegistry registry;
    public Action[] openedCallbacks = new Action[0];
    public GameObject currentMenu;
    public MonoBehaviour host;
    public int menuKind;
    // The orientation the open menu was built for: a re-announcement of it (the orientation
    // manager's start, a forced notice) is no turn and keeps the menu.
    int m_MenuOrientation = -1;

    public void Start()
    {
        host = FindHost();
        registry = MenuPrefabRegistry.Instance;
        if (host == null)
            Debug.LogError(name + ": the menu screen has no host on its object");
        OnMenuHostReady();
        RegisterOpenedCallbacks();
    }

    public void OnEnable()
    {
        OrientationManager.OrientationChanged += OnOrientationChanged;
    }

    public void OnDisable()
    {
        OrientationManager.OrientationChanged -= OnOrientationChanged;
    }

    // A game session's menus show its settings; the room's show the front end's actions.
    MonoBehaviour FindHost()
    {
        MonoBehaviour session = GetComponent<EmuGameBase>();
        if (session != null)
            return session;
        return GetComponent<FrontEndActions>();
    }

    public virtual void OnMenuHostReady() { }

    public virtual void RegisterOpenedCallbacks()
    {
        openedCallbacks = new Action[] { RemoveFrontEndClose };
    }

    void RemoveFrontEndClose()
    {
        if (currentMenu == null)
            return;
        Transform close = currentMenu.transform.Find(FrontEndCloseName);
        if (close != null)
            Destroy(close.gameObject);
    }

    public bool HasOpenMenu()
    {
        return currentMenu != null;
    }

    public int CurrentMenuKind()
    {
        return menuKind;
    }

    public void EnlargeFocus()
    {
        if (focusObject != null)
            focusObject.transform.localScale = new Vector3(kFocusScale, kFocusScale, kFocusScale);
    }

    public void OpenMenu(int orientation, int kind)
    {
        CloseMenu();
        menuKind = kind;
        m_MenuOrientation = orientation;
        if (kind >= 1 && kind <= 5)
        {
            if (registry == null)
                registry = MenuPrefabRegistry.Instance;
            currentMenu = BuildMenu(kind);
            LinkButtons();
        }
        else
        {
            menuKind = 0;
            if (registry == null)
                registry = MenuPrefabRegistry.Instance;
            currentMenu = registry != null ? registry.CreateOrientedMenu(orientation) : null;
            LinkButtons();
            SelectStoredOption();
            if (openedCallbacks != null)
                foreach (Action callback in openedCallbacks)
                    if (callback != null)
                        callback();
        }
        OrientationManager.Instance.ApplyPlatformRotation(OrientationManager.RotationMode.Any);
    }

    // A prefab's buttons and cabinet mappers cannot name the scene's host: those without a target
    // call it, or the front-end actions their own object carries.
    void LinkButtons()
    {
        if (currentMenu == null)
            return;
        foreach (MenuInvokeButton button in currentMenu.GetComponentsInChildren<MenuInvokeButton>(true))
        {
            if (button.target != null)
                continue;
            if (button.methodName == CloseMethod)
            {
                button.target = this;
                continue;
            }
            FrontEndActions actions = button.GetComponent<FrontEndActions>();
            button.target = actions != null ? (MonoBehaviour)actions : host;
        }
        foreach (MenuListItemButton item in currentMenu.GetComponentsInChildren<MenuListItemButton>(true))
            if (item.target == null)
            {
                FrontEndActions actions = item.GetComponent<FrontEndActions>();
                item.target = actions != null ? (MonoBehaviour)actions : host;
            }
        if (host == null)
            return;
        foreach (iCadeMessageMapper mapper in currentMenu.GetComponentsInChildren<iCadeMessageMapper>(true))
            if (mapper.target == null)
                mapper.target = host;
    }

    // The option list of a session's default menu shows the stored option, clamped to its entries;
    // an empty list leaves nothing in focus.
    void SelectStoredOption()
    {
        SelectStoredOption(OptionListName);
    }

    void SelectStoredOption(string listName)
    {
        EmuGameBase session = host as EmuGameBase;
        if (currentMenu == null || session == null)
            return;
        Transform child = ChildSearch.FindBelow(currentMenu.transform, listName);
        ScrollListControl list = child != null ? child.GetComponent<ScrollListControl>() : null;
        if (list == null)
            return;
        // Its entries join when the list starts, which a menu made this frame has not done yet.
        list.Start();
        if (list.Count == 0)
        {
            focusObject = null;
            return;
        }
        int index = Mathf.Clamp(PlayerPrefs.GetInt(session.GameOptionKey, 0), 0, list.Count - 1);
        list.SetSelectedIndex(index);
        IUIListObject item = list.GetItem(index);
        if (item != null)
            focusObject = item.gameObject;
        list.AddChangeListener(OnOptionPicked);
    }

    // A pick in the option list is the session's option from then on (its player value, as the
    // sessions' option is), stored at once so that the menu opened again or rebuilt by a turn
    // shows it.
    void OnOptionPicked(IUIObject control)
    {
        EmuGameBase session = host as EmuGameBase;
        ScrollListControl list = control as ScrollListControl;
        IUIListObject item = list != null ? list.SelectedItem : null;
        if (session == null || item == null)
            return;
        focusObject = item.gameObject;
        if (session.playerIndex == item.Index)
            return;
        session.playerIndex = item.Index;
        session.SaveGameOption();
    }

    public void CloseMenu()
    {
        if (currentMenu == null)
            return;
        currentMenu.transform.BroadcastMessage(ClosedMessage, null, SendMessageOptions.DontRequireReceiver);
        Destroy(currentMenu);
        currentMenu = null;
        focusObject = null;
    }

    // The open menu is built again for a new orientation; the one it was built for changes nothing.
    void OnOrientationChanged(int orientation)
    {
        if (!HasOpenMenu() || orientation == m_MenuOrientation)
            return;
        int kind = menuKind;
        CloseMenu();
        OpenMenu(orientation, kind);
    }
}
