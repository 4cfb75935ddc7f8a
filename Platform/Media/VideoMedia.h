#pragma once
// Video playback as the shell's video player uses it: assets made from URLs that load their keys
// asynchronously, player items with a status, players with a rate and a current time, and asset
// readers that decode the first video track into BGRA sample buffers. Observed values (an item's
// status, a player's current item) are reported to one observer each; the asset's key loading
// completes on a platform queue.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Platform/Media/VideoSampleBuffer.h"

// A media time: value / timescale seconds; flags bit 0 marks a valid time.
struct MediaTime
{
    int64_t value = 0;
    int32_t timescale = 0;
    uint32_t flags = 0;
    int64_t epoch = 0;

    static MediaTime Make(int64_t value, int32_t timescale) { return MediaTime{value, timescale, 1, 0}; }
    bool IsValid() const { return (flags & 1) != 0 && timescale > 0; }
    double Seconds() const { return IsValid() ? (double)value / (double)timescale : 0.0; }
};
// -1, 0 or 1; invalid times count as zero.
int CompareMediaTimes(const MediaTime& a, const MediaTime& b);

class MediaAsset
{
public:
    virtual ~MediaAsset() = default;
    // The completion runs on a platform queue once every key has loaded or failed.
    virtual void LoadValuesForKeys(const std::vector<std::string>& keys, std::function<void()> completion) = 0;
    // False with the error's description when the key failed to load.
    virtual bool KeyLoaded(const std::string& key, std::string& error) const = 0;
    virtual bool IsPlayable() const = 0;
    virtual bool HasVideoTrack() const = 0;
    virtual void VideoNaturalSize(float& width, float& height) const = 0;
    virtual MediaTime Duration() const = 0;
    virtual std::vector<int> AudioTrackIDs() const = 0;
    virtual bool IsFileURL() const = 0;
};

class MediaPlayerItem
{
public:
    enum Status
    {
        kUnknown = 0,
        kReadyToPlay = 1,
        kFailed = 2,
    };
    virtual ~MediaPlayerItem() = default;
    virtual MediaAsset& GetAsset() = 0;
    virtual int GetStatus() const = 0;
    virtual std::string GetError() const = 0;
    // Invalid on systems whose items do not know it.
    virtual MediaTime Duration() const = 0;
    virtual void SeekTo(const MediaTime& time) = 0;
    // (track ID, volume at time zero) for each audio track.
    virtual void SetAudioMix(const std::vector<std::pair<int, float>>& mix) = 0;
    // Status changes (and the initial status) go to the observer; played-to-end to the other.
    virtual void ObserveStatus(std::function<void()> observer) = 0;
    virtual void ObservePlayedToEnd(std::function<void()> observer) = 0;
};

class MediaPlayer
{
public:
    virtual ~MediaPlayer() = default;
    virtual MediaPlayerItem* GetCurrentItem() = 0;
    virtual void ReplaceCurrentItem(MediaPlayerItem* item) = 0;
    // The current item (and the initial one) go to the observer.
    virtual void ObserveCurrentItem(std::function<void()> observer) = 0;
    virtual float GetRate() const = 0;
    virtual void SetRate(float rate) = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void SeekTo(const MediaTime& time) = 0;
    virtual MediaTime GetCurrentTime() const = 0;
    virtual void SetExternalPlaybackAllowed(bool allowed) = 0;
};

class MediaAssetReader
{
public:
    virtual ~MediaAssetReader() = default;
    virtual void SetTimeRange(const MediaTime& start, const MediaTime& duration) = 0;
    // An output of the first video track in 32-bit BGRA.
    virtual bool CanAddVideoOutput() = 0;
    virtual void AddVideoOutput() = 0;
    virtual bool StartReading() = 0;
    virtual bool IsReading() const = 0;
    virtual std::string GetError() const = 0;
    // The next decoded frame with its presentation time; null when there are no more. Owned by
    // the caller.
    virtual VideoSampleBuffer* CopyNextSampleBuffer(MediaTime& presentationTime) = 0;
    virtual void CancelReading() = 0;
};

class VideoMediaLayer
{
public:
    virtual ~VideoMediaLayer() = default;
    // Owned by the caller; null when none can be made for the URL.
    virtual MediaAsset* MakeAsset(const std::string& url) = 0;
    virtual MediaPlayerItem* MakePlayerItem(MediaAsset& asset) = 0;
    virtual MediaPlayer* MakePlayer(MediaPlayerItem& item) = 0;
    // Null with the error when none can be made.
    virtual MediaAssetReader* MakeAssetReader(MediaAsset& asset, std::string& error) = 0;
    // Moves a completion from the platform queue to the main queue.
    virtual void PerformOnMainQueue(std::function<void()> call) = 0;
};

// This platform's: no asset can be made ("no movie support").
class NoVideoSupport final : public VideoMediaLayer
{
public:
    MediaAsset* MakeAsset(const std::string&) override { return nullptr; }
    MediaPlayerItem* MakePlayerItem(MediaAsset&) override { return nullptr; }
    MediaPlayer* MakePlayer(MediaPlayerItem&) override { return nullptr; }
    MediaAssetReader* MakeAssetReader(MediaAsset&, std::string& error) override
    {
        error = "no movie support";
        return nullptr;
    }
    void PerformOnMainQueue(std::function<void()> call) override { call(); }
};
