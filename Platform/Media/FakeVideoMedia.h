/*
 * Stands in for the platform's video playback and reading with plain in-memory objects that record
 * what they are told and call back when the test says so. A test first fills assetTemplate,
 * readerTemplate and the failure settings, since each made asset or reader is a copy of its
 * template. The code under test then makes its objects through the layer, and the test reaches the
 * newest of each kind through the last pointers. Callbacks run on the calling thread, inside the
 * call that triggers them, so there is no locking.
 */
#pragma once
// A scripted video media layer for tests: the test decides when key loading completes (and which
// keys fail), when an item becomes ready or fails, what the player's clock says, which frames the
// reader has, and when the item plays to its end. Main-queue hops are held until the test runs them.

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "Platform/Media/VideoMedia.h"

// The last pointers do not own anything and the fake deletes nothing it makes, so they are good
// only while the code that received the object keeps it.
class FakeVideoMedia final : public VideoMediaLayer
{
public:
    struct Frame final : public VideoSampleBuffer
    {
        // The fill goes into all four bytes of a pixel, alpha included: a 4x2 frame with fill 9 is
        // 32 bytes of 9. The cast comes first so that the product is worked out in size_t.
        Frame(int w, int h, uint8_t fill) : width(w), height(h), pixels((size_t)w * h * 4, fill) {}
        const uint8_t* LockPixels() override { return pixels.data(); }
        void UnlockPixels() override {}
        int GetWidth() const override { return width; }
        int GetHeight() const override { return height; }
        int GetBytesPerRow() const override { return width * 4; }
        int width, height;
        std::vector<uint8_t> pixels;
    };

    struct Asset final : public MediaAsset
    {
        void LoadValuesForKeys(const std::vector<std::string>&, std::function<void()> done) override
        {
            // Kept rather than called, so loading stays pending until CompleteKeyLoading. A second
            // request replaces the first one's callback.
            completion = std::move(done);
        }
        bool KeyLoaded(const std::string& key, std::string& error) const override
        {
            // One key at most can fail, and error is written only for that one.
            if (key != failingKey)
                return true;
            error = keyError;
            return false;
        }
        bool IsPlayable() const override { return playable; }
        bool HasVideoTrack() const override { return hasVideo; }
        void VideoNaturalSize(float& w, float& h) const override { w = width, h = height; }
        MediaTime Duration() const override { return duration; }
        std::vector<int> AudioTrackIDs() const override { return audioTracks; }
        bool IsFileURL() const override { return true; }

        std::function<void()> completion;
        std::string failingKey, keyError;
        bool playable = true, hasVideo = true;
        float width = 4.0f, height = 2.0f;
        MediaTime duration = MediaTime::Make(10, 1);
        std::vector<int> audioTracks;
    };

    struct Item final : public MediaPlayerItem
    {
        // Holds a reference, so the asset has to outlive the item.
        explicit Item(Asset& a) : asset(a) {}
        MediaAsset& GetAsset() override { return asset; }
        int GetStatus() const override { return status; }
        std::string GetError() const override { return error; }
        MediaTime Duration() const override { return duration; }
        void SeekTo(const MediaTime& t) override { seeks.push_back(t); }
        void SetAudioMix(const std::vector<std::pair<int, float>>& m) override
        {
            mix = m;
            ++mixesSet;
        }
        void ObserveStatus(std::function<void()> o) override
        {
            statusObserver = std::move(o);
            // Runs before this call returns, so the observer must already be able to cope with
            // kUnknown, the status of a fresh item.
            statusObserver(); // the initial value
        }
        void ObservePlayedToEnd(std::function<void()> o) override { endObserver = std::move(o); }
        void BecomeReady()
        {
            // The status is set before the observer runs, because the observer gets no argument
            // and has to ask GetStatus. An observer must have been registered: calling an empty
            // std::function throws.
            status = kReadyToPlay;
            statusObserver();
        }
        void Fail(const std::string& text)
        {
            status = kFailed;
            // Error text is in place before the observer runs, so that GetError answers from
            // inside it.
            error = text;
            statusObserver();
        }

        Asset& asset;
        int status = kUnknown;
        std::string error;
        MediaTime duration = MediaTime::Make(10, 1);
        std::vector<MediaTime> seeks;
        std::vector<std::pair<int, float>> mix;
        int mixesSet = 0;
        // endObserver is called by nothing in this class; a test calls it directly to play the
        // item to its end.
        std::function<void()> statusObserver, endObserver;
    };

    struct Player final : public MediaPlayer
    {
        MediaPlayerItem* GetCurrentItem() override { return current; }
        void ReplaceCurrentItem(MediaPlayerItem* item) override
        {
            // The new item is stored first, so an observer that calls GetCurrentItem sees it; null
            // is stored and announced like any other item.
            current = item;
            if (itemObserver)
                itemObserver();
        }
        void ObserveCurrentItem(std::function<void()> o) override
        {
            itemObserver = std::move(o);
            // Reports the item already there, which MakePlayer put in place without any
            // notification.
            itemObserver();
        }
        float GetRate() const override { return rate; }
        void SetRate(float r) override { rate = r; }
        void Play() override { rate = 1.0f; }
        void Pause() override { rate = 0.0f; }
        void SeekTo(const MediaTime& t) override { seeks.push_back(t); }
        MediaTime GetCurrentTime() const override { return now; }
        void SetExternalPlaybackAllowed(bool allowed) override { external = allowed; }

        MediaPlayerItem* current = nullptr;
        std::function<void()> itemObserver;
        float rate = 0.0f;
        MediaTime now = MediaTime::Make(0, 1);
        std::vector<MediaTime> seeks;
        bool external = true;
    };

    struct Reader final : public MediaAssetReader
    {
        void SetTimeRange(const MediaTime&, const MediaTime& d) override { range = d; }
        bool CanAddVideoOutput() override { return canAdd; }
        void AddVideoOutput() override {}
        // An assignment, not a comparison: the result is stored as the reading state and returned,
        // so a failed start also leaves IsReading false.
        bool StartReading() override { return reading = startSucceeds; }
        bool IsReading() const override { return reading; }
        std::string GetError() const override { return "reader failed"; }
        VideoSampleBuffer* CopyNextSampleBuffer(MediaTime& presentation) override
        {
            // Counts the call that finds no frame too: reading two frames to the end gives copies
            // 3 and next 2.
            ++copies;
            if (next >= frames.size())
            {
                // Running out ends the reading, as reaching the end of the file would; GetError
                // keeps its fixed text, so IsReading or the null tells the end.
                reading = false;
                return nullptr;
            }
            presentation = frames[next].first;
            const Frame& source = frames[next++].second;
            // A fresh copy for the caller to own, so deleting it leaves the scripted frames
            // intact.
            return new Frame(source);
        }
        void CancelReading() override { reading = false; }

        std::vector<std::pair<MediaTime, Frame>> frames;
        size_t next = 0;
        int copies = 0;
        bool canAdd = true, startSucceeds = true, reading = false;
        MediaTime range;
    };

    MediaAsset* MakeAsset(const std::string&) override
    {
        if (!assetsSupported)
            return nullptr;
        lastAsset = new Asset(assetTemplate);
        return lastAsset;
    }
    MediaPlayerItem* MakePlayerItem(MediaAsset& asset) override
    {
        // The cast is unchecked, so the asset must be one that this layer made.
        lastItem = new Item(static_cast<Asset&>(asset));
        ++itemsMade;
        return lastItem;
    }
    MediaPlayer* MakePlayer(MediaPlayerItem& item) override
    {
        lastPlayer = new Player();
        // Set directly, not through ReplaceCurrentItem: a new player has no observer to tell yet.
        lastPlayer->current = &item;
        return lastPlayer;
    }
    MediaAssetReader* MakeAssetReader(MediaAsset&, std::string& error) override
    {
        if (!readerError.empty())
        {
            error = readerError;
            return nullptr;
        }
        // The copy starts with the template's own next, so every new reader begins at the same
        // frame however far an earlier one got.
        lastReader = new Reader(readerTemplate);
        return lastReader;
    }
    void PerformOnMainQueue(std::function<void()> call) override { mainQueue.push_back(std::move(call)); }

    // The platform finishes loading the asset's keys, then the main queue runs.
    void CompleteKeyLoading()
    {
        // The completion stays stored, so calling this twice reports the loading twice.
        if (lastAsset && lastAsset->completion)
            lastAsset->completion();
        std::vector<std::function<void()>> calls;
        // Taking the queue out first lets a call post further work without growing the vector
        // being walked; that work waits for the next CompleteKeyLoading.
        calls.swap(mainQueue);
        for (auto& call : calls)
            call();
    }

    bool assetsSupported = true;
    Asset assetTemplate;
    Reader readerTemplate;
    std::string readerError;
    Asset* lastAsset = nullptr;
    Item* lastItem = nullptr;
    Player* lastPlayer = nullptr;
    Reader* lastReader = nullptr;
    int itemsMade = 0;
    std::vector<std::function<void()>> mainQueue;
};
