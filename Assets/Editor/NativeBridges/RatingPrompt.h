#pragma once
// The rating-prompt service: it counts launches, returns to the foreground (both are uses) and
// significant events, remembers the first use and a "remind me later", and when the conditions set
// through the binding are met and the call may prompt, asks through the alert queue whether the user
// will rate the application: no thanks (the cancel button), rate (opens the rating page), remind me
// later. The counts live in the preferences under one key; a record that does not read back starts
// them again at zero.

#include <functional>
#include <string>

class AlertQueue;
class PreferenceStore;
class UrlOpener;

class RatingPrompt
{
public:
    static constexpr const char* kPreferenceKey = "CorvaRatingPrompt";
    // The rating page's address before the app id, until the application's setting replaces it.
    static constexpr const char* kRatingPagePrefix = "https://store.corva-arcade.invalid/rate?app=";
    static constexpr const char* kTitle = "Enjoying the arcade?";
    static constexpr const char* kMessage = "Would you take a moment to rate it? Thanks for your support!";
    static constexpr const char* kNoThanks = "No, thanks";
    static constexpr const char* kRate = "Rate it now";
    static constexpr const char* kRemindLater = "Remind me later";

    // clock: seconds since the epoch.
    RatingPrompt(PreferenceStore& store, AlertQueue& alerts, UrlOpener& opener, std::function<double()> clock);

    void SetDaysUntilPrompt(double days) { m_DaysUntilPrompt = days; }
    void SetUsesUntilPrompt(int uses) { m_UsesUntilPrompt = uses; }
    void SetSignificantEventsUntilPrompt(int events) { m_EventsUntilPrompt = events; }
    void SetTimeBeforeReminding(double days) { m_DaysBeforeReminding = days; }
    void SetDebug(bool debug) { m_Debug = debug; }
    void SetAppId(const std::string& appId) { m_AppId = appId; }
    void SetRatingPageAddress(const std::string& address) { m_RatingPageAddress = address; }

    void AppLaunched(bool canPrompt) { CountUse(canPrompt); }
    void AppEnteredForeground(bool canPrompt) { CountUse(canPrompt); }
    void UserDidSignificantEvent(bool canPrompt);
    void ShowPrompt();
    void RateApp();
    void CloseModal() {}

    bool ConditionsMet() const;
    // The configured address with the app id appended.
    std::string GetRatingPage() const { return m_RatingPageAddress + m_AppId; }

    struct State
    {
        double firstUseTime = 0.0;
        int uses = 0;
        int events = 0;
        // 0: no reminder asked for.
        double reminderTime = 0.0;
        bool declined = false;
        bool rated = false;
    };
    State GetState() const { return m_State; }

private:
    void CountUse(bool canPrompt);
    void Load();
    void Save();
    void Answered(int button);

    PreferenceStore& m_Store;
    AlertQueue& m_Alerts;
    UrlOpener& m_Opener;
    std::function<double()> m_Clock;
    double m_DaysUntilPrompt = 30.0;
    int m_UsesUntilPrompt = 20;
    int m_EventsUntilPrompt = 0;
    double m_DaysBeforeReminding = 1.0;
    bool m_Debug = false;
    std::string m_AppId;
    std::string m_RatingPageAddress = kRatingPagePrefix;
    State m_State;
    bool m_Loaded = false;
    bool m_PromptOpen = false;
};

// The bridge's service over the preferences, the bridge's alerts and the URL opener, on the wall clock.
RatingPrompt& GetBridgeRatingPrompt();
