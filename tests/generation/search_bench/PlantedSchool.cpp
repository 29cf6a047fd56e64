#include <algorithm>
#include <random>

#include "School.hpp"

using generation::search::GridClass;
using generation::search::GridItem;
using generation::search::ShapeMode;
using generation::search::weekDays;

namespace {

constexpr int days = 5;
constexpr int rows = 6;
constexpr int schoolRows = 5;

using Cells = std::vector<std::pair<int, int>>; // day, row

class Planter {
public:
    explicit Planter(unsigned seed)
        : m_random(seed) {}

    int below(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }

    // Consecutive segments covering `length` rows, each between 1 and `longest` rows.
    std::vector<int> segments(int length, int longest) {
        std::vector<int> sizes;
        while (length > 0) {
            const int size = std::min(length, 1 + below(longest));
            sizes.push_back(size);
            length -= size;
        }
        return sizes;
    }

    std::vector<Cells> plant(ShapeMode mode, int firstRow) {
        std::vector<Cells> items;
        if (mode == ShapeMode::Geminada) {
            for (int day = 0; day < days; ++day) {
                int row = firstRow;
                for (int size : segments(schoolRows, 4)) {
                    Cells cells;
                    for (int k = 0; k < size; ++k) {
                        cells.emplace_back(day, row + k);
                    }
                    row += size;
                    items.push_back(cells);
                }
            }
        } else if (mode == ShapeMode::NaoGeminada) {
            for (auto [first, second] : {std::pair{0, 2}, std::pair{1, 3}}) {
                int row = firstRow;
                for (int size : segments(schoolRows, 2)) {
                    Cells cells;
                    const bool odd = below(4) == 0;
                    for (int k = 0; k < size; ++k) {
                        cells.emplace_back(first, row + k);
                        if (!odd || k + 1 < size) {
                            cells.emplace_back(second, row + k);
                        }
                    }
                    row += size;
                    items.push_back(cells);
                }
            }
            int row = firstRow;
            for (int size : segments(schoolRows, 3)) {
                Cells cells;
                for (int k = 0; k < size; ++k) {
                    cells.emplace_back(4, row + k);
                }
                row += size;
                items.push_back(cells);
            }
        } else {
            std::vector<std::vector<Cells>> blocks(days);
            for (int day = 0; day < days; ++day) {
                int row = firstRow;
                for (int size : segments(schoolRows, 2)) {
                    Cells cells;
                    for (int k = 0; k < size; ++k) {
                        cells.emplace_back(day, row + k);
                    }
                    row += size;
                    blocks[day].push_back(cells);
                }
            }
            for (;;) {
                std::vector<int> open;
                for (int day = 0; day < days; ++day) {
                    if (!blocks[day].empty()) {
                        open.push_back(day);
                    }
                }
                if (open.empty()) {
                    break;
                }
                std::shuffle(open.begin(), open.end(), m_random);
                const int count = std::min<int>(static_cast<int>(open.size()), 1 + below(3));
                Cells cells;
                for (int k = 0; k < count; ++k) {
                    const Cells& block = blocks[open[k]].back();
                    cells.insert(cells.end(), block.begin(), block.end());
                    blocks[open[k]].pop_back();
                }
                items.push_back(cells);
            }
        }
        return items;
    }

    std::mt19937& engine() { return m_random; }

private:
    std::mt19937 m_random;
};

} // namespace

School plantSchool(int classCount, int teacherCount, ShapeMode mode, unsigned seed) {
    Planter planter(seed);
    School school;
    school.name = "plantada-" + std::to_string(classCount);
    std::vector<std::pair<int, Cells>> planted; // class, cells
    for (int c = 0; c < classCount; ++c) {
        GridClass gridClass;
        gridClass.rows = rows;
        for (int row = 0; row < rows; ++row) {
            gridClass.slotTexts.push_back(row);
        }
        gridClass.school.assign(rows * weekDays, 0);
        // The series has lessons in the class's five rows of every day, as a real series does; the planted
        // timetable fills them all but for the free second day of an odd NÃO GEMINADA pair.
        for (int row = c % 2; row < c % 2 + schoolRows; ++row) {
            for (int day = 0; day < days; ++day) {
                gridClass.school[row * weekDays + day] = 1;
            }
        }
        for (const Cells& cells : planter.plant(mode, c % 2)) {
            planted.emplace_back(c, cells);
        }
        school.classes.push_back(std::move(gridClass));
    }

    // Teachers: any one free at all the item's times, under a weekly cap; more are hired when nobody fits.
    constexpr int cap = 26;
    std::vector<std::vector<char>> busy(static_cast<std::size_t>(teacherCount), std::vector<char>(rows * days, 0));
    std::vector<int> load(static_cast<std::size_t>(teacherCount), 0);
    std::vector<int> order(planted.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<int>(i);
    }
    std::shuffle(order.begin(), order.end(), planter.engine());
    std::vector<int> teacherOf(planted.size(), -1);
    for (int index : order) {
        const Cells& cells = planted[index].second;
        std::vector<int> fits;
        for (std::size_t t = 0; t < busy.size(); ++t) {
            bool free = load[t] + static_cast<int>(cells.size()) <= cap;
            for (auto [day, row] : cells) {
                free = free && !busy[t][row * days + day];
            }
            if (free) {
                fits.push_back(static_cast<int>(t));
            }
        }
        if (fits.empty()) {
            busy.emplace_back(rows * days, 0);
            load.push_back(0);
            fits.push_back(static_cast<int>(busy.size()) - 1);
        }
        const int teacher = fits[planter.below(static_cast<int>(fits.size()))];
        for (auto [day, row] : cells) {
            busy[teacher][row * days + day] = 1;
        }
        load[teacher] += static_cast<int>(cells.size());
        teacherOf[index] = teacher;
    }
    // A third of each teacher's free times become unavailable.
    std::vector<std::vector<char>> unavailable = busy;
    for (auto& times : unavailable) {
        for (char& time : times) {
            time = time ? 0 : (planter.below(3) == 0 ? 1 : 0);
        }
    }
    for (std::size_t i = 0; i < planted.size(); ++i) {
        GridItem item;
        item.gridClass = planted[i].first;
        item.teacher = teacherOf[i];
        item.lessons = static_cast<int>(planted[i].second.size());
        item.teacherUnavailable.assign(rows * weekDays, 0);
        for (int row = 0; row < rows; ++row) {
            for (int day = 0; day < days; ++day) {
                item.teacherUnavailable[row * weekDays + day] = unavailable[item.teacher][row * days + day];
            }
        }
        school.items.push_back(std::move(item));
    }
    // Items in class order, as a work list is, but not in the order they were planted.
    std::shuffle(school.items.begin(), school.items.end(), planter.engine());
    std::stable_sort(school.items.begin(), school.items.end(),
                     [](const GridItem& a, const GridItem& b) { return a.gridClass < b.gridClass; });
    return school;
}
