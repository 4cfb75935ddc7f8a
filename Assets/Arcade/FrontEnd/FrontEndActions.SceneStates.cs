// The scene-state actions: each reports its event and moves the room's state machine; the view-mode
// toggle and the two camera moves report after their effect, as they report what it led to. The
// scene controller's second camera move is its next tour stop, the first its previous one.
using CorvaEngine;

public partial class FrontEndActions
{
    // The scene controller's context: the close-up's name while a cabinet is looked at closely,
    // else the view mode's name; the empty string without a controller.
    static string SceneContextText()
    {
        ArcadeSceneController scene = Scene();
        return scene == null ? "" : scene.ModeNameForEvents();
    }

    static string ViewModeName()
    {
        ArcadeSceneController scene = Scene();
        return scene == null ? "" : scene.viewMode.ToString();
    }

    // The text of this button: its control's, else its sprite text's.
    string ButtonText()
    {
        SpriteControlBase control = GetComponent<SpriteControlBase>();
        if (control != null)
            return control.Text ?? "";
        SpriteText text = GetComponent<SpriteText>();
        return text == null ? "" : text.text ?? "";
    }

    public void GoState2A() { ValueEvent(11); ChangeSceneState(2); }
    public void GoState2B() { ValueEvent(13); ChangeSceneState(2); }
    public void GoState2C() { ValueEvent(16); ChangeSceneState(2); }

    public void GoState2Reported()
    {
        if (IsCabinetFocused())
            ValueEvent(40);
        else
            ValueEvent(InSecondViewMode() ? 32 : 19);
        ChangeSceneState(2);
    }

    public void GoState6() { ValueEvent(8); ChangeSceneState(6); }
    public void GoState9A() { ValueEvent(30); ChangeSceneState(9); }
    public void GoState9B() { ValueEvent(30); ChangeSceneState(9); }
    public void GoState10() { ValueEvent(12); ChangeSceneState(10); }

    public void GoState7Described()
    {
        ParamEvent(4, ViewKey, SceneContextText());
        ChangeSceneState(7);
    }

    public void SelectEntryAndGoState7()
    {
        string entry = ButtonText();
        ParamEvent(17, CabinetKey, entry);
        ArcadeSceneController scene = Scene();
        if (scene != null)
            scene.SelectStopById(entry);
        ChangeSceneState(7);
    }

    // The scene controller's report-and-show: value event 2, then the arcade state.
    public void ReportedGoState7()
    {
        if (Scene() == null)
            return;
        ValueEvent(2);
        ChangeSceneState(7);
    }

    public void GoBack()
    {
        ArcadeSceneController scene = Scene();
        if (scene == null)
            return;
        scene.GoBack();
        ParamEvent(14, StateKey, scene.state.ToString());
    }

    public void ToggleViewMode()
    {
        ArcadeSceneController scene = Scene();
        if (scene != null)
            scene.ToggleViewMode();
        if (IsCabinetFocused())
            ParamEvent(41, ViewKey, ViewModeName());
        else if (scene != null && scene.viewMode == ViewMode.Tour)
            ValueEvent(33);
        else if (scene != null && scene.viewMode == ViewMode.FreeWalk)
            ValueEvent(20);
    }

    public void CameraMoveA() { CameraMoveSecond(); ParamEvent(21); }
    public void CameraMoveB() { CameraMoveFirst(); ParamEvent(24); }

    public void PlayViaCameraMoveA()
    {
        CameraMoveSecond();
        GameUtils.UseDefaultCabinetVariant = true;
        ParamEvent(23);
    }

    public void PlayViaCameraMoveB()
    {
        CameraMoveFirst();
        GameUtils.UseDefaultCabinetVariant = true;
        ParamEvent(26);
    }

    // The same effects without analytics.
    public void ChangeSceneState2() { ChangeSceneState(2); }
    public void ChangeSceneState6() { ChangeSceneState(6); }
    public void ChangeSceneState7() { ChangeSceneState(7); }
    public void ChangeSceneState9() { ChangeSceneState(9); }
    public void ChangeSceneState10() { ChangeSceneState(10); }

    public void SwitchViewMode()
    {
        ArcadeSceneController scene = Scene();
        if (scene != null)
            scene.ToggleViewMode();
    }

    public void CameraMoveFirst()
    {
        ArcadeSceneController scene = Scene();
        if (scene != null)
            scene.PreviousStop();
    }

    public void CameraMoveSecond()
    {
        ArcadeSceneController scene = Scene();
        if (scene != null)
            scene.NextStop();
    }
}
