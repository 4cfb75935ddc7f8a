#pragma once
// A video file or stream played by the media layer, either into a view or into GL textures: in
// texture mode an asset reader decodes the video track alongside playback and CurFrameTexture
// answers the texture of the frame that matches the player's time. The delegate hears when the
// player is ready and when the video ended. Main thread, main display's context current.

#include <memory>
#include <string>

#include "Classes/Movie/CMVideoSampling.h"
#include "Platform/Media/VideoMedia.h"

class VideoPlayerDelegate
{
public:
    virtual void OnPlayerReady() = 0;
    virtual void OnPlayerDidFinishPlayingVideo() = 0;

protected:
    ~VideoPlayerDelegate() = default;
};

// The view a player plays into; it holds the player it shows, not owning it.
struct VideoPlayerView
{
    MediaPlayer* player = nullptr;
};

class VideoPlayer
{
public:
    explicit VideoPlayer(VideoMediaLayer& media);
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    static bool CanPlayToTexture(const std::string& url);
    bool LoadVideo(const std::string& url);
    bool PlayToView(VideoPlayerView* view);
    bool PlayToTexture();
    bool IsPlaying() const;
    void Pause();
    void Resume();
    void Rewind();
    void SeekTo(float seconds);
    void SeekToTimestamp(const MediaTime& time);
    unsigned CurFrameTexture();
    bool SetAudioVolume(float volume);
    bool ReadyToPlay() const { return m_PlayerReady; }
    void VideoSize(float& width, float& height) const;
    MediaTime Duration() const { return m_Duration; }
    float DurationSeconds() const;
    void UnloadPlayer();

    static void ReportError(const std::string& error, const std::string& failureReason, const char* category);
    static void ReportErrorWithString(const char* text, const char* category);
    // The audio system's route-change notification.
    static void AudioRouteChanged();

    VideoPlayerDelegate* delegate = nullptr;
    // How often the reader was asked for a frame (decoding work), for the tests' eyes.
    int GetDecodedSampleCount() const { return m_DecodedSamples; }

private:
    bool Play(VideoPlayerView* view);
    void PrepareAsset();
    bool PrepareReader();
    void OnItemStatus();
    void OnCurrentItem();
    void BecomeReadyWhenBothSeen();
    void ReleaseSample();

    VideoMediaLayer& m_Media;
    std::string m_URL;
    std::unique_ptr<MediaAsset> m_Asset;
    std::unique_ptr<MediaPlayerItem> m_PlayerItem;
    std::unique_ptr<MediaPlayer> m_Player;
    std::unique_ptr<MediaAssetReader> m_Reader;
    bool m_VideoOut = false;
    std::unique_ptr<VideoSampleBuffer> m_Sample;
    CMVideoSampling m_VideoSampling;
    bool m_SamplingReady = false;
    MediaTime m_Duration;
    MediaTime m_CurTime;
    MediaTime m_CurFrameTimestamp;
    MediaTime m_LastFrameTimestamp;
    float m_VideoSize[2] = {0.0f, 0.0f};
    bool m_PlayerReady = false;
    bool m_AssetReady = false;
    bool m_ItemReady = false;
    int m_DecodedSamples = 0;
    // Completions of key loading that come back after this player was unloaded do nothing.
    std::shared_ptr<int> m_Generation;
};
