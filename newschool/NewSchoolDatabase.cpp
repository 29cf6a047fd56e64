#include "newschool/NewSchoolDatabase.hpp"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "db/Database.hpp"
#include "db/PeriodYearStore.hpp"
#include "db/Schema.hpp"
#include "db/SchoolImporter.hpp"
#include "newschool/DemoSchool.hpp"
#include "schoolfile/SchoolFileWriter.hpp"
#include "schoolfile/SchoolFormats.hpp"

namespace newschool {

namespace {

// Fills the new database; an empty text when it went well, else why not.
QString fill(db::Database& database, Contents contents, const QByteArray& importFile) {
    if (contents == Contents::Empty)
        return {};
    const db::SchoolFileOptions options = db::schoolFileOptions(database);
    // The sample goes through the school file too, so that it passes every check an imported school does.
    const QByteArray json = contents == Contents::Sample
                                ? db::SchoolFileWriter::write(DemoSchool::build(options.period, options.year))
                                : importFile;
    const db::SchoolRead result = db::readSchool(json, options);
    if (!result.school)
        return db::schoolRefusal(result.problems);
    db::SchoolImporter(database).store(*result.school);
    return {};
}

} // namespace

Outcome createSchoolDatabase(const QString& path, Contents contents, const QByteArray& importFile) {
    const QString target = QFileInfo(path).absoluteFilePath();
    const QString nothing = QStringLiteral("\n\nNenhum banco de dados foi criado.");
    if (QFileInfo::exists(target))
        return {false,
                QStringLiteral("Já existe um arquivo em %1; nada foi alterado.").arg(QDir::toNativeSeparators(target))};
    const QString building = target + QStringLiteral(".new-") + QString::number(QCoreApplication::applicationPid());
    QFile::remove(building);
    db::DatabaseOpener::prepareEmbeddedLocks();
    QString failure;
    try {
        db::Database database(db::Schema::createDatabase({building, QStringLiteral("SYSDBA"), QString()}));
        failure = fill(database, contents, importFile);
    } catch (const db::DbError& error) {
        failure = QStringLiteral("Não foi possível criar o banco de dados em %1:\n%2")
                      .arg(QDir::toNativeSeparators(target), error.message());
    }
    if (failure.isEmpty() && !QFile::rename(building, target))
        failure =
            QStringLiteral("Não foi possível gravar o banco de dados em %1.").arg(QDir::toNativeSeparators(target));
    if (!failure.isEmpty()) {
        QFile::remove(building);
        return {false, failure + nothing};
    }
    return {true, QStringLiteral("Banco de dados criado em %1.").arg(QDir::toNativeSeparators(target))};
}

} // namespace newschool
