#pragma once
// What the cross-promotion uses of the rest of the application: the HTTP client its feeds and
// icons go through, the notification centre, the analytics service, the social client, the clock of
// "dateOfLastTap", the key window's size, the status bar's orientation and network-activity
// indicator, the question whether the system can open an address, and the game view's touch
// table. Null members are the application's own; tests install their own.

#include <string>

class AnalyticsService;
class HttpClient;
class NotificationCenter;
class SocialClient;

struct CrossSellEnvironment
{
    HttpClient* http = nullptr;
    NotificationCenter* notifications = nullptr;
    AnalyticsService* analytics = nullptr;
    SocialClient* social = nullptr;
    // Seconds since 1970.
    double (*now)() = nullptr;
    // False when there is no key window. The application's: the game view's bounds.
    bool (*keyWindowSize)(float& width, float& height) = nullptr;
    int (*statusBarOrientation)() = nullptr;
    void (*setNetworkActivityIndicatorVisible)(bool visible) = nullptr;
    // The application's: only http and https addresses can be opened.
    bool (*canOpenURL)(const std::string& url) = nullptr;
};

void SetCrossSellEnvironment(const CrossSellEnvironment& environment);
// Every member filled: installed ones, else the application's.
CrossSellEnvironment GetCrossSellEnvironment();
