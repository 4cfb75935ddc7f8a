#pragma once
// The media picker: offers the songs of the library and hands back the ones the user picked, or a
// cancel. It shows no window of its own on this platform: a run's --input script answers it with
// its "picker pick N..." and "picker cancel" lines, and a run whose script holds no picker line for
// it picks every song offered.

#include <functional>
#include <string>
#include <vector>

struct MediaPickerAnswer
{
    bool cancelled = false;
    // Numbers of the songs offered, from 1, in the order picked.
    std::vector<int> picked;
};

class MediaPickerPresenter
{
public:
    virtual ~MediaPickerPresenter() = default;
    // songs: what is offered, one line each; answer runs once, when the user is done. It may run
    // before Present returns.
    virtual void Present(const std::vector<std::string>& songs, std::function<void(const MediaPickerAnswer&)> answer) = 0;
};

// Answered by the script, or at once with every song when no scripted answer is to come.
class ScriptedMediaPicker : public MediaPickerPresenter
{
public:
    void Present(const std::vector<std::string>& songs, std::function<void(const MediaPickerAnswer&)> answer) override;

    // How many answers the run's script holds (its picker lines); each Answer takes one.
    void ExpectAnswers(int count) { m_Expected = count; }
    bool IsOpen() const { return static_cast<bool>(m_Answer); }
    const std::vector<std::string>& Offered() const { return m_Songs; }
    // Answers the open picker; false, with why in error, when none is open or a song number is not
    // one offered (the picker then stays open).
    bool Answer(const MediaPickerAnswer& answer, std::string& error);

private:
    std::vector<std::string> m_Songs;
    std::function<void(const MediaPickerAnswer&)> m_Answer;
    int m_Expected = 0;
};

// The presenter in use: the scripted one unless another was installed. Not owned; null restores it.
MediaPickerPresenter& GetMediaPickerPresenter();
void SetMediaPickerPresenter(MediaPickerPresenter* presenter);
ScriptedMediaPicker& GetScriptedMediaPicker();
