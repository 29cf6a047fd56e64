// Benchmark helper: runs the placement part of a generation (the passes and the placement search, no quality
// search) and prints the lessons placed and the seconds it took.
//   zavonte-placement-trial DB --mode MODE [--seconds S] [--stall N]
#include <chrono>
#include <iostream>

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include "cli/DatabaseArgument.hpp"
#include "db/GenerationService.hpp"
#include "db/SnapshotLoader.hpp"
#include "generation/Generator.hpp"

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = application.arguments();
    QString path;
    QString modeName;
    double seconds = 60;
    unsigned long long stall = 0;
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--mode") && i + 1 < arguments.size())
            modeName = arguments[++i];
        else if (arguments[i] == QLatin1String("--seconds") && i + 1 < arguments.size())
            seconds = arguments[++i].toDouble();
        else if (arguments[i] == QLatin1String("--stall") && i + 1 < arguments.size())
            stall = arguments[++i].toULongLong();
        else
            path = arguments[i];
    }
    const auto mode = db::GenerationService::parseMode(modeName);
    if (path.isEmpty() || !mode) {
        err << "uso: zavonte-placement-trial BANCO --mode MODO [--seconds S] [--stall N]\n";
        return 2;
    }
    auto database = cli::openDatabase(path, err);
    if (!database)
        return 1;
    const auto chosen = cli::periodYear(*database, QString(), QString(), err);
    if (!chosen)
        return 2;
    generation::Snapshot snapshot = db::SnapshotLoader(database->connection()).load(chosen->period, chosen->year);
    snapshot.pesos = {0, 0, 0, 0};
    generation::GenerationOptions options;
    options.mode = *mode;
    options.searchSeconds = seconds;
    options.searchStall = stall;
    const auto started = std::chrono::steady_clock::now();
    generation::Generator generator(snapshot, options);
    generator.placeLessons();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << generator.state().lessonsPlaced() << " " << generator.state().lessonsTotal() << " " << elapsed << "\n";
    return 0;
}
