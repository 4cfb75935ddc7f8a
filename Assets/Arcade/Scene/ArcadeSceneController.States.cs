// The states: changing and going back through the history, each state's entry actions and panel,
// and the leave actions of the arcade view.
using System;
using CorvaEngine;

public partial class ArcadeSceneController
{
    const float kFirstMoveSeconds = 1.5f;
    const int kArcadeEntryOccasion = 0;
    const string kBackToArcadeLabel = "Back to the arcade";

    public void ChangeState(StateEnum next)
    {
        if (next == state)
            return;
        LeaveState();
        StateEnum left = state;
        history.Add(state);
        if (history.Count > kHistoryLength)
            history.RemoveAt(0);
        state = next;
        EnterState(false);
        StartViewBlend(left, next);
        Action changed = StateChanged;
        if (changed != null)
            changed();
    }

    // On the tour, going from the arcade view to a menu state, or back from one, changes the view:
    // the camera blends to its base pose from the zoom offset beside it (zooming out into the menu,
    // in on the way back) while the screen tint fades from dark. The welcome screen's own first move
    // into the arcade and the intro are no such change, and free walk leaves the camera alone.
    void StartViewBlend(StateEnum left, StateEnum entered)
    {
        if (viewMode != ViewMode.Tour)
            return;
        bool intoMenu = left == StateEnum.Arcade && entered != StateEnum.Welcome && entered != StateEnum.Intro;
        bool backFromMenu = entered == StateEnum.Arcade && left != StateEnum.Welcome && left != StateEnum.Intro;
        if ((!intoMenu && !backFromMenu) || cameraObject == null)
            return;
        Transform pivot = cameraObject.transform.parent;
        cameraBasePosition = pivot != null ? pivot.position : cameraObject.transform.position;
        StartCoroutine(backFromMenu ? ZoomInRoutine() : ZoomOutRoutine());
    }

    // Raised after every change of state, for the scene's decorations that follow it.
    public static event Action StateChanged;

    public void GoBack()
    {
        if (history == null || history.Count == 0)
            return;
        StateEnum previous = history[history.Count - 1];
        history.RemoveAt(history.Count - 1);
        ChangeState(previous);
        // The state just left is not one to come back to.
        if (history.Count > 0)
            history.RemoveAt(history.Count - 1);
    }

    public void EnterArcadeFromMenu()
    {
        EventTracker.LogEventWithValue(AnalyticsEventId.ArcadeEnteredFromMenu);
        ChangeState(StateEnum.Arcade);
    }

    void EnterState(bool resuming)
    {
        switch (state)
        {
            case StateEnum.Intro:
                if (introEffect != null)
                    Instantiate(introEffect);
                break;
            case StateEnum.Welcome:
                EnterWelcome();
                break;
            case StateEnum.MainMenu:
            case StateEnum.PropPanel6:
                SendToRig(ArcadeSceneNames.SetControlsLocked, true);
                SetTouchInput(false);
                break;
            case StateEnum.Arcade:
                EnterArcade(resuming);
                break;
        }
        ApplyViewMode();
        BuildPanel();
    }

    void EnterWelcome()
    {
        if (ambientSource == null)
        {
            GameObject holder = new GameObject(ArcadeSceneNames.AmbientSource);
            holder.transform.parent = transform;
            holder.transform.localPosition = Vector3.zero;
            ambientSource = holder.AddComponent<AudioSource>();
            ambientSource.playOnAwake = false;
            ambientSource.loop = true;
            ambientSource.volume = 0.3f;
            ambientSource.bypassEffects = true;
            ambientSource.clip = ambientClip;
        }
        SetViewMode(ViewMode.NotStarted);
        SendToRig(ArcadeSceneNames.SetControlsLocked, true);
        SetTouchInput(false);
        AlignRig();
        if (welcomeClip != null)
            StartCoroutine(WelcomeSounds());
        PlayAmbientLoop();
    }

    void EnterArcade(bool resuming)
    {
        SetTouchInput(true);
        dragHandlers = OrbitDrag;
        releaseHandlers = OrbitRelease;
        releaseHandlers += IgnorePointer;
        tapHandlers += IgnorePointer;
        if (viewMode == ViewMode.NotStarted)
        {
            FirstCameraMove(kFirstMoveSeconds);
            viewMode = ViewMode.Tour;
            if (!AppFlags.ArcadeVisited)
            {
                AppFlags.ArcadeVisited = true;
                IArcadeFrontEnd frontEnd = ArcadeFrontEnd.For("the first arcade entry's promotion");
                if (frontEnd != null)
                    frontEnd.OfferPromotion(kArcadeEntryOccasion);
            }
        }
        else if (viewMode == ViewMode.Tour || resuming)
        {
            SnapToStop();
        }
    }

    void LeaveState()
    {
        if (state != StateEnum.Arcade)
            return;
        tapHandlers = null;
        releaseHandlers = null;
        dragHandlers = null;
        IArcadeFrontEnd frontEnd = ArcadeFrontEnd.For("clearing the screen tint");
        if (frontEnd != null)
            frontEnd.SetScreenTint(new Color(0f, 0f, 0f, 0f));
        if (cameraController != null)
            cameraController.ClearSelectionState();
    }

    // The rig stands where the camera reference is, turned only about the vertical; the camera
    // under it takes the reference's pitch and roll.
    void AlignRig()
    {
        if (cameraRig == null || cameraObject == null || cameraReference == null)
        {
            Debug.LogError("Arcade scene: the rig, the camera or the camera reference is missing, the rig is not aligned");
            return;
        }
        Vector3 angles = cameraReference.eulerAngles;
        cameraRig.transform.position = cameraReference.position;
        cameraRig.transform.rotation = Quaternion.Euler(0f, angles.y, 0f);
        cameraObject.transform.localRotation = Quaternion.Euler(angles.x, 0f, angles.z);
    }

    void BuildPanel()
    {
        if (currentPanel != null)
            Destroy(currentPanel);
        currentPanel = null;
        switch (state)
        {
            case StateEnum.Welcome:
                EventTracker.LogEventWithValue(AnalyticsEventId.WelcomeShown);
                currentPanel = MakePanel(OrientationManager.IsLandscape() ? welcomePanelLandscape : welcomePanelPortrait);
                break;
            case StateEnum.MainMenu:
                EventTracker.LogEventWithParams(AnalyticsEventId.MainMenuShown, ArcadeSceneNames.ViewModeParam, ModeNameForEvents());
                currentPanel = MakePanel(OrientationManager.IsLandscape() ? mainMenuPanelLandscape : mainMenuPanelPortrait);
                AdjustMainMenu();
                break;
            case StateEnum.MenuPanel5:
                currentPanel = MakePanel(panel5);
                break;
            case StateEnum.PropPanel6:
                EventTracker.LogEventWithValue(AnalyticsEventId.PropPanelShown);
                currentPanel = MakePanel(propPanel);
                break;
            case StateEnum.Arcade:
                if (viewMode == ViewMode.Tour)
                    EventTracker.LogEventWithParams(AnalyticsEventId.TourShown, ArcadeSceneNames.GameKeyParam, CurrentStopId());
                else if (viewMode == ViewMode.FreeWalk)
                    EventTracker.LogEventWithValue(AnalyticsEventId.FreeWalkShown);
                currentPanel = BuildArcadePanel();
                UpdateBestScoreLabel();
                break;
            case StateEnum.MenuPanel9:
                currentPanel = MakePanel(panel9);
                break;
            case StateEnum.ListPanel10:
                currentPanel = MakePanel(listPanel);
                if (currentPanel != null && ArcadeFrontEnd.Current != null)
                    ArcadeFrontEnd.Current.FillListPanel(currentPanel);
                break;
            case StateEnum.ObjectViewer:
                if (viewerPanel == null)
                {
                    Debug.LogError("Arcade scene: no object viewer panel");
                    break;
                }
                currentPanel = MakePanel(viewerPanel);
                PlaceViewedObject();
                break;
        }
    }

    // A copy of the state's panel prefab, active; none, after one line naming the state, without
    // a prefab.
    GameObject MakePanel(GameObject prefab)
    {
        if (prefab == null)
        {
            Debug.LogError("Arcade scene: no panel prefab for " + state + " (view mode " + viewMode + ")");
            return null;
        }
        GameObject panel = (GameObject)Instantiate(prefab);
        panel.SetActive(true);
        return panel;
    }

    // The main menu moves its eight buttons one place on once the player has been in the arcade,
    // and hides the social badge while the player is not logged in.
    void AdjustMainMenu()
    {
        if (currentPanel == null)
            return;
        if (!FennowickBinding.IsFBLoggedIn())
            HideSocialBadge(true);
        if (viewMode == ViewMode.NotStarted)
            return;
        string[] names = ArcadeSceneNames.MainMenuButtons;
        Transform[] buttons = new Transform[names.Length];
        for (int i = 0; i < names.Length; ++i)
        {
            buttons[i] = currentPanel.transform.Find(names[i]);
            if (buttons[i] == null)
            {
                Debug.LogError("Arcade scene: the main menu has no \"" + names[i] + "\"");
                return;
            }
        }
        Vector3 place = buttons[names.Length - 1].position;
        for (int i = 0; i < names.Length; ++i)
        {
            Vector3 previous = buttons[i].position;
            buttons[i].position = place;
            place = previous;
        }
        SpriteControlBase first = buttons[0].GetComponent<SpriteControlBase>();
        if (first != null)
            first.Text = kBackToArcadeLabel;
    }

    public void SetPanelVisible(bool visible)
    {
        if (currentPanel != null)
            currentPanel.SetActiveRecursively(visible);
        SetPanelButtonsVisible(cameraController == null || !cameraController.closeUpActive);
    }

    public void SetPanelButtonsVisible(bool visible)
    {
        SetPanelChild(null, ArcadeSceneNames.PanelButtonsA, visible);
        SetPanelChild(null, ArcadeSceneNames.PanelButtonsB, visible);
    }

    public void HideSceneOverlayA(bool hide)
    {
        SetPanelChild(null, ArcadeSceneNames.SceneOverlayA, !hide);
    }

    public void HideSceneOverlayB(bool hide)
    {
        SetPanelChild(null, ArcadeSceneNames.SceneOverlayB, !hide);
    }

    public void HideSocialBadge(bool hide, Transform within = null)
    {
        SetPanelChild(within, ArcadeSceneNames.SocialBadge, !hide);
    }

    void SetPanelChild(Transform within, string name, bool active)
    {
        Transform root = within != null ? within : (currentPanel != null ? currentPanel.transform : null);
        if (root == null)
            return;
        Transform child = root.Find(name);
        if (child != null)
            child.gameObject.SetActiveRecursively(active);
    }

    // The label shows the stored best score of the selected touchable's game while it asks for it.
    public void UpdateBestScoreLabel()
    {
        if (currentPanel == null)
            return;
        Transform label = currentPanel.transform.Find(ArcadeSceneNames.BestScoreLabel);
        SpriteControlBase control = label == null ? null : label.GetComponent<SpriteControlBase>();
        if (control == null)
            return;
        ActivatableObject touchable = cameraController == null ? null : cameraController.selectedTouchable;
        if (touchable == null || !touchable.showsHighScore)
        {
            control.Hide(true);
            return;
        }
        IArcadeFrontEnd frontEnd = ArcadeFrontEnd.For("the best-score label");
        if (frontEnd == null)
            return;
        control.Hide(false);
        control.Text = frontEnd.StoredBestScore(touchable.leaderboardKey).ToString(System.Globalization.CultureInfo.InvariantCulture);
    }

    // The object viewer shows one object at a time, its renderers' merged bounds centred on the
    // panel.
    public void ViewObject(GameObject shown)
    {
        if (state == StateEnum.ObjectViewer)
        {
            Destroy(shown);
            return;
        }
        if (viewedObject != null)
            Destroy(viewedObject);
        viewedObject = shown;
        ChangeState(StateEnum.ObjectViewer);
    }

    void PlaceViewedObject()
    {
        if (viewedObject == null || currentPanel == null)
            return;
        viewedObject.transform.parent = currentPanel.transform;
        Vector3 maximum = new Vector3(-3.4028235e38f, -3.4028235e38f, -3.4028235e38f);
        Vector3 minimum = new Vector3(3.4028235e38f, 3.4028235e38f, 3.4028235e38f);
        foreach (Renderer part in viewedObject.GetComponentsInChildren<Renderer>())
        {
            Bounds bounds = part.bounds;
            maximum = Vector3.Max(maximum, bounds.max);
            minimum = Vector3.Min(minimum, bounds.min);
        }
        viewedObject.transform.position += currentPanel.transform.position - (maximum + minimum) * 0.5f;
    }
}
