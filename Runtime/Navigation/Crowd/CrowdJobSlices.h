#pragma once
// How the crowd update cuts its active agents into jobs: one job below 50 agents or without
// workers, else one per 50 agents up to four per worker plus four, never more than 16; slices are
// contiguous and the later ones take the remainder.

#include <vector>

constexpr int kCrowdMaxJobs = 16;
constexpr int kCrowdAgentsPerJob = 50;

int CrowdJobCount(int activeAgents, int workerCount);
// The size of each slice, in order.
std::vector<int> CrowdJobSlices(int activeAgents, int workerCount);
