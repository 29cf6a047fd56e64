#include "cli/SynthCommand.hpp"

#include <QDate>

#include "cli/DatabaseArgument.hpp"
#include "cli/SyntheticSchool.hpp"
#include "db/OutputFile.hpp"
#include "schoolfile/SchoolFileWriter.hpp"

namespace cli {

int runSynth(const QStringList& arguments, CommandIo& io) {
    const QString usage =
        QStringLiteral("uso: zavonte-cli synth ESCOLA.json --classes N [--teachers P | --rooms | --rules]\n");
    QString path;
    int classes = 0;
    int teachers = 0;
    bool rooms = false;
    bool rules = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--rooms")) {
            rooms = true;
        } else if (argument == QLatin1String("--rules")) {
            rules = true;
        } else if ((argument == QLatin1String("--classes") || argument == QLatin1String("--teachers")) &&
                   i + 1 < arguments.size()) {
            bool ok = false;
            const int value = arguments[++i].toInt(&ok);
            if (!ok || value < 1) {
                io.err << usage;
                return Refused;
            }
            (argument == QLatin1String("--classes") ? classes : teachers) = value;
        } else if (path.isEmpty() && !argument.startsWith(QLatin1String("--"))) {
            path = argument;
        } else {
            io.err << usage;
            return Refused;
        }
    }
    // A school with rooms or rules has the teachers its planted timetable needs.
    if (path.isEmpty() || classes < 1 || ((rooms || rules) && teachers > 0) || (rooms && rules)) {
        io.err << usage;
        return Refused;
    }
    // Beyond these a school file takes more memory than a school ever needs.
    constexpr int kMostClasses = 5000;
    constexpr int kMostTeachers = 20000;
    if (classes > kMostClasses || teachers > kMostTeachers) {
        io.err << "zavonte-cli: fora do intervalo: --classes vai de 1 a " << kMostClasses << " e --teachers de 1 a "
               << kMostTeachers << "\n";
        return Refused;
    }
    if (isForbiddenOutput(path, {}, io.err))
        return Refused;
    if (teachers < 1)
        teachers = SyntheticSchool::defaultTeachers(classes);
    const int year = QDate::currentDate().year();
    const db::School school = rooms   ? SyntheticSchool::buildWithRooms(classes, 1, year)
                              : rules ? SyntheticSchool::buildWithRules(classes, 1, year)
                                      : SyntheticSchool::build(classes, teachers, 1, year);
    if (const auto failure = db::OutputFile::write(path, db::SchoolFileWriter::write(school))) {
        io.err << "zavonte-cli: " << *failure << "; nada foi gravado\n";
        return Failure;
    }
    io.out << "Gravado " << path << ": " << school.classes.size() << " turmas, " << school.lessonCount()
           << " aulas semanais, " << school.teachers.size() << " professores, período 1 de " << school.year << "\n";
    return Success;
}

} // namespace cli
