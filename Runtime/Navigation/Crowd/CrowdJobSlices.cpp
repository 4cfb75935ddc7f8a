/*
 * Turns the number of active agents into a job count and then into near-equal slice sizes that add
 * up to it.
 */
#include "Runtime/Navigation/Crowd/CrowdJobSlices.h"

#include <algorithm>

int CrowdJobCount(int activeAgents, int workerCount)
{
    if (workerCount <= 0 || activeAgents < kCrowdAgentsPerJob)
        return 1;
    return std::min({activeAgents / kCrowdAgentsPerJob, workerCount * 4 + 4, kCrowdMaxJobs});
}

std::vector<int> CrowdJobSlices(int activeAgents, int workerCount)
{
    const int jobs = CrowdJobCount(activeAgents, workerCount);
    std::vector<int> slices;
    int left = activeAgents;
    for (int i = 0; i < jobs; ++i)
    {
        // Divides what is left by the jobs left: 107 agents in 2 jobs give 53, then 54.
        const int size = left / (jobs - i);
        slices.push_back(size);
        left -= size;
    }
    return slices;
}
