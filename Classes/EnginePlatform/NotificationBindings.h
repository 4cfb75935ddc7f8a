#pragma once
// The internal calls of the managed LocalNotification and NotificationServices over the shell's
// notification operations.

// Adds both classes' tables to the start-up registration; before the scripting runtime starts.
void AddNotificationBindings();
