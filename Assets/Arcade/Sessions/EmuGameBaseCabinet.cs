// The session's cabinet: the layout variant the cabinet scene installs, its three shared buttons
// (menu, coin, rotation lock) and its cabinet controller, pausing and resuming through the menu
// screen, and the showing, hiding and fading of the touch controls over the game.
using CorvaEngine;

public partial class EmuGameBase
{
    // The variant a game started from the front end's play actions shows, in every game's list.
    public const string DefaultCabinetVariantName = "Classic";
    public const string MenuButtonName = "MenuButton";
    public const string CoinButtonName = "CoinButton";
    public const string RotateButtonName = "RotateButton";
    const string kCabinetVariantSuffix = "_Cabinet";
    const string kCoinInsertedSuffix = "_CoinInserted";
    const int kPressEvent = (int)PointerEvent.Down;
    const int kNoPointerEvent = -1;
    const float kFadeDelaySeconds = 1f;
    const float kFadeSeconds = 5f;

    public iCadeController cabinetController;

    // The preference that holds the session's option (its menu's option list shows it).
    public virtual string GameOptionKey
    {
        get { return gameKey + "_Option"; }
    }
    // The shared held bits the cabinet's buttons set at their last poll (HoldFromCabinet).
    public int cabinetHeldBits;
    public UIPushButton menuButton;
    public UIPushButton coinButton;
    public UICyclingToggle rotateButton;

    // The previous cabinet goes; the session binds its buttons and controller to the new one.
    public void InstallCabinet(GameObject newCabinet)
    {
        if (cabinet != null)
            Destroy(cabinet);
        cabinetController = null;
        cabinet = newCabinet;
        SetupCabinetLayout();
        if (paused && cabinetController != null)
            cabinetController.Suspend();
        AnimateScreenEffect(menuOpen);
    }

    // The stored variant, clamped to the 4:3 list; with the front end's default-variant switch, the
    // variant of the default name for this session only. Without such a name the stored one stays.
    public void LoadCabinetVariant()
    {
        int stored = PlayerPrefs.GetInt(gameKey + kCabinetVariantSuffix, 0);
        int last = squareScreenCabinets == null ? 0 : squareScreenCabinets.Length - 1;
        cabinetVariant = Mathf.Clamp(stored, 0, Mathf.Max(0, last));
        if (!GameUtils.useDefaultCabinetVariant)
            return;
        int found = cabinetVariantNames == null ? -1 : System.Array.IndexOf(cabinetVariantNames, DefaultCabinetVariantName);
        if (found < 0)
        {
            Debug.LogWarning("Session " + gameKey + ": no cabinet variant is named \"" + DefaultCabinetVariantName +
                             "\"; variant " + cabinetVariant + " stays");
            return;
        }
        cabinetVariant = found;
    }

    public void SelectCabinetVariant(int index)
    {
        cabinetVariant = index;
        PlayerPrefs.SetInt(gameKey + kCabinetVariantSuffix, index);
        PlayerPrefs.Save();
        CabinetScene scene = GetComponent<CabinetScene>();
        if (scene != null)
            scene.ApplyCabinetVariant();
    }

    // The shared buttons and the cabinet controller of the installed cabinet. Every field is cleared
    // first: a cabinet without one of the buttons must not leave the previous cabinet's destroyed
    // button bound.
    public virtual void SetupCabinetLayout()
    {
        menuButton = null;
        coinButton = null;
        rotateButton = null;
        if (cabinet == null)
            return;
        menuButton = BindButton(MenuButtonName, OnMenuButton) as UIPushButton;
        coinButton = BindButton(CoinButtonName, OnCoinButton) as UIPushButton;
        rotateButton = BindButton(RotateButtonName, OnRotateButton) as UICyclingToggle;
        // The press handler sets the toggle's state itself: the toggle's own turn at the click
        // would undo it, showing the unlocked face over a locked screen and locking it again at
        // the next press instead of unlocking it.
        if (rotateButton != null)
            rotateButton.invokeOn = kNoPointerEvent;
        cabinetController = cabinet.GetComponent<iCadeController>();
    }

    // A held input that a drawn button and the cabinet's buttons share: set while the cabinet holds it,
    // cleared when the cabinet lets it go. Clearing it at every poll that finds none of the cabinet's
    // buttons held would take a drawn button's press back before the machine frame ever saw it.
    public void HoldFromCabinet(int bit, bool held)
    {
        if (held)
        {
            controlBits |= bit;
            cabinetHeldBits |= bit;
        }
        else if ((cabinetHeldBits & bit) != 0)
        {
            controlBits &= ~bit;
            cabinetHeldBits &= ~bit;
        }
    }

    // The object of that name at any depth below the cabinet, or null.
    public Transform FindInCabinet(string childName)
    {
        return cabinet == null ? null : ChildSearch.FindBelow(cabinet.transform, childName);
    }

    // The control of the named child with the handler as its only copy of it; null without one.
    public SpriteControlBase BindButton(string childName, PointerInputDelegate handler)
    {
        Transform child = FindInCabinet(childName);
        if (child == null)
        {
            Debug.Log("Session " + gameKey + ": the cabinet has no " + childName);
            return null;
        }
        SpriteControlBase control = child.GetComponent<SpriteControlBase>();
        if (control == null)
            return null;
        control.RemoveInputListener(handler);
        control.AddInputListener(handler);
        return control;
    }

    public void OnMenuButton(ref POINTER_INFO pointer)
    {
        if ((int)pointer.pointerEvent != kPressEvent)
            return;
        ToggleMenu(SessionEvents.PausedSuffix, SessionEvents.ResumedSuffix);
    }

    // The cabinet's menu input: the menu button without the press test, with its own event names.
    public void OnCabinetMenuInput()
    {
        ToggleMenu(SessionEvents.CabinetPausedSuffix, SessionEvents.CabinetResumedSuffix);
    }

    void ToggleMenu(string pausedSuffix, string resumedSuffix)
    {
        MenuScreen menus = GetComponent<MenuScreen>();
        if (menus == null)
            return;
        if (menus.HasOpenMenu())
        {
            Resume();
            SessionEvents.LogEvent(gameKey + resumedSuffix);
            SessionEvents.EndTimedEvent(gameKey + SessionEvents.PausedSuffix);
        }
        else
        {
            Pause();
            SessionEvents.LogEvent(gameKey + pausedSuffix);
            SessionEvents.StartTimedEvent(gameKey + SessionEvents.PausedSuffix);
        }
    }

    public void OnCoinButton(ref POINTER_INFO pointer)
    {
        if ((int)pointer.pointerEvent != kPressEvent)
            return;
        if (firstCoinMenuPages != null && firstCoinMenuPages.Length > 0 && firstCoinPending)
        {
            MenuScreen menus = GetComponent<MenuScreen>();
            if (menus != null)
                menus.OpenMenu(OrientationManager.Instance.Orientation, 2);
            SetPaused(true);
            AnimateScreenEffect(true);
            firstCoinPending = false;
            return;
        }
        SessionEvents.LogEvent(gameKey + kCoinInsertedSuffix);
        // The game sees the first coin still pending (a session joins its player on it), and the
        // controls come back once it went in.
        bool first = firstCoinPending;
        AddCoin();
        if (first)
        {
            firstCoinPending = false;
            AnimateScreenEffect(false);
        }
    }

    // The cabinet's coin input: a press of the coin button.
    public void OnCabinetCoinInput()
    {
        POINTER_INFO press = new POINTER_INFO();
        press.pointerEvent = PointerEvent.Down;
        OnCoinButton(ref press);
    }

    public void OnRotateButton(ref POINTER_INFO pointer)
    {
        if ((int)pointer.pointerEvent != kPressEvent || rotateButton == null)
            return;
        OrientationManager manager = OrientationManager.Instance;
        if (rotateButton.ToggleState == 0)
        {
            rotateButton.SetToggleState(1);
            manager.ApplyPlatformRotation(OrientationManager.RotationMode.Locked);
        }
        else
        {
            rotateButton.SetToggleState(0);
            manager.ApplyPlatformRotation(OrientationManager.RotationMode.Any);
            manager.CheckOrientation();
        }
    }

    public void Pause()
    {
        MenuScreen menus = GetComponent<MenuScreen>();
        if (menus != null)
            menus.OpenMenu(OrientationManager.Instance.Orientation, 0);
        SetPaused(true);
        AnimateScreenEffect(true);
    }

    // The menu's resume; every control below the cabinet is let go, so that none stays held.
    public void Resume()
    {
        MenuScreen menus = GetComponent<MenuScreen>();
        if (menus != null)
            menus.CloseMenu();
        SetPaused(false);
        AnimateScreenEffect(false);
        if (cabinet == null)
            return;
        foreach (SpriteControlBase control in cabinet.GetComponentsInChildren<SpriteControlBase>(true))
        {
            UIPushButton button = control as UIPushButton;
            if (button != null)
                button.SetControlState((int)PushButtonState.NORMAL);
            POINTER_INFO release = new POINTER_INFO();
            release.pointerEvent = PointerEvent.Up;
            control.ReceivePointer(release);
        }
    }

    // Shows or hides the shared buttons and the touch controls, and fades the controls out.
    void AnimateCabinetControls(bool covered)
    {
        bool hideButtons = covered;
        HideControl(menuButton, hideButtons);
        HideControl(coinButton, hideButtons);
        if (rotateButton != null)
        {
            HideControl(rotateButton, hideButtons);
            foreach (SpriteRoot part in rotateButton.GetComponentsInChildren<SpriteRoot>(true))
                part.Hide(hideButtons);
        }
        if (cabinetController == null)
            return;
        InputControlBase[] controls = cabinetController.GetComponentsInChildren<InputControlBase>(true);
        bool hideControls = covered || firstCoinPending;
        foreach (InputControlBase control in controls)
            control.SetHidden(hideControls);
        int o = OrientationManager.currentOrientation;
        bool fades = (fadeInPortraitLayouts && GameUtils.IsPortraitOrientation(o)) ||
                     (fadeInLandscapeLayouts && GameUtils.IsLandscapeOrientation(o));
        if (!fades || hideControls)
            return;
        foreach (InputControlBase control in controls)
            FadeOut(control.gameObject);
    }

    static void HideControl(SpriteRoot control, bool hide)
    {
        if (control != null)
            control.Hide(hide);
    }

    // Full alpha now, then to nothing after a second over five.
    static void FadeOut(GameObject control)
    {
        SetAlpha(control, 1f);
        Tweener.Cancel(control);
        Tweener.OpacityTo(control, Tweener.BuildArgTable("opacity", 0f, "seconds", kFadeSeconds, "wait", kFadeDelaySeconds));
    }

    static void SetAlpha(GameObject control, float alpha)
    {
        GUITexture texture = control.GetComponent<GUITexture>();
        if (texture != null)
        {
            Color c = texture.color;
            c.a = alpha;
            texture.color = c;
            return;
        }
        Renderer renderer = control.GetComponent<Renderer>();
        if (renderer != null && renderer.material != null)
        {
            Color c = renderer.material.color;
            c.a = alpha;
            renderer.material.color = c;
        }
    }
}
