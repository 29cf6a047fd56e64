#include "cli/DemoCommand.hpp"

#include <QDate>

#include "cli/InitCommand.hpp"
#include "cli/SchoolImport.hpp"
#include "db/PeriodYearStore.hpp"
#include "newschool/DemoSchool.hpp"
#include "schoolfile/SchoolFileWriter.hpp"

namespace cli {

int runDemo(const QStringList& given, CommandIo& io) {
    QStringList arguments = given;
    const QString administrator = administratorArgument(arguments);
    if (arguments.size() != 1) {
        io.err << "uso: zavonte-cli demo ARQUIVO | servidor[/porta]:caminho [--admin NOME]\n";
        return Refused;
    }
    NewDatabase created = createDatabaseFile(arguments.first(), io, administrator);
    if (!created.connection)
        return created.status;
    int status = Failure;
    {
        db::Database database(std::move(created.connection));
        try {
            const auto stored = db::PeriodYearStore(database).current();
            const db::School school = newschool::DemoSchool::build(
                stored ? stored->period.toInt() : 1, stored ? stored->year.toInt() : QDate::currentDate().year());
            // Through the import file, so that the sample passes every check an import file does.
            status = SchoolImport(database, io)
                         .run(db::SchoolFileWriter::write(school), QStringLiteral("escola de exemplo"));
        } catch (const db::DbError& error) {
            io.err << "zavonte-cli: " << error.userText() << "\n";
        }
    }
    if (status != Success) {
        discardDatabaseFile(created);
        return status == Refused ? Failure : status;
    }
    return finishDatabaseFile(created, io);
}

} // namespace cli
