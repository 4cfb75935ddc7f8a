// The heads-up over the arcade view: rebuilt for the selected object at every refresh, with the
// front-end's heads-up factory, and the buttons that act on the selection.
using CorvaEngine;

public partial class CameraTouchController
{
    static readonly Vector3 kHudHolderPlace = new Vector3(1000f, 0f, 0f);

    public void DestroyHud()
    {
        if (hud != null)
            Destroy(hud);
        hud = null;
        IArcadeFrontEnd frontEnd = ArcadeFrontEnd.Current;
        if (frontEnd != null)
            frontEnd.HideCrossPromotionButton();
        crossPromotionAllowed = false;
    }

    public void ClearAndRefresh()
    {
        DestroyHud();
        RefreshHud();
    }

    public void RefreshHud()
    {
        ArcadeSceneController controller = ArcadeSceneController.Instance;
        if (controller == null || controller.state != ArcadeSceneController.StateEnum.Arcade)
            return;
        DestroyHud();
        hud = new GameObject("HudHolder");
        hud.transform.position = kHudHolderPlace;
        ActivatableObject touchable = selectedObject == null ? null : selectedObject.GetComponent<ActivatableObject>();
        if (selectedObject != null && ArcadeFrontEnd.Current != null && ArcadeFrontEnd.Current.HasCabinet(selectedObject))
        {
            IArcadeFrontEnd frontEnd = ArcadeFrontEnd.Current;
            Attach(frontEnd.BuildCabinetHud(frontEnd.CabinetDataAvailable(selectedObject)));
        }
        else if (touchable != null && !touchable.skipCameraMove && MiniGameBase.Playable(touchable))
        {
            if (!closeUpActive)
            {
                IArcadeFrontEnd frontEnd = ArcadeFrontEnd.For("the play prompt's heads-up");
                if (frontEnd != null)
                    Attach(frontEnd.BuildCabinetHud(true));
                Transform removed = hud.transform.Find(ArcadeSceneNames.PromptRemovedChild);
                if (removed != null)
                    Destroy(removed.gameObject);
                foreach (UIPushButton button in hud.GetComponentsInChildren<UIPushButton>(true))
                    button.invokeMethod = ArcadeSceneNames.PromptMessage;
            }
            else
            {
                DestroyHud();
                if (closeUpHudPrefab == null)
                    Debug.LogError("Camera controller: no close-up heads-up prefab");
                else
                    hud = (GameObject)Instantiate(closeUpHudPrefab, kHudHolderPlace, Quaternion.identity);
                HideStartButton(true);
                HideReplayButton(true);
            }
        }
        else if (controller.IsAtHomeView())
        {
            IArcadeFrontEnd frontEnd = ArcadeFrontEnd.For("the home view's heads-up");
            if (frontEnd != null)
                Attach(frontEnd.BuildHomeViewHud());
        }
        if (!closeUpActive)
        {
            crossPromotionAllowed = true;
            IArcadeFrontEnd frontEnd = ArcadeFrontEnd.Current;
            if (frontEnd != null && Application.internetReachability != 0)
                frontEnd.ShowCrossPromotionButton();
        }
    }

    void Attach(GameObject part)
    {
        if (part != null && hud != null)
            part.transform.parent = hud.transform;
    }

    public void HideStartButton(bool hide)
    {
        HideHudControl(ArcadeSceneNames.StartButton, hide);
    }

    public void HideReplayButton(bool hide)
    {
        HideHudControl(ArcadeSceneNames.ReplayButton, hide);
    }

    void HideHudControl(string child, bool hide)
    {
        if (hud == null)
            return;
        Transform found = FindBelow(hud.transform, child);
        if (found == null)
            return;
        SpriteControlBase control = found.GetComponent<SpriteControlBase>();
        if (control != null)
            control.Hide(hide);
    }

    static Transform FindBelow(Transform root, string name)
    {
        if (root.name == name)
            return root;
        foreach (Transform child in root)
        {
            Transform found = FindBelow(child, name);
            if (found != null)
                return found;
        }
        return null;
    }

    public void ShowHud(bool show)
    {
        if (hud != null)
            hud.SetActiveRecursively(show);
    }

    // The front-end's heads-up buttons: (a) back to the selection's heads-up, (b) the close-up's
    // heads-up, (c) out of the close-up, (d) start the selected mini-game.
    public void ShowSelectionHud()
    {
        DestroyHud();
        IArcadeFrontEnd frontEnd = ArcadeFrontEnd.For("the selection's heads-up");
        if (frontEnd != null)
            hud = frontEnd.BuildCabinetHud(true);
        if (selectedObject != null)
            selectedObject.BroadcastMessage(ArcadeSceneNames.UpdateHudButtonsMessage, true, SendMessageOptions.DontRequireReceiver);
    }

    public void ShowCloseUpHud()
    {
        DestroyHud();
        if (closeUpHudPrefab != null)
            hud = (GameObject)Instantiate(closeUpHudPrefab, kHudHolderPlace, Quaternion.identity);
        else
            Debug.LogError("Camera controller: no close-up heads-up prefab");
        if (selectedObject != null)
            selectedObject.BroadcastMessage(ArcadeSceneNames.UpdateHudButtonsMessage, false, SendMessageOptions.DontRequireReceiver);
    }

    public void LeaveCloseUp()
    {
        if (selectedObject != null)
            selectedObject.BroadcastMessage(ArcadeSceneNames.UpdateHudButtonsMessage, false, SendMessageOptions.DontRequireReceiver);
        ReturnFromCloseUp();
    }

    public void StartSelectedGame()
    {
        MiniGameBase game = selectedTouchable as MiniGameBase;
        if (game != null)
            game.StartGame();
    }

    public void LaunchSelectedCabinet()
    {
        IArcadeFrontEnd frontEnd = ArcadeFrontEnd.For("the cabinet launch");
        if (frontEnd != null && selectedObject != null && frontEnd.HasCabinet(selectedObject))
            frontEnd.LaunchCabinet(selectedObject);
    }

    const string kReplacedLeaderboardKey = "MorbrelVariant";
    const string kReplacingLeaderboardKey = "Morbrel";

    public void ShowSelectedLeaderboard()
    {
        IArcadeFrontEnd frontEnd = ArcadeFrontEnd.For("the leaderboard display");
        if (frontEnd == null || selectedObject == null || !frontEnd.HasCabinet(selectedObject))
            return;
        string key = frontEnd.CabinetGameKey(selectedObject);
        if (key == kReplacedLeaderboardKey)
            key = kReplacingLeaderboardKey;
        frontEnd.ShowLeaderboard(key);
    }
}
