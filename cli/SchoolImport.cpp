#include "cli/SchoolImport.hpp"

#include <QDate>
#include <QElapsedTimer>

#include "db/PeriodYearStore.hpp"
#include "db/SchoolImporter.hpp"
#include "schoolfile/SchoolFormats.hpp"

namespace cli {

int SchoolImport::run(const QByteArray& bytes, const QString& source, const QString& xhsttSolution) {
    QElapsedTimer timer;
    timer.start();
    try {
        const db::SchoolRead result = db::readSchool(bytes, db::schoolFileOptions(m_database), xhsttSolution);
        if (!result.school) {
            for (const db::SchoolFileProblem& problem : result.problems)
                m_io.err << problem.line() << "\n";
            const qsizetype count = result.problems.size();
            m_io.err << "zavonte-cli: " << source << " recusado (" << count << (count == 1 ? " problema" : " problemas")
                     << "); nada foi gravado\n";
            return Refused;
        }
        db::SchoolImporter importer(m_database);
        const QStringList occupied = importer.occupiedTables();
        if (!occupied.isEmpty()) {
            m_io.err << "zavonte-cli: o banco de dados já contém uma escola (linhas em "
                     << occupied.join(QStringLiteral(", "))
                     << "); importe em um banco novo criado com zavonte-cli init; nada foi gravado\n";
            return Refused;
        }
        const db::School& school = *result.school;
        // The school's period and year become the current ones (in the same transaction), as the GUI and generate
        // open on them.
        importer.store(school);
        m_solution = result.solution;
        m_period = school.period;
        m_year = school.year;
        m_io.out << "Importado " << source << ": período " << school.period << " de " << school.year << ", "
                 << school.courses.size() << " cursos, " << school.subjects.size() << " disciplinas, "
                 << school.teachers.size() << " professores, " << school.series.size() << " séries, "
                 << school.classes.size() << " turmas, " << school.lessonCount() << " aulas semanais em "
                 << QString::number(double(timer.elapsed()) / 1000.0, 'f', 2) << " s\n"
                 << "Período e ano atuais: " << school.period << " de " << school.year << "\n";
        return Success;
    } catch (const db::DbError& error) {
        if (m_interrupted && *m_interrupted) {
            m_io.err << "zavonte-cli: importação de " << source << " interrompida por um sinal; nada foi gravado\n";
            return Interrupted;
        }
        m_io.err << "zavonte-cli: não foi possível gravar " << source << ": " << error.userText()
                 << "\nnada foi gravado\n";
        return Failure;
    }
}

} // namespace cli
