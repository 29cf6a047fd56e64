#include "app/SchoolTransfer.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "db/PeriodYearStore.hpp"
#include "db/SchoolImporter.hpp"
#include "db/SchoolLoader.hpp"
#include "schoolfile/SchoolFormats.hpp"
#include "ui/Guarded.hpp"

namespace app::SchoolTransfer {

bool importSchool(db::Database& database, registries::Dialogs& dialogs) {
    const QString path = dialogs.openFileName(QStringLiteral("Importar escola"), db::schoolFileFilter(false));
    if (path.isEmpty())
        return false;
    const QString nothing = QStringLiteral("\n\nNada foi gravado.");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        dialogs.warning(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()) +
                        nothing);
        return false;
    }
    const QByteArray bytes = file.readAll();
    bool stored = false;
    registries::runGuarded(dialogs, [&] {
        db::SchoolImporter importer(database);
        const QStringList occupied = importer.occupiedTables();
        if (!occupied.isEmpty()) {
            dialogs.warning(QStringLiteral("Este banco de dados já contém uma escola (há registros em %1). Uma escola "
                                           "importada vai para um banco sem cadastros: feche o programa, retire o "
                                           "arquivo do banco de dados da pasta e, ao abrir de novo, escolha "
                                           "\"Importar uma escola de um arquivo...\".")
                                .arg(occupied.join(QStringLiteral(", "))) +
                            nothing);
            return;
        }
        const db::SchoolRead read = db::readSchool(bytes, db::schoolFileOptions(database));
        if (!read.school) {
            dialogs.warning(db::schoolRefusal(read.problems) + nothing);
            return;
        }
        importer.store(*read.school);
        db::PeriodYearStore(database).storeDefault(QString::number(read.school->period),
                                                   QString::number(read.school->year));
        stored = true;
        dialogs.information(QStringLiteral("Escola importada de %1: %2 cursos, %3 disciplinas, %4 professores, "
                                           "%5 séries e %6 turmas, no período %7 de %8.")
                                .arg(QDir::toNativeSeparators(path))
                                .arg(read.school->courses.size())
                                .arg(read.school->subjects.size())
                                .arg(read.school->teachers.size())
                                .arg(read.school->series.size())
                                .arg(read.school->classes.size())
                                .arg(read.school->period)
                                .arg(read.school->year));
    });
    return stored;
}

void exportSchool(db::Database& database, registries::Dialogs& dialogs, int period, int year) {
    QString path = dialogs.saveFileName(QStringLiteral("Exportar escola"), db::schoolFileFilter(true));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".xlsx");
    registries::runGuarded(dialogs, [&] {
        const db::School school = db::SchoolLoader(database).load(period, year);
        const QString failure = db::writeSchool(school, path);
        if (!failure.isEmpty()) {
            dialogs.warning(QStringLiteral("Não foi possível exportar a escola: %1.").arg(failure));
            return;
        }
        dialogs.information(QStringLiteral("Escola do período %1 de %2 gravada em %3: %4 professores, %5 turmas.")
                                .arg(period)
                                .arg(year)
                                .arg(QDir::toNativeSeparators(path))
                                .arg(school.teachers.size())
                                .arg(school.classes.size()));
    });
}

} // namespace app::SchoolTransfer
