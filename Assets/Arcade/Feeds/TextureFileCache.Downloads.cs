// The cache's network routines: the fetch every download goes through, the start-up and resume
// loads, the feeds, and the picture downloads into the cache folders. Feeds and pictures come off
// the network: above the size limits they are refused with a line naming the address, and nothing
// is written or delivered. Each limit is applied before the memory it guards is taken: a download
// stops at its byte limit, and a picture's size is read from its header before it is decoded.
using System;
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;

public partial class TextureFileCache
{
    public delegate void FetchCallback(WWW request);

    public static IEnumerator Fetch(string address, int maximumBytes, FetchCallback onSuccess, FetchCallback onError)
    {
        // A feed item may name no picture for a side: nothing to ask for, and nothing to call back.
        if (string.IsNullOrEmpty(address))
        {
            Debug.LogError("Feed: no address to fetch");
            yield break;
        }
        WWW request = new WWW(address, maximumBytes);
        yield return request;
        if (!string.IsNullOrEmpty(request.error))
        {
            if (onError != null)
                onError(request);
        }
        else if (onSuccess != null)
            onSuccess(request);
    }

    IEnumerator LoadAll()
    {
        ClearScenePictureFolder();
        AppFlags.ClearPromotions();
        yield return StartCoroutine(LoadErrorPicture());
        yield return StartCoroutine(FetchSceneFeed());
        yield return StartCoroutine(FetchAppFeed());
        ApplyConfiguredFeeds();
    }

    // A feed whose address is empty is not configured: it is neither asked for nor applied, and
    // says nothing.
    public static bool IsConfigured(string address)
    {
        return !string.IsNullOrEmpty(address);
    }

    void ApplyConfiguredFeeds()
    {
        if (IsConfigured(SceneFeedAddress))
            ApplySceneFeed();
        if (IsConfigured(AppFeedAddress))
            ApplyAppFeed();
    }

    IEnumerator ReloadFeeds()
    {
        // An offline start left no error picture, and without one every picture is refused.
        yield return StartCoroutine(LoadErrorPicture());
        string oldScene = sceneFeedText;
        yield return StartCoroutine(FetchSceneFeed());
        if (string.Equals(sceneFeedText, oldScene, StringComparison.Ordinal))
            ClearScenePictureFolder();
        if (IsConfigured(SceneFeedAddress))
            ApplySceneFeed();
        string oldApp = appFeedText;
        yield return StartCoroutine(FetchAppFeed());
        if (!string.Equals(appFeedText, oldApp, StringComparison.Ordinal))
            AppFlags.ClearPromotions();
        if (IsConfigured(AppFeedAddress))
            ApplyAppFeed();
    }

    IEnumerator LoadErrorPicture()
    {
        if (errorPicture != null)
            yield break;
        WWW request = new WWW(ReferenceAddress, FeedNames.MaxPictureBytes);
        yield return new WaitForEndOfFrame();
        // A reference not read by then would leave no error picture, and every picture refused.
        if (!request.isDone)
            yield return request;
        errorPicture = request.isDone && string.IsNullOrEmpty(request.error) ? request.texture : null;
    }

    // A download stopped at its limit: the line naming the address, and true.
    static bool RefusedAsTooLarge(WWW request, string address)
    {
        string error = request.error;
        if (error == null || error.IndexOf(FeedNames.DownloadLimitPhrase, StringComparison.Ordinal) < 0)
            return false;
        Debug.LogError(FeedNames.TooLargePrefix + address);
        return true;
    }

    // Not configured or offline the feed is none (offline after one end of frame); else the fetched
    // text, none on an error.
    IEnumerator FetchFeed(string address, Action<string> store)
    {
        if (!IsConfigured(address))
        {
            store(null);
            yield break;
        }
        if (Application.internetReachability == 0)
        {
            store(null);
            yield return new WaitForEndOfFrame();
            yield break;
        }
        yield return StartCoroutine(Fetch(address, FeedNames.MaxFeedBytes, request => store(request.text), request =>
        {
            if (!RefusedAsTooLarge(request, request.url))
                Debug.LogError(FeedNames.FeedFetchFailed + request.error);
            store(null);
        }));
    }

    IEnumerator FetchSceneFeed()
    {
        return FetchFeed(SceneFeedAddress, text => sceneFeedText = text);
    }

    IEnumerator FetchAppFeed()
    {
        return FetchFeed(AppFeedAddress, text => appFeedText = text);
    }

    // The request's picture when it is one within the limits; null after the line naming the
    // address. The download stopped at the byte limit; the side limit is checked on the header's
    // claim before the decoder allocates the pixels, and again on the decoded picture (for a header
    // this reader does not know; a decoded picture that is refused is destroyed).
    Texture2D AcceptedPicture(WWW request, string address)
    {
        byte[] bytes = request.bytes;
        if (bytes != null && bytes.Length > FeedNames.MaxPictureBytes)
        {
            Debug.LogError(FeedNames.TooLargePrefix + address);
            return null;
        }
        long claimedWidth, claimedHeight;
        if (PictureHeader.TryReadSize(bytes, out claimedWidth, out claimedHeight) &&
            (claimedWidth > FeedNames.MaxPictureSide || claimedHeight > FeedNames.MaxPictureSide))
        {
            Debug.LogError(FeedNames.TooLargePrefix + address);
            return null;
        }
        Texture2D picture = request.texture;
        if (picture != null && (picture.width > FeedNames.MaxPictureSide || picture.height > FeedNames.MaxPictureSide))
        {
            Debug.LogError(FeedNames.TooLargePrefix + address);
            Destroy(picture);
            return null;
        }
        if (IsErrorPicture(picture))
        {
            Debug.LogError(FeedNames.ErrorPicturePrefix + address);
            if (picture != null)
                Destroy(picture);
            return null;
        }
        return picture;
    }

    static void LogPictureError(WWW request, string address)
    {
        if (!RefusedAsTooLarge(request, address))
            LogRequestError(request, address);
    }

    static void LogRequestError(WWW request, string address)
    {
        Debug.LogError(request.error + FeedNames.ErrorSeparator + address);
    }

    // Writes the downloaded bytes to a cache file inside its folder.
    static void WriteCacheFile(string path, string folderName, byte[] bytes)
    {
        string checkedPath = CheckedCachePath(path, folderName);
        if (checkedPath == null)
            return;
        Exception error = GameUtils.WriteFileBytes(checkedPath, bytes);
        if (error != null)
            Debug.LogError("Feed: the cache file " + checkedPath + " could not be written: " + error.Message);
    }

    static bool CachedFileExists(string path, string folderName)
    {
        return CheckedCachePath(path, folderName) != null && GameUtils.FileExists(path);
    }

    IEnumerator DownloadLinkPictures(AddressList byAddress)
    {
        foreach (string address in byAddress.addresses)
        {
            string path = ScenePicturePath(CacheFileName(address));
            bool cached = CachedFileExists(path, FeedNames.ScenePictureFolder);
            string requestAddress = cached ? LocalAddress(path) : address;
            yield return StartCoroutine(Fetch(requestAddress, FeedNames.MaxPictureBytes, request =>
            {
                Texture2D picture = AcceptedPicture(request, address);
                if (picture == null)
                    return;
                if (!cached)
                    WriteCacheFile(path, FeedNames.ScenePictureFolder, request.bytes);
                KeepDeliveredPicture(address, picture);
                foreach (string name in byAddress.names[address])
                    DeliverLinkTexture(name, picture);
            }, request => LogPictureError(request, address)));
        }
    }

    IEnumerator DownloadDisplayPictures(string name, string[] addresses)
    {
        if (FindDisplay(name) == null)
            yield break;
        for (int i = 0; i < addresses.Length; i++)
        {
            int index = i;
            string address = addresses[i];
            string path = ScenePicturePath(CacheFileName(address));
            bool cached = CachedFileExists(path, FeedNames.ScenePictureFolder);
            yield return StartCoroutine(Fetch(cached ? LocalAddress(path) : address, FeedNames.MaxPictureBytes, request =>
            {
                Texture2D picture = AcceptedPicture(request, address);
                if (picture == null)
                    return;
                if (!cached)
                    WriteCacheFile(path, FeedNames.ScenePictureFolder, request.bytes);
                PictureDisplay display = FindDisplay(name);
                if (display != null)
                    display.SetPicture(index, picture);
                else
                    Destroy(picture);
            }, request =>
            {
                if (!RefusedAsTooLarge(request, address))
                    Debug.LogError(request.error);
            }));
        }
    }

    IEnumerator PreloadOne(string cacheName, string address)
    {
        if (CachedFileExists(cacheName, FeedNames.PromotionPictureFolder) || GameUtils.IsNullOrEmpty(address))
            yield break;
        yield return StartCoroutine(Fetch(address, FeedNames.MaxPictureBytes, request =>
        {
            // The decoded picture only serves the check.
            Texture2D picture = AcceptedPicture(request, address);
            if (picture == null)
                return;
            WriteCacheFile(cacheName, FeedNames.PromotionPictureFolder, request.bytes);
            Destroy(picture);
        }, request => LogPictureError(request, address)));
    }

    IEnumerator PreloadPromotionPictures(List<NewsFeedDef> items)
    {
        foreach (NewsFeedDef item in items)
        {
            yield return StartCoroutine(PreloadOne(item.portraitCacheName, item.GetPortraitImage()));
            yield return StartCoroutine(PreloadOne(item.landscapeCacheName, item.GetLandscapeImage()));
        }
    }

    IEnumerator LoadPromotionPicturesRoutine(NewsFeedDef item, NewsFeedPhase occasion, PromotionPicturesLoaded callback)
    {
        string portraitAddress = item.portraitCachePath;
        string landscapeAddress = item.landscapeCachePath;
        if (!CachedFileExists(item.portraitCacheName, FeedNames.PromotionPictureFolder))
        {
            portraitAddress = item.GetPortraitImage();
            Debug.LogWarning(FeedNames.NotCachedWarning + portraitAddress);
        }
        if (!CachedFileExists(item.landscapeCacheName, FeedNames.PromotionPictureFolder))
        {
            landscapeAddress = item.GetLandscapeImage();
            Debug.LogWarning(FeedNames.NotCachedWarning + landscapeAddress);
        }
        if (Application.internetReachability == 0)
        {
            if (callback != null)
                callback(null, null, item, occasion);
            yield break;
        }
        Texture2D portrait = null;
        Texture2D landscape = null;
        yield return StartCoroutine(Fetch(portraitAddress, FeedNames.MaxPictureBytes,
            request => portrait = AcceptedPicture(request, portraitAddress), request => LogPictureError(request, portraitAddress)));
        yield return StartCoroutine(Fetch(landscapeAddress, FeedNames.MaxPictureBytes,
            request => landscape = AcceptedPicture(request, landscapeAddress), request => LogPictureError(request, landscapeAddress)));
        if (callback != null)
            callback(portrait, landscape, item, occasion);
    }
}
