// Benchmark helper: the most lessons any timetable of the mode can place, by the exact placement model (the
// candidates the engine's search sees; locked lessons are not placed first here, as the benchmark has none).
//   zavonte-placement-maximum DB --mode MODE [--seconds S] [-o FILE.lp] [--period P --year Y]
// Prints the maximum when proved, ">=N" when the time limit stopped the solver with N lessons placed. With -o the
// integer programme is also written in CPLEX LP format, for another solver.
#include <optional>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include "cli/DatabaseArgument.hpp"
#include "db/GenerationService.hpp"
#include "db/SnapshotLoader.hpp"
#include "generation/SearchModel.hpp"
#include "generation/TimetableState.hpp"
#include "generation/search/Capacity.hpp"

#include "exact/Models.hpp"

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("DB"), QStringLiteral("database"));
    parser.addOption({QStringLiteral("mode"), QStringLiteral("mode"), QStringLiteral("MODE")});
    parser.addOption({QStringLiteral("seconds"), QStringLiteral("time limit"), QStringLiteral("S")});
    parser.addOption({QStringLiteral("period"), QStringLiteral("period"), QStringLiteral("P")});
    parser.addOption({QStringLiteral("year"), QStringLiteral("year"), QStringLiteral("Y")});
    parser.addOption({QStringLiteral("o"), QStringLiteral("output"), QStringLiteral("FILE")});
    parser.process(application);
    const auto mode = db::GenerationService::parseMode(parser.value(QStringLiteral("mode")));
    bool secondsOk = true;
    const double seconds =
        parser.isSet(QStringLiteral("seconds")) ? parser.value(QStringLiteral("seconds")).toDouble(&secondsOk) : 600.0;
    if (parser.positionalArguments().size() != 1 || !mode || !secondsOk || seconds <= 0) {
        err << "uso: zavonte-placement-maximum DB --mode MODO [--seconds S] [-o ARQUIVO.lp] [--period P --year A]\n";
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
    // Rooms and capacities: the model's equivalent of exclusive resources, as the search solves it.
    std::optional<generation::search::LoweredProblem> lowered;
    if (generation::search::needsLowering(model.problem()))
        lowered.emplace(model.problem());
    const generation::search::Problem& problem = lowered ? lowered->problem() : model.problem();
    const auto empty = generation::search::emptyAssignment(problem);
    if (parser.isSet(QStringLiteral("o")) &&
        !exact::placementProgramme(problem, empty).writeLp(parser.value(QStringLiteral("o")).toStdString())) {
        err << "não foi possível gravar " << parser.value(QStringLiteral("o")) << "\n";
        return 1;
    }
    const exact::PlacementAnswer answer = exact::mostLessons(problem, empty, exact::Limits{seconds, -1});
    if (answer.optimal)
        out << answer.lessons << "\n";
    else
        out << ">=" << answer.lessons << "\n";
    return 0;
}
