#include "cli/Command.hpp"
#include "cli/DemoCommand.hpp"
#include "cli/GenerateCommand.hpp"
#include "cli/ImportCommand.hpp"
#include "cli/ExportCommand.hpp"
#include "cli/InitCommand.hpp"
#include "cli/SynthCommand.hpp"

namespace cli {

const QList<Command>& commands() {
    static const QList<Command> all = {
        {QStringLiteral("init"), QStringLiteral("init PATH"), &runInit},
        {QStringLiteral("generate"),
         QStringLiteral("generate DB [--period P] [--year Y] --mode germinada|nao-germinada|distribuida"),
         &runGenerate},
        {QStringLiteral("import"), QStringLiteral("import DB FILE.json"), &runImport},
        {QStringLiteral("demo"), QStringLiteral("demo PATH"), &runDemo},
        {QStringLiteral("synth"), QStringLiteral("synth FILE.json --classes N [--teachers T]"), &runSynth},
        {QStringLiteral("export"),
         QStringLiteral(
             "export DB --period P --year Y --report complete|individual --format pdf|html|xlsx|rtf -o FILE"),
         &runExport},
    };
    return all;
}

int runCommandLine(const QStringList& arguments, CommandIo& io) {
    if (!arguments.isEmpty()) {
        for (const Command& command : commands()) {
            if (command.name == arguments.first())
                return command.run(arguments.mid(1), io);
        }
    }
    io.err << "usage:\n";
    for (const Command& command : commands())
        io.err << "  zavonte-cli " << command.usage << "\n";
    return Refused;
}

} // namespace cli
