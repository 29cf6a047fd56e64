#include "cli/DemoCommand.hpp"

#include <QDate>

#include "cli/DatabaseArgument.hpp"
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
    // A signal stops the command in order, as import does: the statement running is cancelled, the unfinished file
    // removed, and the command says so. Left to the embedded engine, a signal would shut its attachments down on a
    // thread of its own while this one went on and ended the program under it.
    SignalCancel cancel;
    NewDatabase created = createDatabaseFile(arguments.first(), io, administrator);
    if (!created.connection)
        return created.status;
    int status = Failure;
    {
        db::Database database(std::move(created.connection));
        const SignalCancel::Watch watching = cancel.watch(database.connection());
        try {
            if (!cancel.interrupted()) {
                const auto stored = db::PeriodYearStore(database).current();
                const db::School school = newschool::DemoSchool::build(
                    stored ? stored->period.toInt() : 1, stored ? stored->year.toInt() : QDate::currentDate().year());
                // Through the import file, so that the sample passes every check an import file does.
                status = SchoolImport(database, io, &cancel.flag())
                             .run(db::SchoolFileWriter::write(school), QStringLiteral("escola de exemplo"));
            }
        } catch (const db::DbError& error) {
            if (!cancel.interrupted())
                io.err << "zavonte-cli: " << error.userText() << "\n";
        }
    }
    // A signal that came before the file is in place stops the command, whatever was stored in it.
    if (cancel.interrupted() && status != Interrupted) {
        io.err << "zavonte-cli: criação de " << created.path << " interrompida por um sinal; nada foi gravado\n";
        status = Interrupted;
    }
    if (status != Success) {
        discardDatabaseFile(created);
        return status == Refused ? Failure : status;
    }
    return finishDatabaseFile(created, io);
}

} // namespace cli
