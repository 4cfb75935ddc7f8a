#pragma once
// Shell callbacks that must reach scripts set a one-byte flag at any moment; the player loop
// turns each set flag into one call of its managed method per frame.

// Flags 1 to 4: displays updated, banner clicked, banner loaded, interstitial loaded.
void QueueDisplaysUpdated();
void QueueBannerClicked();
void QueueBannerLoaded();
void QueueInterstitialLoaded();

// Main thread, once per frame from the player loop.
void DeliverDeferredScriptNotifications();
