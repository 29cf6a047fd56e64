// Benchmark helper: writes the most-lessons question of a school as an integer programme (CPLEX LP format), for an
// exact solver (scripts/benchmark.sh runs coinor-cbc on it). The candidates are those the engine's search sees, so
// the optimum is the most lessons any timetable of the mode can place.
//   zavonte-placement-lp DB --mode MODE -o FILE.lp [--period P --year Y]
// Variables: one binary per distinct block of an item (its cells, teacher times and item-day), one binary per item
// (placed whole or not). Each resource is taken at most once; an item's blocks add up to its lessons when placed,
// to nothing otherwise. Maximise the placed lessons.
#include <algorithm>
#include <map>
#include <set>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include "cli/DatabaseArgument.hpp"
#include "db/GenerationService.hpp"
#include "db/SnapshotLoader.hpp"
#include "generation/SearchModel.hpp"
#include "generation/TimetableState.hpp"

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QTextStream err(stderr);
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("DB"), QStringLiteral("database"));
    parser.addOption({QStringLiteral("mode"), QStringLiteral("mode"), QStringLiteral("MODE")});
    parser.addOption({QStringLiteral("period"), QStringLiteral("period"), QStringLiteral("P")});
    parser.addOption({QStringLiteral("year"), QStringLiteral("year"), QStringLiteral("Y")});
    parser.addOption({QStringLiteral("o"), QStringLiteral("output"), QStringLiteral("FILE")});
    parser.process(application);
    const auto mode = db::GenerationService::parseMode(parser.value(QStringLiteral("mode")));
    if (parser.positionalArguments().size() != 1 || !mode || !parser.isSet(QStringLiteral("o"))) {
        err << "uso: zavonte-placement-lp DB --mode MODO -o ARQUIVO.lp [--period P --year A]\n";
        return 2;
    }
    auto database = cli::openDatabase(parser.positionalArguments().first(), err);
    if (!database)
        return 1;
    const auto chosen =
        cli::periodYear(*database, parser.value(QStringLiteral("period")), parser.value(QStringLiteral("year")), err);
    if (!chosen)
        return 2;
    const generation::Snapshot snapshot = db::SnapshotLoader(database->connection()).load(chosen->period, chosen->year);
    const generation::TimetableState state(snapshot);
    const generation::SearchModel model(state, *mode);
    const generation::search::Problem& problem = model.problem();

    std::set<int> fixed(problem.fixedResources.begin(), problem.fixedResources.end());
    std::map<int, std::vector<std::string>> users; // resource -> block variables
    QFile file(parser.value(QStringLiteral("o")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        err << "não foi possível gravar " << file.fileName() << "\n";
        return 1;
    }
    QTextStream out(&file);
    std::vector<std::string> objective;
    std::vector<std::string> rows;
    std::vector<std::string> binaries;
    for (std::size_t i = 0; i < problem.items.size(); ++i) {
        const auto& item = problem.items[i];
        const std::string placed = "w" + std::to_string(i);
        std::set<std::pair<int, std::vector<int>>> blocks; // lessons, sorted resources
        for (const auto& option : item.options)
            for (const auto& part : option.parts)
                for (const auto& placement : part.placements) {
                    std::vector<int> resources = placement.resources;
                    std::sort(resources.begin(), resources.end());
                    if (std::none_of(resources.begin(), resources.end(), [&](int r) { return fixed.count(r) > 0; }))
                        blocks.emplace(part.lessons, resources);
                }
        binaries.push_back(placed);
        objective.push_back(std::to_string(item.lessons) + " " + placed);
        std::string sum;
        int b = 0;
        for (const auto& [lessons, resources] : blocks) {
            const std::string name = "y" + std::to_string(i) + "_" + std::to_string(b++);
            binaries.push_back(name);
            sum += (b % 8 == 0 ? "\n + " : " + ") + std::to_string(lessons) + " " + name;
            for (int r : resources)
                users[r].push_back(name);
        }
        rows.push_back(sum + " - " + std::to_string(item.lessons) + " " + placed + " = 0");
    }
    for (const auto& [resource, names] : users) {
        if (names.size() < 2)
            continue;
        std::string sum;
        for (std::size_t k = 0; k < names.size(); ++k)
            sum += (k % 8 == 7 ? "\n + " : " + ") + names[k];
        rows.push_back(sum + " <= 1");
    }
    out << "Maximize\n obj:";
    for (std::size_t k = 0; k < objective.size(); ++k)
        out << (k == 0 ? " " : " + ") << QString::fromStdString(objective[k]) << (k % 8 == 7 ? "\n" : "");
    out << "\nSubject To\n";
    for (std::size_t k = 0; k < rows.size(); ++k)
        out << " c" << k << ":" << QString::fromStdString(rows[k]) << "\n";
    out << "Binary\n";
    for (const std::string& name : binaries)
        out << " " << QString::fromStdString(name) << "\n";
    out << "End\n";
    return 0;
}
