#pragma once
// The internal calls of the managed LocalNotification and NotificationServices over the shell's
// notification operations.

// Notification holders released by Destroy since start-up, and how many of those were released on
// a thread other than the main one (none should be: a finaliser's Destroy hands the release to the
// main thread).
int GetNotificationHoldersReleased();
int GetNotificationHoldersReleasedOffMainThread();

// Adds both classes' tables to the start-up registration; before the scripting runtime starts.
void AddNotificationBindings();
