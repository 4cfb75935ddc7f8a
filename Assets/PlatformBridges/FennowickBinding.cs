// The cross-promotion panel's binding: the promotional button and the social-network like button in
// a corner of the root view (0 top left, 1 top right, 2 bottom left, 3 bottom right), the product
// list, and the like button's login. Off the phone every operation does nothing.
using System.Runtime.InteropServices;

public static class FennowickBinding
{
    [DllImport("__Internal")] static extern void _showButton(int corner);
    [DllImport("__Internal")] static extern void _hideButton();
    [DllImport("__Internal")] static extern void _initCrossSell();
    [DllImport("__Internal")] static extern void _openCrossPromo();
    [DllImport("__Internal")] static extern void _showFBLikeButton(int corner);
    [DllImport("__Internal")] static extern void _hideFBLikeButton();
    [DllImport("__Internal")] static extern bool _isFBLoggedIn();
    [DllImport("__Internal")] static extern void _FBLogOut();

    public static void ShowButton(int corner)
    {
        if (NativeBinding.Reach("_showButton", corner))
            _showButton(corner);
    }

    public static void HideButton()
    {
        if (NativeBinding.Reach("_hideButton"))
            _hideButton();
    }

    public static void InitCrossSell()
    {
        if (NativeBinding.Reach("_initCrossSell"))
            _initCrossSell();
    }

    public static void OpenCrossPromo()
    {
        if (NativeBinding.Reach("_openCrossPromo"))
            _openCrossPromo();
    }

    public static void ShowFBLikeButton(int corner)
    {
        if (NativeBinding.Reach("_showFBLikeButton", corner))
            _showFBLikeButton(corner);
    }

    public static void HideFBLikeButton()
    {
        if (NativeBinding.Reach("_hideFBLikeButton"))
            _hideFBLikeButton();
    }

    // False off the phone.
    public static bool IsFBLoggedIn()
    {
        if (!NativeBinding.OnPhone)
            return false;
        return _isFBLoggedIn();
    }

    public static void FBLogOut()
    {
        if (NativeBinding.Reach("_FBLogOut"))
            _FBLogOut();
    }
}
