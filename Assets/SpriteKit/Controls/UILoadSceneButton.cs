// A push button that loads a level in the background: after a loading panel it brings in has
// finished coming in, or, without one, after its invoke delay.
using CorvaEngine;

public class UILoadSceneButton : UIPushButton
{
    public string sceneName;
    public UIPanelBase loadingPanel;

    PanelTransitionListener m_PanelReady;

    public const string kBeginLoadMethod = "BeginSceneLoad";

    public static new UILoadSceneButton Create(string name, Vector3 position)
    {
        return ControlSupport.MakeOn<UILoadSceneButton>(name, position, Quaternion.identity);
    }

    public static new UILoadSceneButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlSupport.MakeOn<UILoadSceneButton>(name, position, rotation);
    }

    public override void HandlePointer(ref POINTER_INFO pointer)
    {
        if (destroyed)
            return;
        base.HandlePointer(ref pointer);
        if (!controlEnabled || IsHidden() || (int)pointer.pointerEvent != invokeOn)
            return;
        if (loadingPanel == null)
        {
            Invoke(kBeginLoadMethod, ControlSupport.InvokeDelay(invokeDelay));
            return;
        }
        // A container of another kind counts as no navigator.
        UIPanelNavigator navigator = loadingPanel.Container as UIPanelNavigator;
        if (navigator != null)
            navigator.BringIn(loadingPanel);
        else
            loadingPanel.PlayTransition((int)PanelTransitionIndex.EnterForward);
        // The panel's end is waited for only while it is still coming: one already current, or a
        // transition that ended inside its start, would never report an end for this click.
        if (loadingPanel.TransitionRunning)
        {
            if (m_PanelReady == null)
                m_PanelReady = OnLoadingPanelReady;
            loadingPanel.AddEndListenerOnce(m_PanelReady);
        }
        else
            BeginSceneLoad();
    }

    void OnLoadingPanelReady(UIPanelBase panel, QuibTransition transition)
    {
        BeginSceneLoad();
    }

    // Scheduled by name, and called when the loading panel is in.
    void BeginSceneLoad()
    {
        if (this != null && gameObject.activeInHierarchy)
            StartCoroutine(new LoadSceneRoutine(this));
    }

    public override void CopyFrom(SpriteRoot s, int parts)
    {
        base.CopyFrom(s, parts);
        UILoadSceneButton b = s as UILoadSceneButton;
        if (b == null || (parts & ControlCopyParts.ReleaseFlag) == 0)
            return;
        sceneName = b.sceneName;
        loadingPanel = b.loadingPanel;
    }
}
