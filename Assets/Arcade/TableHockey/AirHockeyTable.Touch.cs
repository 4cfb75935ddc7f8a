// The table game's touch input: the sprite UI's pointer records of the main camera, cast at the
// table's plane. Only a press inside the player's half takes the paddle.
using CorvaEngine;

public partial class AirHockeyTable
{
    public const string kMissedTableText = "AirHockeyTable: the touch ray missed the table";

    public void RegisterPointerListener()
    {
        if (UIManager.Exists)
            UIManager.Instance.AddPointerListener(OnPointer);
    }

    public void UnregisterPointerListener()
    {
        if (UIManager.Exists)
            UIManager.Instance.RemovePointerListener(OnPointer);
    }

    public void OnPointer(POINTER_INFO pointer)
    {
        if (pointer.hitCamera != Camera.main || inputLocked)
            return;
        switch (pointer.pointerEvent)
        {
            case PointerEvent.Down:
                PressTable(pointer.currentRay);
                break;
            case PointerEvent.Up:
            case PointerEvent.UpElsewhere:
                ReleasePaddle(pointer.currentRay);
                break;
            case PointerEvent.Click:
                ProbeTable(pointer.currentRay);
                break;
            case PointerEvent.DownMove:
                DragPaddle(pointer.currentRay);
                break;
        }
    }

    public bool RaycastTable(Ray ray)
    {
        float enter;
        if (tablePlane.Raycast(ray, out enter))
        {
            touchPoint = ray.GetPoint(enter);
            return true;
        }
        Debug.LogError(kMissedTableText);
        return false;
    }

    public void PressTable(Ray ray)
    {
        if (inputLocked || !RaycastTable(ray))
            return;
        if (!IsInPlayerHalf(touchPoint))
            return;
        dragging = true;
        if (playerPaddle != null)
            playerPaddle.SetPosition(ClampToPlayerHalf(touchPoint));
    }

    public void DragPaddle(Ray ray)
    {
        if (inputLocked || !RaycastTable(ray))
            return;
        if (dragging && playerPaddle != null)
            playerPaddle.SetPosition(ClampToPlayerHalf(touchPoint));
    }

    // The second move to where the paddle is leaves it no travel, so a paddle at rest strikes
    // nothing. A release whose ray misses the table keeps the drag.
    public void ReleasePaddle(Ray ray)
    {
        if (inputLocked || !RaycastTable(ray))
            return;
        if (!dragging)
            return;
        dragging = false;
        if (playerPaddle == null)
            return;
        playerPaddle.SetPosition(ClampToPlayerHalf(touchPoint));
        playerPaddle.SetPosition(playerPaddle.GetPosition());
    }

    public void ProbeTable(Ray ray)
    {
        if (inputLocked)
            return;
        RaycastTable(ray);
    }

    public bool IsInPlayerHalf(Vector3 point)
    {
        return playerHalfMin.x < point.x && point.x < playerHalfMax.x && playerHalfMin.y < point.z && point.z < playerHalfMax.y;
    }

    public Vector3 ClampToPlayerHalf(Vector3 point)
    {
        return new Vector3(Mathf.Clamp(point.x, playerHalfMin.x + kPaddleInset, playerHalfMax.x - kPaddleInset), point.y,
                           Mathf.Clamp(point.z, playerHalfMin.y + kPaddleInset, playerHalfMax.y - kPaddleInset));
    }
}
