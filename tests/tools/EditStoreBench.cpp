// Development tool: times storing hand edits on a generated database, the way the class view stores them (the
// session's first edit rewrites every table, later ones only the rows that changed).
//   zavonte-edit-store-bench GRADE.FDB [EDITS]
#include <algorithm>
#include <cstdio>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include "db/TimetableEditStore.hpp"

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: zavonte-edit-store-bench GRADE.FDB [EDITS]\n");
        return 2;
    }
    const int edits = argc > 2 ? std::atoi(argv[2]) : 20;
    db::DatabaseOpener::prepareEmbeddedLocks();
    db::Database database(db::Connection::open(
        {QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath(), QStringLiteral("SYSDBA"), QString()}));
    db::TimetableEditStore store(database);
    auto stored = store.load(1, 2026);
    if (!stored)
        return 1;
    generation::TimetableEditor editor(stored->snapshot, stored->mode, stored->cells, stored->reasons);
    std::optional<generation::Result> written;
    std::vector<double> verdictMs;
    std::vector<double> storeMs;
    std::size_t grid = 0;
    for (int done = 0, tries = 0; done < edits && tries < 100 * edits; ++tries) {
        grid = (grid + 7) % editor.state().grids().size();
        const auto& g = editor.state().grid(int(grid));
        std::optional<generation::HeldLesson> lesson;
        for (int cell = 0; cell < int(g.cells.size()) && !lesson; ++cell)
            if (g.cells[cell] >= 0 && !editor.state().item(g.cells[cell]).fixed)
                lesson = editor.lessonAt(int(grid), {cell / generation::kDayCount, cell % generation::kDayCount});
        if (!lesson)
            continue;
        QElapsedTimer timer;
        timer.start();
        const auto verdicts = editor.moveVerdicts(*lesson);
        verdictMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        const auto free = std::find_if(verdicts.begin(), verdicts.end(), [](const auto& v) {
            return v.kind == generation::Verdict::Free || v.kind == generation::Verdict::Swap;
        });
        if (free == verdicts.end())
            continue;
        const int at = int(free - verdicts.begin());
        editor.move(*lesson, {at / generation::kDayCount, at % generation::kDayCount});
        timer.restart();
        generation::Result result = editor.buildResult();
        stored->version = store.store(result, 1, 2026, stored->version, written ? &*written : nullptr);
        written = std::move(result);
        storeMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        ++done;
    }
    std::printf("classes %zu\nfirst store (every table) %.1f ms\n", editor.state().grids().size(), storeMs.front());
    std::vector<double> later(storeMs.begin() + 1, storeMs.end());
    std::sort(later.begin(), later.end());
    std::sort(verdictMs.begin(), verdictMs.end());
    std::printf("later stores (changed rows): median %.1f ms, max %.1f ms over %zu edits\n", later[later.size() / 2],
                later.back(), later.size());
    std::printf("legal cells of a held lesson: median %.2f ms, max %.2f ms over %zu lessons\n",
                verdictMs[verdictMs.size() / 2], verdictMs.back(), verdictMs.size());
    return 0;
}
