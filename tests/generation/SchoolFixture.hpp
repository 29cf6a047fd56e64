#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "db/TimetableRows.hpp"
#include "generation/Generator.hpp"

#include "SchoolBuilder.hpp"
#include "support/TimetableChecker.hpp"

namespace generation::testing {

using SchoolFixture = SchoolBuilder;
using db::ClassGridRow;
using db::LessonRoomRow;
using db::PrintRow;
using db::TeacherGridRow;
using db::TimetableRows;
using db::timetableRows;
using db::WorkItemRow;

// The class rows of the block of the named class, header first.
inline std::vector<ClassGridRow> blockOf(const Result& result, const std::string& className) {
    std::vector<ClassGridRow> block;
    bool inside = false;
    for (const ClassGridRow& row : timetableRows(result).cabecalho) {
        if (row.horario == kHeaderHorario)
            inside = row.nivelCurso == className;
        if (inside)
            block.push_back(row);
    }
    return block;
}

// The cells (slot row, day) holding the subject in the named class.
inline std::vector<std::pair<int, int>> cellsOf(const Result& result, const std::string& className,
                                                const std::string& subject) {
    std::vector<std::pair<int, int>> cells;
    const std::vector<ClassGridRow> block = blockOf(result, className);
    for (std::size_t r = 1; r < block.size(); ++r)
        for (int day = 0; day < kDayCount; ++day)
            if (block[r].dias[day] == subject)
                cells.emplace_back(static_cast<int>(r) - 1, day);
    return cells;
}

inline const TimetableItem* itemOf(const Result& result, const std::string& className, const std::string& subject) {
    for (const TimetableItem& item : result.itens)
        if (result.classOf(item).nome == className && item.disciplina == subject)
            return &item;
    return nullptr;
}

// Runs the generator and checks every rule on the result.
inline Result generate(const Snapshot& snapshot, Mode mode) {
    GenerationOptions options;
    options.mode = mode;
    Generator generator(snapshot, options);
    Result result = generator.run();
    const std::vector<std::string> problems = TimetableChecker(snapshot, mode).check(result);
    for (const std::string& problem : problems)
        ADD_FAILURE() << problem;
    return result;
}

} // namespace generation::testing
