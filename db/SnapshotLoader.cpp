#include "db/SnapshotLoader.hpp"

#include <QHash>
#include <QTime>

#include "db/CostWeightsStore.hpp"
#include "db/EditTables.hpp"
#include "db/MeetingStore.hpp"
#include "db/RulesStore.hpp"

namespace db {
namespace {

using generation::kDayColumns;
using generation::kDayCount;
using generation::kDaySuffixes;

std::string str(const QVariant& value) {
    return value.toString().toStdString();
}

std::string timeText(const QVariant& value) {
    return value.toTime().toString(QStringLiteral("HH:mm")).toStdString();
}

QString dayColumn(int day) {
    return QString::fromLatin1(kDayColumns[day].data(), kDayColumns[day].size());
}
QString checkColumn(int day) {
    return QStringLiteral("CHECK_") + QString::fromLatin1(kDaySuffixes[day].data(), kDaySuffixes[day].size());
}

// The rows of one availability table, grouped by owner, in the order stored.
QHash<int, std::vector<generation::AvailabilityRow>> availability(Transaction& transaction, const QString& table) {
    // The table name comes from the fixed list of callers below, never from outside.
    const ResultSet rows = transaction.query(QStringLiteral("SELECT * FROM ") + table);
    QHash<int, std::vector<generation::AvailabilityRow>> byOwner;
    for (int r = 0; r < rows.size(); ++r) {
        generation::AvailabilityRow row;
        row.cod = rows.integer(r, QStringLiteral("COD"));
        row.codTurnoHorario = rows.integer(r, QStringLiteral("COD_TURNO_HORARIO"));
        row.turno = str(rows.value(r, QStringLiteral("TURNO")));
        for (int day = 0; day < kDayCount; ++day) {
            row.horario[day] = str(rows.value(r, dayColumn(day)));
            row.check[day] = str(rows.value(r, checkColumn(day)));
        }
        byOwner[row.cod].push_back(std::move(row));
    }
    return byOwner;
}

std::optional<int> optionalInteger(const ResultSet& rows, int r, const QString& column) {
    const QVariant value = rows.value(r, column);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toInt();
}

bool flag(const ResultSet& rows, int r, const QString& column) {
    return rows.text(r, column) == QLatin1String("S");
}

} // namespace

generation::Snapshot SnapshotLoader::load(int period, int year) {
    generation::Snapshot snapshot;
    snapshot.semPer = period;
    snapshot.ano = year;
    upgradeEditTables(m_connection);
    auto transaction = m_connection.beginRead();

    const ResultSet shifts = transaction->query(QStringLiteral("SELECT * FROM TURNO ORDER BY NOME ASC"));
    const ResultSet timeSlots =
        transaction->query(QStringLiteral("SELECT * FROM TURNO_HORARIO ORDER BY COD, HORA_INICIAL ASC"));
    for (int r = 0; r < shifts.size(); ++r) {
        generation::ShiftInfo shift;
        shift.cod = shifts.integer(r, QStringLiteral("COD"));
        shift.nome = str(shifts.value(r, QStringLiteral("NOME")));
        for (int day = 0; day < kDayCount; ++day)
            shift.dias[day] = flag(shifts, r, dayColumn(day));
        for (int s = 0; s < timeSlots.size(); ++s) {
            if (timeSlots.integer(s, QStringLiteral("COD")) == shift.cod)
                shift.horarios.push_back({timeText(timeSlots.value(s, QStringLiteral("HORA_INICIAL"))),
                                          timeText(timeSlots.value(s, QStringLiteral("HORA_FINAL")))});
        }
        snapshot.turnos.push_back(std::move(shift));
    }

    const ResultSet courses = transaction->query(QStringLiteral("SELECT * FROM CURSOS ORDER BY CURSO ASC"));
    for (int r = 0; r < courses.size(); ++r)
        snapshot.cursos.push_back({courses.integer(r, QStringLiteral("COD")),
                                   str(courses.value(r, QStringLiteral("CURSO"))),
                                   str(courses.value(r, QStringLiteral("SIGLA")))});

    auto subjectSlots = availability(*transaction, QStringLiteral("DISCIPLINAS_HORARIO"));
    const ResultSet subjects = transaction->query(QStringLiteral("SELECT * FROM DISCIPLINAS ORDER BY DISCIPLINA ASC"));
    for (int r = 0; r < subjects.size(); ++r) {
        generation::SubjectInfo subject;
        subject.cod = subjects.integer(r, QStringLiteral("COD"));
        subject.sigla = str(subjects.value(r, QStringLiteral("SIGLA")));
        subject.disciplina = str(subjects.value(r, QStringLiteral("DISCIPLINA")));
        subject.horarios = subjectSlots.take(subject.cod);
        subject.tipoSala = str(subjects.value(r, QStringLiteral("TIPO_SALA")));
        snapshot.disciplinas.push_back(std::move(subject));
    }

    auto unavailable = availability(*transaction, QStringLiteral("PROFESSOR_HOR_INV"));
    auto undesirable = availability(*transaction, QStringLiteral("PROFESSOR_HOR_IND"));
    const ResultSet teachers = transaction->query(QStringLiteral("SELECT * FROM PROFESSOR ORDER BY PROFESSOR ASC"));
    for (int r = 0; r < teachers.size(); ++r) {
        generation::TeacherInfo teacher;
        teacher.cod = teachers.integer(r, QStringLiteral("COD"));
        teacher.professor = str(teachers.value(r, QStringLiteral("PROFESSOR")));
        teacher.matAula = teachers.integer(r, QStringLiteral("MAT_AULA"));
        teacher.vespAula = teachers.integer(r, QStringLiteral("VESP_AULA"));
        teacher.notAula = teachers.integer(r, QStringLiteral("NOT_AULA"));
        teacher.matutino = flag(teachers, r, QStringLiteral("MATUTINO"));
        teacher.vespertino = flag(teachers, r, QStringLiteral("VESPERTINO"));
        teacher.noturno = flag(teachers, r, QStringLiteral("NOTURNO"));
        teacher.desativado = flag(teachers, r, QStringLiteral("DESATIVADO"));
        teacher.horariosInviaveis = unavailable.take(teacher.cod);
        teacher.diasMin = optionalInteger(teachers, r, QStringLiteral("DIAS_MIN"));
        teacher.diasMax = optionalInteger(teachers, r, QStringLiteral("DIAS_MAX"));
        teacher.horariosIndesejaveis = undesirable.take(teacher.cod);
        snapshot.professores.push_back(std::move(teacher));
    }

    auto seriesSlots = availability(*transaction, QStringLiteral("SERIE_MODULO_HORARIOS"));
    const ResultSet loads =
        transaction->query(QStringLiteral("SELECT * FROM SERIE_MODULO_DISCIPLINA ORDER BY DISCIPLINA ASC"));
    const ResultSet series = transaction->query(QStringLiteral("SELECT * FROM SERIE_MODULO ORDER BY CURSO, NOME ASC"));
    QHash<int, std::vector<int>> loadKeys; // per series, the COD_CARGA of each load in order
    for (int r = 0; r < series.size(); ++r) {
        generation::SeriesInfo info;
        info.cod = series.integer(r, QStringLiteral("COD"));
        info.nome = str(series.value(r, QStringLiteral("NOME")));
        info.curso = str(series.value(r, QStringLiteral("CURSO")));
        info.codCurso = series.integer(r, QStringLiteral("COD_CURSO"));
        info.turno = str(series.value(r, QStringLiteral("TURNO")));
        info.horarios = seriesSlots.take(info.cod);
        for (int l = 0; l < loads.size(); ++l) {
            if (loads.integer(l, QStringLiteral("COD")) != info.cod)
                continue;
            generation::SeriesLoad load;
            load.disciplina = str(loads.value(l, QStringLiteral("DISCIPLINA")));
            load.codDisciplina = loads.integer(l, QStringLiteral("COD_DISCIPLINA"));
            load.qtdAula = loads.integer(l, QStringLiteral("QTD_AULA"));
            // The teachers are the classes' own (below).
            load.semPer = loads.integer(l, QStringLiteral("SEM_PER"));
            load.ano = loads.integer(l, QStringLiteral("ANO"));
            load.siglaDisc = str(loads.value(l, QStringLiteral("SIGLA_DISC")));
            load.aulasDuplas = loads.integer(l, QStringLiteral("AULAS_DUPLAS"));
            load.tipoSala = str(loads.value(l, QStringLiteral("TIPO_SALA")));
            load.codSala = loads.value(l, QStringLiteral("COD_SALA")).toInt();
            info.disciplinas.push_back(std::move(load));
            loadKeys[info.cod].push_back(loads.integer(l, QStringLiteral("COD_CARGA")));
        }
        snapshot.series.push_back(std::move(info));
    }
    QHash<QPair<int, int>, std::pair<std::string, int>> teacherOf; // (class, load) to the teacher's name and key
    const ResultSet classTeachers = transaction->query(QStringLiteral("SELECT * FROM TURMA_PROFESSOR"));
    for (int r = 0; r < classTeachers.size(); ++r)
        teacherOf.insert({classTeachers.integer(r, QStringLiteral("COD_TURMA")),
                          classTeachers.integer(r, QStringLiteral("COD_CARGA"))},
                         {str(classTeachers.value(r, QStringLiteral("NOME_PROFESSOR"))),
                          classTeachers.integer(r, QStringLiteral("COD_PROFESSOR"))});

    const ResultSet classes = transaction->query(
        QStringLiteral("SELECT * FROM TURMA WHERE SEM_PER = ? AND ANO = ? ORDER BY CURSO, SERIE, COD"), {period, year});
    for (int r = 0; r < classes.size(); ++r) {
        generation::ClassInfo info;
        info.cod = classes.integer(r, QStringLiteral("COD"));
        info.codCurso = classes.integer(r, QStringLiteral("COD_CURSO"));
        info.curso = str(classes.value(r, QStringLiteral("CURSO")));
        info.codSerie = classes.integer(r, QStringLiteral("COD_SERIE"));
        info.serie = str(classes.value(r, QStringLiteral("SERIE")));
        info.nome = str(classes.value(r, QStringLiteral("NOME")));
        info.turno = str(classes.value(r, QStringLiteral("TURNO")));
        info.siglaCurso = str(classes.value(r, QStringLiteral("SIGLA_CURSO")));
        info.semPer = classes.integer(r, QStringLiteral("SEM_PER"));
        info.ano = classes.integer(r, QStringLiteral("ANO"));
        // The series' loads, each with this class's teacher.
        std::vector<generation::SeriesLoad> own;
        for (const generation::SeriesInfo& serie : snapshot.series) {
            if (serie.cod != info.codSerie)
                continue;
            own = serie.disciplinas;
            const std::vector<int>& keys = loadKeys[serie.cod];
            for (std::size_t l = 0; l < own.size(); ++l) {
                const auto teacher = teacherOf.constFind({info.cod, keys[l]});
                if (teacher == teacherOf.cend())
                    continue;
                own[l].nomeProfessor = teacher->first;
                own[l].codProfessor = teacher->second;
                own[l].codTurma = info.cod;
            }
        }
        info.disciplinas = std::move(own);
        info.codSala = classes.value(r, QStringLiteral("COD_SALA")).toInt();
        snapshot.turmas.push_back(std::move(info));
    }

    if (!transaction->query(QStringLiteral("SELECT 1 AS FOUND FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'SALA'"))
             .isEmpty()) {
        auto roomSlots = availability(*transaction, QStringLiteral("SALA_HORARIO"));
        const ResultSet rooms = transaction->query(QStringLiteral("SELECT * FROM SALA ORDER BY NOME ASC"));
        for (int r = 0; r < rooms.size(); ++r) {
            generation::RoomInfo room;
            room.cod = rooms.integer(r, QStringLiteral("COD"));
            room.nome = str(rooms.value(r, QStringLiteral("NOME")));
            room.tipo = str(rooms.value(r, QStringLiteral("TIPO")));
            room.capacidade = std::max(1, rooms.integer(r, QStringLiteral("CAPACIDADE")));
            room.indisponiveis = roomSlots.take(room.cod);
            snapshot.salas.push_back(std::move(room));
        }
    }

    snapshot.fixadas = storedLocks(*transaction, period, year);
    if (!transaction->query(QStringLiteral("SELECT 1 AS FOUND FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'REUNIAO'"))
             .isEmpty()) {
        auto meetingSlots = availability(*transaction, QStringLiteral("REUNIAO_HORARIO"));
        QHash<int, std::vector<int>> chosen;
        const ResultSet teachersOf = transaction->query(
            QStringLiteral("SELECT COD, COD_PROFESSOR FROM REUNIAO_PROFESSOR ORDER BY COD_PROFESSOR"));
        for (int r = 0; r < teachersOf.size(); ++r)
            chosen[teachersOf.integer(r, QStringLiteral("COD"))].push_back(
                teachersOf.integer(r, QStringLiteral("COD_PROFESSOR")));
        const ResultSet meetings = transaction->query(QStringLiteral("SELECT * FROM REUNIAO ORDER BY NOME, COD"));
        for (int r = 0; r < meetings.size(); ++r) {
            generation::Meeting meeting;
            meeting.cod = meetings.integer(r, QStringLiteral("COD"));
            meeting.nome = str(meetings.value(r, QStringLiteral("NOME")));
            meeting.participantes = MeetingStore::participantsNamed(meetings.text(r, QStringLiteral("PARTICIPANTES")))
                                        .value_or(generation::MeetingParticipants::Todos);
            meeting.codCurso = meetings.value(r, QStringLiteral("COD_CURSO")).toInt();
            meeting.escolhidos = chosen.take(meeting.cod);
            meeting.horarios = meetingSlots.take(meeting.cod);
            meeting.necessarios = std::max(0, meetings.value(r, QStringLiteral("HORARIOS_NECESSARIOS")).toInt());
            snapshot.reunioes.push_back(std::move(meeting));
        }
    }
    snapshot.pesos = CostWeightsStore::read(*transaction);
    snapshot.regras = RulesStore::read(*transaction);
    transaction->commit();
    return snapshot;
}

} // namespace db
