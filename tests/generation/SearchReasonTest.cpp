#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "generation/search/Solver.hpp"

#include "SearchFixtures.hpp"
#include "search_support/GridProblem.hpp"

using namespace generation::search;
using searchfixtures::weekClass;

namespace {

constexpr int tuesday = 1;

GridItem item(int lessons, int teacher, int gridClass = 0) {
    GridItem result = searchfixtures::gridItem(lessons, teacher, gridClass);
    result.teacherUnavailable.assign(5 * weekDays, 0);
    return result;
}

void unavailableOnDays(GridItem& gridItem, std::initializer_list<int> days) {
    for (int row = 0; row < 5; ++row) {
        for (int day : days) {
            gridItem.teacherUnavailable[row * weekDays + day] = 1;
        }
    }
}

struct Case {
    const char* name;
    ShapeMode mode;
    std::function<GridProblem(ShapeMode)> school; // one item ends pending
    const char* reason;
};

TEST(SearchReason, namesWhyAnItemIsPending) {
    const Case cases[] = {
        {"six lessons in a five-row day", ShapeMode::Geminada,
         [](ShapeMode mode) { return GridProblem({weekClass(5)}, {item(6, 0)}, mode); },
         "nenhum bloco de 6 aulas consecutivas na série"},
        {"no pair and no Friday block", ShapeMode::NaoGeminada,
         [](ShapeMode mode) { return GridProblem({weekClass(1)}, {item(3, 0)}, mode); },
         "nenhum par de dias nem bloco de 3 aulas consecutivas na série"},
        {"more lessons than days allow", ShapeMode::Distribuida,
         [](ShapeMode mode) { return GridProblem({weekClass(5)}, {item(11, 0)}, mode); },
         "dias letivos insuficientes na série para 11 aulas"},
        {"teacher away all week", ShapeMode::Geminada,
         [](ShapeMode mode) {
             GridItem away = item(2, 0);
             unavailableOnDays(away, {0, 1, 2, 3, 4});
             return GridProblem({weekClass(5)}, {away}, mode);
         },
         "professor indisponível em todos os blocos possíveis"},
        {"teacher in on one day only", ShapeMode::Distribuida,
         [](ShapeMode mode) {
             GridItem away = item(4, 0);
             unavailableOnDays(away, {0, 1, 2, 3});
             return GridProblem({weekClass(5)}, {away}, mode);
         },
         "professor disponível em poucos dias para 4 aulas"},
        {"tied to the last row, two lessons", ShapeMode::Geminada,
         [](ShapeMode mode) {
             GridItem tied = item(2, 0);
             tied.tiedStarts.assign(5 * weekDays, 0);
             tied.tiedStarts[4 * weekDays + tuesday] = 1;
             return GridProblem({weekClass(5)}, {tied}, mode);
         },
         "nenhum bloco possível nos horários marcados da disciplina"},
        {"tied where the teacher is away", ShapeMode::Geminada,
         [](ShapeMode mode) {
             GridItem both = item(2, 0);
             unavailableOnDays(both, {tuesday});
             both.tiedStarts.assign(5 * weekDays, 0);
             both.tiedStarts[0 * weekDays + tuesday] = 1;
             return GridProblem({weekClass(5)}, {both}, mode);
         },
         "professor indisponível ou horário não marcado da disciplina em todos os blocos possíveis"},
        {"teacher busy outside the run", ShapeMode::Geminada,
         [](ShapeMode mode) {
             GridProblem grid({weekClass(1)}, {item(1, 0)}, mode);
             for (int day = 0; day < 5; ++day) {
                 grid.fixTeacherTime(0, day, 0);
             }
             return grid;
         },
         "professor já ocupado em todos os blocos possíveis"},
        {"class cells taken outside the run", ShapeMode::Geminada,
         [](ShapeMode mode) {
             GridProblem grid({weekClass(1)}, {item(1, 0)}, mode);
             for (int day = 0; day < 5; ++day) {
                 grid.fixCell(GridCell{0, day, 0});
             }
             return grid;
         },
         "sem células livres na série para 1 aula"},
        {"teacher taken by the other class", ShapeMode::Geminada,
         [](ShapeMode mode) {
             // one row a week each; the teacher's five lessons in class 0 leave no time for class 1
             return GridProblem({weekClass(1), weekClass(1)},
                                {item(1, 0), item(1, 0), item(1, 0), item(1, 0), item(1, 0), item(1, 0, 1)}, mode);
         },
         "sem espaço sem conflito de professor"},
        {"class full", ShapeMode::Geminada,
         [](ShapeMode mode) {
             return GridProblem({weekClass(1)},
                                {item(1, 0), item(1, 1), item(1, 2), item(1, 3), item(1, 4), item(1, 5)}, mode);
         },
         "sem espaço livre na série para 1 aula"},
        {"class full, its teacher busy in it", ShapeMode::Geminada,
         [](ShapeMode mode) {
             return GridProblem({weekClass(1)},
                                {item(1, 0), item(1, 0), item(1, 2), item(1, 3), item(1, 4), item(1, 0)}, mode);
         },
         "sem espaço livre na série para 1 aula"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GridProblem grid = c.school(c.mode);
        const Problem& problem = grid.problem();
        Settings settings;
        settings.stallIterations = 2'000;
        const Result result = Solver(problem).run(emptyAssignment(problem), settings);
        std::vector<std::string> reasons;
        for (std::size_t i = 0; i < problem.items.size(); ++i) {
            if (!result.assignment.items[i].placed()) {
                reasons.push_back(result.reasons[i]);
            } else {
                EXPECT_EQ(result.reasons[i], "");
            }
        }
        EXPECT_EQ(reasons, std::vector<std::string>{c.reason});
    }
}

} // namespace
