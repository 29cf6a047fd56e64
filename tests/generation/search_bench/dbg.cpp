#include "School.hpp"
#include "generation/search/Greedy.hpp"
#include "generation/search/Solver.hpp"
#include <cstdio>
using namespace generation::search;
int main() {
    School s = plantSchool(60, 80, ShapeMode::NaoGerminada, 2026);
    GridProblem g(s.classes, s.items, ShapeMode::NaoGerminada);
    auto start = placeGreedily(g.problem(), emptyAssignment(g.problem()));
    Settings st; 
    auto r = Solver(g.problem()).run(start, st);
    std::vector<int> freeCells(s.classes.size());
    for (size_t c = 0; c < s.classes.size(); ++c) for (char x : s.classes[c].school) freeCells[c] += x;
    for (size_t i = 0; i < s.items.size(); ++i) for (auto cell : g.cells(i, r.assignment.items[i])) freeCells[cell.gridClass]--;
    for (size_t i = 0; i < s.items.size(); ++i) if (!r.assignment.items[i].placed())
        std::printf("pending item %zu class %d lessons %d teacher %d placements %zu free cells in class %d\n", i, s.items[i].gridClass, s.items[i].lessons, s.items[i].teacher, g.problem().items[i].options[0].parts[0].placements.size(), freeCells[s.items[i].gridClass]);
}
