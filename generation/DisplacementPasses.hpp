#pragma once

#include <vector>

#include "generation/GenerationOptions.hpp"
#include "generation/TimetableState.hpp"

namespace generation {

// Up to 10 passes, each giving one pending item a place: straight into free cells, or into the cells of one
// lesson of its class (the occupant) that moves as a whole into free cells where it is valid.
class DisplacementPasses {
public:
    static constexpr int kMaxPasses = 10;

    DisplacementPasses(TimetableState& state, const GenerationOptions& options);
    // Returns the number of passes run.
    int run();
    // One displacement for the item; true when it was placed.
    bool placeItem(int item);

private:
    bool tryCells(int item, const std::vector<CellRef>& cells);
    int groupCount(const std::vector<int>& pending) const;

    TimetableState& m_state;
    const GenerationOptions& m_options;
};

} // namespace generation
