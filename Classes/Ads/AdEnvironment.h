#pragma once
// What the ad wrappers use of the rest of the shell: the ad network, the notification centre the
// game view posts its rotation and main-view notifications on, the interface orientation of the
// status bar, the content orientation of a game view, and the application delegate's orientation
// update from the root view controller. The shell installs it once; tests install their own.

class AdNetwork;
class NotificationCenter;

struct AdEnvironment
{
    AdNetwork* network = nullptr;
    NotificationCenter* notifications = nullptr;
    int (*statusBarOrientation)() = nullptr;
    // The content orientation of the game view that posted a rotation.
    int (*contentOrientation)(const void* gameView) = nullptr;
    void (*updateOrientationFromRootController)() = nullptr;
};

// A null network is the platform's (no ads); a null centre the application's default one.
void SetAdEnvironment(const AdEnvironment& environment);
const AdEnvironment& GetAdEnvironment();
