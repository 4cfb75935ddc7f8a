#pragma once
// The client's three level-gated log writers, gated on the network manager's debug level (0
// without one): informational lines from level 1, errors from level 0, full traces from level 2.

void NetworkInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void NetworkError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void NetworkLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
int GetNetworkDebugLevel();
