#include "cli/DatabaseArgument.hpp"

#include <QCoreApplication>
#include <QFileInfo>

#include "db/PeriodYearStore.hpp"

namespace cli {

namespace {

bool namesServer(const QString& name) {
    return name.contains(QLatin1Char(':')) && !QFileInfo::exists(name);
}

} // namespace

bool isMissingDatabaseFile(const QString& name) {
    return !namesServer(name) && !QFileInfo::exists(name);
}

std::unique_ptr<db::Database> openDatabase(const QString& name, QTextStream& err) {
    const db::Settings settings(QCoreApplication::applicationDirPath());
    const bool remote = namesServer(name);
    if (!remote) {
        if (!QFileInfo::exists(name)) {
            err << "zavonte-cli: " << name << ": arquivo de banco de dados não encontrado\n";
            return nullptr;
        }
        db::DatabaseOpener::prepareEmbeddedLocks();
    }
    try {
        return std::make_unique<db::Database>(db::Connection::open(
            {remote ? name : QFileInfo(name).absoluteFilePath(), settings.dbUser(), settings.dbPassword()}));
    } catch (const db::DbError& error) {
        if (db::DatabaseOpener::isInUseElsewhere(error.message()))
            err << "zavonte-cli: " << name << " está aberto em outro programa; feche-o e tente novamente\n";
        else
            err << "zavonte-cli: não foi possível abrir " << name << ": " << error.userText() << "\n";
        return nullptr;
    }
}

std::optional<PeriodYear> periodYear(db::Database& database, const QString& period, const QString& year,
                                     QTextStream& err) {
    PeriodYear chosen;
    std::optional<db::StoredPeriod> stored;
    if (period.isEmpty() || year.isEmpty())
        stored = db::PeriodYearStore(database).current();
    bool periodOk = false;
    bool yearOk = false;
    chosen.period = (period.isEmpty() ? (stored ? stored->period : QString()) : period).toInt(&periodOk);
    chosen.year = (year.isEmpty() ? (stored ? stored->year : QString()) : year).toInt(&yearOk);
    if (!periodOk || chosen.period < 1 || chosen.period > 10) {
        err << "zavonte-cli: o período deve ser um número de 1 a 10\n";
        return std::nullopt;
    }
    if (!yearOk || chosen.year < 1900 || chosen.year > 9999) {
        err << "zavonte-cli: o ano deve ser um número de quatro dígitos\n";
        return std::nullopt;
    }
    return chosen;
}

} // namespace cli
