// The ad service: named places in the interface where the service fetches and shows ads; what
// happens to a space comes back to AdSpacesManager. The event tracker starts it once, at the
// analytics session's start, and nothing in the application fetches or shows an ad.
using System.Collections.Generic;
using System.Runtime.InteropServices;

public static class AdSpacesBinding
{
    [DllImport("__Internal")]
    static extern void _adSpacesInitialize(bool enableTestAds);

    [DllImport("__Internal")]
    static extern void _adSpacesSetUserCookies(string cookiesJson);

    [DllImport("__Internal")]
    static extern void _adSpacesClearUserCookies();

    [DllImport("__Internal")]
    static extern void _adSpacesSetKeywords(string keywordsJson);

    [DllImport("__Internal")]
    static extern void _adSpacesClearKeywords();

    [DllImport("__Internal")]
    static extern void _adSpacesFetchAdForSpace(string space, int size);

    [DllImport("__Internal")]
    static extern bool _adSpacesIsAdAvailableForSpace(string space, int size);

    [DllImport("__Internal")]
    static extern void _adSpacesFetchAndDisplayAdForSpace(string space, int size);

    [DllImport("__Internal")]
    static extern void _adSpacesDisplayAdForSpace(string space, int size);

    [DllImport("__Internal")]
    static extern void _adSpacesRemoveAdFromSpace(string space);

    // With true the service serves test ads; nothing off the phone.
    public static void Initialize(bool enableTestAds)
    {
        if (NativeBinding.OnPhone)
            _adSpacesInitialize(enableTestAds);
    }

    // The cookies cross as the JSON text of an object; unlike the analytics parameters a null
    // dictionary is not replaced (its encoding fails on the phone).
    public static void SetUserCookies(Dictionary<string, string> cookies)
    {
        if (NativeBinding.OnPhone)
            _adSpacesSetUserCookies(cookies.ToJson());
    }

    public static void ClearUserCookies()
    {
        if (NativeBinding.OnPhone)
            _adSpacesClearUserCookies();
    }

    // The keywords are JSON text already.
    public static void SetKeywords(string keywords)
    {
        if (NativeBinding.OnPhone)
            _adSpacesSetKeywords(keywords);
    }

    public static void ClearKeywords()
    {
        if (NativeBinding.OnPhone)
            _adSpacesClearKeywords();
    }

    // The size is the service's ad-size code, passed through unchanged.
    public static void FetchAdForSpace(string space, int size)
    {
        if (NativeBinding.OnPhone)
            _adSpacesFetchAdForSpace(space, size);
    }

    // False off the phone.
    public static bool IsAdAvailableForSpace(string space, int size)
    {
        if (!NativeBinding.OnPhone)
            return false;
        return _adSpacesIsAdAvailableForSpace(space, size);
    }

    public static void FetchAndDisplayAdForSpace(string space, int size)
    {
        if (NativeBinding.OnPhone)
            _adSpacesFetchAndDisplayAdForSpace(space, size);
    }

    public static void DisplayAdForSpace(string space, int size)
    {
        if (NativeBinding.OnPhone)
            _adSpacesDisplayAdForSpace(space, size);
    }

    public static void RemoveAdFromSpace(string space)
    {
        if (NativeBinding.OnPhone)
            _adSpacesRemoveAdFromSpace(space);
    }
}
