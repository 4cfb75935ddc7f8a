#pragma once
// A loaded Detour navigation mesh with the change counter that paths record: it starts at 1,
// goes up whenever tiles or connection costs change, and skips 0 when it wraps, so that 0 can
// mean "never built". Made and freed on the Navigation label.

#include <recastnavigation/DetourNavMesh.h>

#include "Runtime/Core/BaseTypes.h"

class DetourMesh : public dtNavMesh
{
public:
    DetourMesh() = default;
    DetourMesh(const DetourMesh&) = delete;
    DetourMesh& operator=(const DetourMesh&) = delete;

    UInt32 GetChangeCounter() const { return m_ChangeCounter; }
    void IncrementChangeCounter()
    {
        ++m_ChangeCounter;
        if (m_ChangeCounter == 0)
            m_ChangeCounter = 1;
    }
    void SetChangeCounterForTesting(UInt32 value) { m_ChangeCounter = value; }

    // Null when the heap refuses.
    static DetourMesh* Create();
    static void Destroy(DetourMesh* mesh);

    // The number of tile slots that hold a tile.
    int CountLoadedTiles() const;

private:
    UInt32 m_ChangeCounter = 1;
};
