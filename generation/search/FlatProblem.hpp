#pragma once

#include <vector>

#include "generation/search/Problem.hpp"

namespace generation::search {

// The problem laid out in flat index tables for the search loops: every option, part and placement of every item
// gets a global index, and a placement's resources and lesson times are slices of two shared arrays. Placements
// that touch a resource taken outside the problem are left out of their part's usable list; an option is usable
// when its parts may all be placed at once on an empty timetable (a necessary condition only).
struct FlatProblem {
    struct Option {
        int item;
        int firstPart;
        int partCount;
        int cost;
        bool usable;
    };
    struct Part {
        int lessons;
        int firstUsable; // into usable: its placements clear of fixed resources
        int usableCount;
        int firstPlacement; // all its placements, clear or not, in their order
        int placementCount;
    };
    struct Placement {
        int firstResource;
        int resourceCount;
        int cost;
        int local;     // index within the part's placements
        int firstTime; // into times
        int timeCount;
        int doubles;
        int undesirable;
        bool clear; // of the fixed resources
        int avoided;
    };
    // Items linked by sharing a resource of one kind in some placement: the items of one class for class cells,
    // the items of a teacher (and those sharing times with them) for teacher times.
    struct Clusters {
        std::vector<int> ofItem;
        std::vector<std::vector<int>> items;
    };

    explicit FlatProblem(const Problem& problem);

    int optionsOf(int item) const { return itemFirstOption[item + 1] - itemFirstOption[item]; }
    Clusters findClusters(ResourceKind kind) const;

    const Problem& problem;
    std::vector<Option> options;
    std::vector<int> itemFirstOption; // items + 1 entries
    std::vector<Part> parts;
    std::vector<Placement> placements;
    std::vector<int> resources;
    std::vector<LessonTime> times;
    std::vector<int> usable;
    std::vector<char> itemPossible; // some option usable
    int upperBound = 0;             // lessons of the possible items
    int total = 0;
};

} // namespace generation::search
