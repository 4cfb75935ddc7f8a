/*
 * Takes a video from URL to playback: LoadVideo makes an asset, PrepareAsset wraps it in an item
 * and a player once its keys are in, and OnPlayerReady goes out when both the item's status and
 * the player's current item have been seen. Play then hands the player to a view, or has
 * PrepareReader set up a second decoding path beside it. CurFrameTexture drives that path, pulling
 * samples until they overtake the player's clock and uploading the last one. UnloadPlayer returns
 * everything to the state before loading, so LoadVideo can be called again.
 */
#include "Classes/Movie/VideoPlayer.h"

#include <cstdint>
#include <cstdio>


namespace
{
bool g_AudioRouteChanged = false;

bool IsFileURL(const std::string& url)
{
    // Case-sensitive, and a URL shorter than seven characters simply compares unequal.
    return url.compare(0, 7, "file://") == 0;
}
} // namespace

VideoPlayer::VideoPlayer(VideoMediaLayer& media) : m_Media(media), m_Generation(std::make_shared<int>(0)) {}

VideoPlayer::~VideoPlayer()
{
    UnloadPlayer();
}

bool VideoPlayer::CanPlayToTexture(const std::string& url)
{
    // The same test PrepareReader applies, so a URL refused here gets no reader there either.
    return IsFileURL(url);
}

// Prints, for example, "[prepareReader]Error: text", then the failure reason on its own line
// unless it is empty.
void VideoPlayer::ReportError(const std::string& error, const std::string& failureReason, const char* category)
{
    std::printf("[%s]Error: %s\n", category, error.c_str());
    if (!failureReason.empty())
        std::printf("%s\n", failureReason.c_str());
    std::fflush(stdout);
}

void VideoPlayer::ReportErrorWithString(const char* text, const char* category)
{
    std::printf("[%s]Error: %s\n", category, text);
    std::fflush(stdout);
}

void VideoPlayer::AudioRouteChanged()
{
    g_AudioRouteChanged = true;
}

bool VideoPlayer::LoadVideo(const std::string& url)
{
    std::unique_ptr<MediaAsset> asset(m_Media.MakeAsset(url));
    if (!asset)
        return false;
    // Replaced only once the new asset exists: a failed MakeAsset leaves the earlier URL and asset
    // in place.
    m_URL = url;
    m_Asset = std::move(asset);
    // The player holds the only strong reference, so this expires when UnloadPlayer swaps the
    // counter or the player is destroyed. The check runs inside the main queue task, before the
    // captured this is touched.
    std::weak_ptr<int> generation = m_Generation;
    VideoMediaLayer* media = &m_Media;
    m_Asset->LoadValuesForKeys({"tracks", "playable"}, [this, generation, media] {
        media->PerformOnMainQueue([this, generation] {
            if (!generation.expired())
                PrepareAsset();
        });
    });
    return true;
}

void VideoPlayer::PrepareAsset()
{
    if (!m_Asset)
        return;
    // The first key that did not load ends the preparation, and the player never becomes ready.
    for (const char* key : {"tracks", "playable"})
    {
        std::string error;
        if (!m_Asset->KeyLoaded(key, error))
        {
            ReportError(error, std::string(), "prepareAsset");
            return;
        }
    }
    if (!m_Asset->IsPlayable())
    {
        ReportErrorWithString("Item cannot be played", "prepareAsset");
        return;
    }
    std::unique_ptr<MediaPlayerItem> item(m_Media.MakePlayerItem(*m_Asset));
    if (!item)
        return;
    MediaPlayerItem* newItem = item.get();
    // Observed before any player gets the item, so a status change brought on by that is not
    // missed.
    newItem->ObserveStatus([this] { OnItemStatus(); });
    newItem->ObservePlayedToEnd([this] {
        if (delegate)
            delegate->OnPlayerDidFinishPlayingVideo();
    });
    // The previous item goes once the player no longer shows it.
    std::unique_ptr<MediaPlayerItem> previous = std::move(m_PlayerItem);
    m_PlayerItem = std::move(item);
    if (!m_Player)
    {
        m_Player.reset(m_Media.MakePlayer(*newItem));
        if (!m_Player)
            return;
        m_Player->ObserveCurrentItem([this] { OnCurrentItem(); });
        m_Player->SetExternalPlaybackAllowed(false);
    }
    // A player kept from an earlier load still shows the old item and gets the new one here; one
    // that already shows it is only wound back to the start.
    if (m_Player->GetCurrentItem() != newItem)
        m_Player->ReplaceCurrentItem(newItem);
    else
        newItem->SeekTo(MediaTime::Make(0, 1));
}

void VideoPlayer::OnCurrentItem()
{
    if (m_Player && m_Player->GetCurrentItem())
        m_ItemReady = true;
    BecomeReadyWhenBothSeen();
}

void VideoPlayer::OnItemStatus()
{
    if (!m_PlayerItem)
        return;
    const int status = m_PlayerItem->GetStatus();
    if (status == MediaPlayerItem::kFailed)
    {
        ReportError(m_PlayerItem->GetError(), std::string(), "prepareAsset");
        return;
    }
    if (status == MediaPlayerItem::kReadyToPlay)
    {
        if (m_Asset->HasVideoTrack())
            m_Asset->VideoNaturalSize(m_VideoSize[0], m_VideoSize[1]);
        // The item's own duration wins; the asset's stands in while the item has no valid one.
        m_Duration = m_PlayerItem->Duration().IsValid() ? m_PlayerItem->Duration() : m_Asset->Duration();
        m_AssetReady = true;
    }
    BecomeReadyWhenBothSeen();
}

// Both observers end here, so their order does not matter. m_PlayerReady latches, which keeps
// OnPlayerReady to one call per load, and it is set first so that the delegate may start playback
// from inside the callback.
void VideoPlayer::BecomeReadyWhenBothSeen()
{
    if (m_PlayerReady || !m_AssetReady || !m_ItemReady)
        return;
    m_PlayerReady = true;
    if (delegate)
        delegate->OnPlayerReady();
}

bool VideoPlayer::PlayToView(VideoPlayerView* view)
{
    return Play(view);
}

bool VideoPlayer::PlayToTexture()
{
    return Play(nullptr);
}

// A null view is what selects texture mode.
bool VideoPlayer::Play(VideoPlayerView* view)
{
    if (!m_PlayerReady)
        return false;
    if (view)
        view->player = m_Player.get();
    else
        PrepareReader();
    // Equal stamps mean that no frame is waiting to be uploaded.
    m_CurFrameTimestamp = m_LastFrameTimestamp = MediaTime::Make(0, 1);
    m_Player->Play();
    return true;
}

bool VideoPlayer::PrepareReader()
{
    if (!m_PlayerReady)
        return false;
    if (m_Reader)
        m_Reader->CancelReading();
    m_Reader.reset();
    m_VideoOut = false;
    if (!IsFileURL(m_URL))
    {
        ReportErrorWithString("non-file url. no video to texture.", "prepareReader");
        return false;
    }
    std::string error;
    m_Reader.reset(m_Media.MakeAssetReader(*m_Asset, error));
    if (!m_Reader)
    {
        ReportError(error, std::string(), "prepareReader");
        return false;
    }
    m_Reader->SetTimeRange(MediaTime::Make(0, 1), m_Duration);
    if (!m_Reader->CanAddVideoOutput())
    {
        ReportErrorWithString("canAddOutput returned false", "prepareReader");
        m_Reader.reset();
        return false;
    }
    m_Reader->AddVideoOutput();
    m_VideoOut = true;
    if (!m_Reader->StartReading())
    {
        ReportError(m_Reader->GetError(), std::string(), "prepareReader");
        return false;
    }
    // Init writes new texture names into the struct, so those of an earlier run must be released
    // first or their names would be lost.
    if (m_SamplingReady)
        VideoSamplingRelease(&m_VideoSampling);
    VideoSamplingInit(&m_VideoSampling);
    m_SamplingReady = true;
    return true;
}

bool VideoPlayer::IsPlaying() const
{
    return m_PlayerReady && m_Player && m_Player->GetRate() != 0.0f;
}

void VideoPlayer::Pause()
{
    if (m_PlayerReady && m_Player->GetRate() != 0.0f)
        m_Player->Pause();
}

void VideoPlayer::Resume()
{
    if (m_PlayerReady && m_Player->GetRate() == 0.0f)
        m_Player->Play();
}

void VideoPlayer::Rewind()
{
    SeekToTimestamp(MediaTime::Make(0, 1));
}

void VideoPlayer::SeekTo(float seconds)
{
    // Whole seconds, like a media time of timescale 1; saturating rather than undefined outside
    // the 64-bit range, and NaN as zero.
    int64_t whole = 0;
    // The limit lies just under 2^63 (about 9.223e18), so the cast below stays in range. It
    // truncates toward zero: 2.9 gives 2 and -0.5 gives 0. NaN fails all three comparisons and
    // leaves 0.
    if (seconds >= 9.2e18f)
        whole = INT64_MAX;
    else if (seconds <= -9.2e18f)
        whole = INT64_MIN;
    else if (seconds == seconds)
        whole = (int64_t)seconds;
    SeekToTimestamp(MediaTime::Make(whole, 1));
}

void VideoPlayer::SeekToTimestamp(const MediaTime& time)
{
    if (m_Player)
        m_Player->SeekTo(time);
    // Moved together so the target time counts as already shown: after a forward seek, samples up
    // to it are dropped and the first one past it is uploaded.
    m_CurFrameTimestamp = m_LastFrameTimestamp = time;
}

void VideoPlayer::ReleaseSample()
{
    m_Sample.reset();
}

unsigned VideoPlayer::CurFrameTexture()
{
    // A reader exists only while there is a player, so this also covers the uses of m_Player
    // below.
    if (!m_Reader)
        return 0;
    unsigned result = VideoSamplingCurrentTexture(&m_VideoSampling);
    const MediaTime time = m_Player->GetCurrentTime();
    if (g_AudioRouteChanged && m_Player->GetRate() == 0.0f)
        m_Player->SetRate(1.0f);
    // While the player's time stands still nothing is decoded, and the current texture is answered
    // again.
    if (CompareMediaTimes(time, m_CurTime) != 0 && m_Reader->IsReading())
    {
        m_CurTime = time;
        // Example with samples at 40, 80 and 120 ms, the stamp at 40 and the player at 90: 80 is
        // copied and dropped, 120 ends the loop and is uploaded. At 100 ms the stamp is still
        // ahead, so nothing is copied.
        while (m_Reader->IsReading() && CompareMediaTimes(m_CurFrameTimestamp, m_CurTime) <= 0)
        {
            ReleaseSample();
            MediaTime presentation;
            m_Sample.reset(m_Reader->CopyNextSampleBuffer(presentation));
            ++m_DecodedSamples;
            // No further sample: the textures go, and 0 is answered because result may name one of
            // those just released.
            if (!m_Sample)
            {
                if (m_SamplingReady)
                    VideoSamplingRelease(&m_VideoSampling);
                m_SamplingReady = false;
                return 0;
            }
            m_CurFrameTimestamp = presentation;
        }
    }
    if (CompareMediaTimes(m_LastFrameTimestamp, m_CurFrameTimestamp) < 0 && m_Sample)
    {
        m_LastFrameTimestamp = m_CurFrameTimestamp;
        result = VideoSamplingUploadFrame(&m_VideoSampling, m_Sample.get(), (int)m_VideoSize[0], (int)m_VideoSize[1]);
    }
    return result;
}

bool VideoPlayer::SetAudioVolume(float volume)
{
    if (!m_PlayerReady)
        return false;
    std::vector<std::pair<int, float>> mix;
    // One entry per audio track, all at the same volume; without audio tracks the mix is empty and
    // the call still succeeds.
    for (int track : m_PlayerItem->GetAsset().AudioTrackIDs())
        mix.push_back({track, volume});
    m_PlayerItem->SetAudioMix(mix);
    return true;
}

void VideoPlayer::VideoSize(float& width, float& height) const
{
    width = m_VideoSize[0];
    height = m_VideoSize[1];
}

float VideoPlayer::DurationSeconds() const
{
    return m_Duration.IsValid() ? (float)m_Duration.Seconds() : 0.0f;
}

// Also run by the destructor, and works on a player that never loaded. The player goes before the
// item it shows, and the item before its asset.
void VideoPlayer::UnloadPlayer()
{
    ReleaseSample();
    if (m_SamplingReady)
        VideoSamplingRelease(&m_VideoSampling);
    m_SamplingReady = false;
    if (m_Reader)
        m_Reader->CancelReading();
    m_Reader.reset();
    m_VideoOut = false;
    if (m_Player)
        m_Player->Pause();
    m_Player.reset();
    m_PlayerItem.reset();
    m_Asset.reset();
    // Expires the weak references held by pending key loads, so a late completion cannot prepare a
    // later asset.
    m_Generation = std::make_shared<int>(0);
    m_VideoSize[0] = m_VideoSize[1] = 0.0f;
    m_Duration = m_CurTime = m_CurFrameTimestamp = m_LastFrameTimestamp = MediaTime();
    m_PlayerReady = m_AssetReady = m_ItemReady = false;
}
