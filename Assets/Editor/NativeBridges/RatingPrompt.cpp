/*
 * Gathers uses and significant events and asks for a rating once the set limits are reached. A
 * counted call runs Load, adds its count, runs Save, and then shows the prompt if the caller
 * allows it and ConditionsMet agrees. The answer returns through Answered, which records a
 * refusal, a rating or a reminder time and saves again. The record is read from the store once and
 * kept in memory afterwards, so Load has to come before any counting, or Save would replace the
 * stored counts with fresh ones.
 */
#include "Assets/Editor/NativeBridges/RatingPrompt.h"

#include <chrono>
#include <cmath>

#include <nlohmann/json.hpp>

#include "Assets/Editor/NativeBridges/AlertQueue.h"
#include "Platform/Preferences/PlayerPrefs.h"
#include "Platform/Preferences/PreferenceStore.h"
#include "Platform/UrlOpener/UrlOpener.h"
#include "Runtime/Core/Logging/EngineLog.h"

namespace
{
constexpr double kSecondsPerDay = 86400.0;

// The opener installed when the page is opened, not the one installed when the service was made.
class CurrentUrlOpener final : public UrlOpener
{
public:
    bool Open(const std::string& url) override { return GetUrlOpener().Open(url); }
};
} // namespace

RatingPrompt::RatingPrompt(PreferenceStore& store, AlertQueue& alerts, UrlOpener& opener, std::function<double()> clock)
    : m_Store(store), m_Alerts(alerts), m_Opener(opener), m_Clock(std::move(clock))
{
}

void RatingPrompt::Load()
{
    if (m_Loaded)
        return;
    // Set before the read, so a missing or unreadable record is not looked up again and the zero
    // state stands.
    m_Loaded = true;
    m_State = State();
    PreferenceValue value;
    if (!m_Store.Get(kPreferenceKey, value))
        return;
    // With exceptions off, broken text parses to a discarded value; that and the null made for a
    // non-text preference both fail is_object below.
    nlohmann::json record = value.kind == PreferenceValue::kText ? nlohmann::json::parse(value.text, nullptr, false)
                                                                  : nlohmann::json();
    State read;
    bool whole = record.is_object();
    // The first field that is missing, mistyped or out of range clears whole, and the later
    // readers then fail too. The record is taken entire or not at all.
    auto number = [&](const char* key, double& out) {
        if (whole && record.contains(key) && record[key].is_number() && std::isfinite(record[key].get<double>()) &&
            record[key].get<double>() >= 0.0)
            out = record[key].get<double>();
        else
            whole = false;
    };
    auto count = [&](const char* key, int& out) {
        if (whole && record.contains(key) && record[key].is_number_integer() && record[key].get<int64_t>() >= 0 &&
            record[key].get<int64_t>() <= 0x7FFFFFFF)
            out = static_cast<int>(record[key].get<int64_t>());
        else
            whole = false;
    };
    auto flag = [&](const char* key, bool& out) {
        if (whole && record.contains(key) && record[key].is_boolean())
            out = record[key].get<bool>();
        else
            whole = false;
    };
    number("firstUseTime", read.firstUseTime);
    count("uses", read.uses);
    count("events", read.events);
    number("reminderTime", read.reminderTime);
    flag("declined", read.declined);
    flag("rated", read.rated);
    if (!whole)
    {
        WarningString(std::string(kPreferenceKey) + ": the rating prompt's record does not read back; its counts start again at zero");
        return;
    }
    m_State = read;
}

void RatingPrompt::Save()
{
    nlohmann::json record = {{"firstUseTime", m_State.firstUseTime}, {"uses", m_State.uses},
                             {"events", m_State.events},             {"reminderTime", m_State.reminderTime},
                             {"declined", m_State.declined},         {"rated", m_State.rated}};
    m_Store.Set(kPreferenceKey, PreferenceValue::Text(record.dump()));
}

// With the defaults, 30 days are 2,592,000 seconds: before that much time has passed since the
// first use, or with 19 uses, the answer is no. Debug skips every condition, even an earlier
// refusal.
bool RatingPrompt::ConditionsMet() const
{
    if (m_Debug)
        return true;
    if (m_State.declined || m_State.rated)
        return false;
    double now = m_Clock();
    if (now - m_State.firstUseTime < m_DaysUntilPrompt * kSecondsPerDay)
        return false;
    if (m_State.uses < m_UsesUntilPrompt || m_State.events < m_EventsUntilPrompt)
        return false;
    if (m_State.reminderTime > 0.0 && now - m_State.reminderTime < m_DaysBeforeReminding * kSecondsPerDay)
        return false;
    return true;
}

void RatingPrompt::CountUse(bool canPrompt)
{
    Load();
    if (m_State.firstUseTime <= 0.0)
        m_State.firstUseTime = m_Clock();
    // Stops at the largest int instead of overflowing; Load accepts nothing larger.
    if (m_State.uses < 0x7FFFFFFF)
        ++m_State.uses;
    Save();
    if (canPrompt && ConditionsMet())
        ShowPrompt();
}

void RatingPrompt::UserDidSignificantEvent(bool canPrompt)
{
    Load();
    if (m_State.firstUseTime <= 0.0)
        m_State.firstUseTime = m_Clock();
    if (m_State.events < 0x7FFFFFFF)
        ++m_State.events;
    Save();
    if (canPrompt && ConditionsMet())
        ShowPrompt();
}

void RatingPrompt::ShowPrompt()
{
    Load();
    // One prompt at a time: a second ask while it is open or waiting adds none.
    if (m_PromptOpen)
        return;
    m_PromptOpen = true;
    QueuedAlert alert{kTitle, kMessage, {kNoThanks, kRate, kRemindLater}, {}};
    // The callback holds this service's address, so the service must outlive the alert.
    alert.onAnswer = [this](int button) { Answered(button); };
    m_Alerts.Show(std::move(alert));
}

void RatingPrompt::Answered(int button)
{
    m_PromptOpen = false;
    // Buttons count from 1 in the order ShowPrompt lists them; anything but 1 or 2 starts the
    // reminder wait.
    if (button == 1)
        m_State.declined = true;
    else if (button == 2)
    {
        m_State.rated = true;
        RateApp();
    }
    else
        m_State.reminderTime = m_Clock();
    Save();
}

void RatingPrompt::RateApp()
{
    if (!m_Opener.Open(GetRatingPage()))
        WarningString("Rating prompt: could not open the rating page " + GetRatingPage());
}

RatingPrompt& GetBridgeRatingPrompt()
{
    // Declared before the prompt, which keeps a reference to it: statics are destroyed in reverse
    // order.
    static CurrentUrlOpener opener;
    static RatingPrompt prompt(PlayerPrefs::GetStore(), GetBridgeAlertQueue(), opener, [] {
        return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    });
    return prompt;
}
