#include <algorithm>

#include <QCoreApplication>
#include <QDir>

#include "cli/Command.hpp"
#include "cli/DemoCommand.hpp"
#include "cli/EditCommand.hpp"
#include "cli/ExportCommand.hpp"
#include "cli/ExportSchoolCommand.hpp"
#include "cli/ExportXhsttCommand.hpp"
#include "cli/GenerateCommand.hpp"
#include "cli/ImportCommand.hpp"
#include "cli/InitCommand.hpp"
#include "cli/PublishCommand.hpp"
#include "cli/SynthCommand.hpp"
#include "db/Settings.hpp"

namespace cli {

const QList<Command>& commands() {
    static const QList<Command> all = {
        {QStringLiteral("init"), QStringLiteral("init ARQUIVO | servidor[/porta]:caminho [--admin NOME]"), &runInit},
        {QStringLiteral("generate"),
         QStringLiteral(
             "generate BANCO [--period P] [--year A] [--seconds S] --mode geminada|nao-geminada|distribuida"),
         &runGenerate},
        {QStringLiteral("import"),
         QStringLiteral("import BANCO ESCOLA.xlsx | ESCOLA.ods | ESCOLA.json | INSTANCIA.xml [--solution GRUPO]"),
         &runImport},
        {QStringLiteral("demo"), QStringLiteral("demo ARQUIVO | servidor[/porta]:caminho [--admin NOME]"), &runDemo},
        {QStringLiteral("synth"), QStringLiteral("synth ESCOLA.json --classes N [--teachers P | --rooms | --rules]"),
         &runSynth},
        {QStringLiteral("export"),
         QStringLiteral("export BANCO --period P --year A --report complete|individual|rooms --format "
                        "pdf|html|xlsx|rtf -o ARQUIVO"),
         &runExport},
        {QStringLiteral("publish"),
         QStringLiteral("publish BANCO --period P --year A -o PASTA [--inicio AAAA-MM-DD --fim AAAA-MM-DD]"),
         &runPublish},
        {QStringLiteral("edit"),
         QStringLiteral("edit BANCO [--period P] [--year A] move|swap|place|remove|lock|unlock --class T --day D "
                        "--slot H ..."),
         &runEdit, editOperations()},
        {QStringLiteral("export-xhstt"), QStringLiteral("export-xhstt BANCO --period P --year A -o ARQUIVO.xml"),
         &runExportXhstt},
        {QStringLiteral("export-school"),
         QStringLiteral("export-school BANCO -o ESCOLA.xlsx|ESCOLA.ods|ESCOLA.json [--period P] [--year A]"),
         &runExportSchool},
    };
    return all;
}

namespace {

// The faults of Configuracao.ini that the program shows at its start, in the same words, before the command runs.
void warnAboutSettings(QTextStream& err) {
    const db::ProgramFolders folders = db::ProgramFolders::forExecutable(QCoreApplication::applicationDirPath());
    const db::Settings settings(folders);
    if (!settings.unreadable().isEmpty())
        err << "zavonte-cli: não foi possível ler as configurações em "
            << QDir(folders.config).filePath(db::Settings::fileName()) << ": " << settings.unreadable()
            << "; valem os valores padrão\n";
    for (const QString& warning : settings.warnings())
        err << "zavonte-cli: " << warning << "\n";
}

void printUsage(QTextStream& stream) {
    stream << "uso:\n";
    for (const Command& command : commands())
        stream << "  zavonte-cli " << command.usage << "\n";
}

} // namespace

int runCommandLine(const QStringList& arguments, CommandIo& io) {
    static const QStringList helpWords = {QStringLiteral("--help"), QStringLiteral("-h"), QStringLiteral("ajuda")};
    if (!arguments.isEmpty() && helpWords.contains(arguments.first())) {
        printUsage(io.out);
        return Success;
    }
    if (!arguments.isEmpty()) {
        for (const Command& command : commands()) {
            if (command.name != arguments.first())
                continue;
            // "zavonte-cli edit --help": the command's usage, whatever else was typed.
            if (std::any_of(arguments.begin() + 1, arguments.end(), [](const QString& word) {
                    return word == QStringLiteral("--help") || word == QStringLiteral("-h");
                })) {
                io.out << "uso: zavonte-cli " << command.usage << "\n" << command.details;
                return Success;
            }
            warnAboutSettings(io.err);
            return command.run(arguments.mid(1), io);
        }
    }
    printUsage(io.err);
    return Refused;
}

} // namespace cli
