// A selectable object that opens the prop panel when it is selected.
public class StateChangeObject : ActivatableObject
{
    public override void Activate()
    {
        ArcadeSceneController controller = ArcadeSceneController.Instance;
        if (controller != null)
            controller.ChangeState(ArcadeSceneController.StateEnum.PropPanel6);
        isActive = true;
    }

    public override void Deactivate()
    {
        isActive = false;
    }
}
