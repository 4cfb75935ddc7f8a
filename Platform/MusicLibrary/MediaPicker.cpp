/*
 * Keeps one scripted picker for the process and a pointer to an installed presenter that takes its
 * place. Present either answers at once with every song or stores the offered songs and the
 * callback; Answer later checks the picked numbers against those songs and runs the callback. A
 * stored callback is what marks the picker as open.
 */
#include "Platform/MusicLibrary/MediaPicker.h"

#include <utility>

namespace
{
MediaPickerPresenter* g_Installed = nullptr;
}

void ScriptedMediaPicker::Present(const std::vector<std::string>& songs, std::function<void(const MediaPickerAnswer&)> answer)
{
    if (m_Expected <= 0)
    {
        // Nobody will answer: as a user who takes the whole library.
        MediaPickerAnswer all;
        for (size_t i = 0; i < songs.size(); ++i)
            all.picked.push_back(int(i + 1));
        answer(all);
        return;
    }
    m_Songs = songs;
    m_Answer = std::move(answer);
}

bool ScriptedMediaPicker::Answer(const MediaPickerAnswer& answer, std::string& error)
{
    // A scripted answer is used up even when its numbers are wrong or no picker is open, so the
    // count drops before the checks.
    if (m_Expected > 0)
        --m_Expected;
    if (!m_Answer)
    {
        error = "no media picker is open";
        return false;
    }
    for (int number : answer.picked)
    {
        // With three songs offered, 1 to 3 pass and 4 is refused. An answer without numbers, such
        // as a plain cancel, skips the loop.
        if (number < 1 || size_t(number) > m_Songs.size())
        {
            error = "the media picker offers " + std::to_string(m_Songs.size()) + " songs, not song " + std::to_string(number);
            // The engine waits while the picker is open: with no answer left to come it takes every
            // song, as an unanswered picker does.
            if (m_Expected == 0)
            {
                error += "; no answer is left to come, so every song is picked";
                MediaPickerAnswer all;
                for (size_t i = 0; i < m_Songs.size(); ++i)
                    all.picked.push_back(int(i + 1));
                std::function<void(const MediaPickerAnswer&)> done = std::move(m_Answer);
                m_Answer = nullptr;
                m_Songs.clear();
                done(all);
            }
            return false;
        }
    }
    // The callback is moved out and the picker closed before it runs, so a callback that calls
    // Present again does not have its new songs and answer cleared afterwards.
    std::function<void(const MediaPickerAnswer&)> done = std::move(m_Answer);
    m_Answer = nullptr;
    m_Songs.clear();
    done(answer);
    return true;
}

MediaPickerPresenter& GetMediaPickerPresenter()
{
    return g_Installed ? *g_Installed : GetScriptedMediaPicker();
}

void SetMediaPickerPresenter(MediaPickerPresenter* presenter)
{
    g_Installed = presenter;
}

ScriptedMediaPicker& GetScriptedMediaPicker()
{
    static ScriptedMediaPicker picker;
    return picker;
}
