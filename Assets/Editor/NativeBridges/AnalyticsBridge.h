#pragma once
// The analytics service the analytics binding's natives write through. Until one is set, the first
// call makes the local one: the event log in the application's data folder.

class AnalyticsService;

// Not owned; null goes back to the local service. Tests set a recording one.
void SetBridgeAnalyticsService(AnalyticsService* service);
AnalyticsService& GetBridgeAnalyticsService();
