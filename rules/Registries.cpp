#include "rules/Registries.hpp"

#include <QTime>

#include "db/AvailabilityStore.hpp"
#include "db/ClassQueries.hpp"
#include "db/ClassTeacherStore.hpp"
#include "db/Columns.hpp"
#include "db/MeetingStore.hpp"
#include "db/RoomStore.hpp"
#include "db/SeriesLoadStore.hpp"
#include "rules/FieldFormats.hpp"
#include "rules/Messages.hpp"
#include "rules/Rooms.hpp"
#include "schoolfile/FieldLengths.hpp"
#include "schoolfile/SchoolChecks.hpp"
#include "schoolfile/ShiftCapacity.hpp"

namespace rules {

using namespace db;

namespace {

// The grid rows a new owner receives, in the transaction of its save.
void createGrid(Transaction& transaction, AvailabilityTable table, int owner) {
    AvailabilityStore::createRows(transaction, table, owner);
}

class SubjectRegistry : public Registry {
public:
    SubjectRegistry()
        : Registry({table::DISCIPLINAS,
                    col::COD,
                    {col::COD, col::DISCIPLINA, col::SIGLA, col::TIPO_SALA},
                    QStringLiteral("DISCIPLINA ASC"),
                    Generator::Disciplinas},
                   {{col::DISCIPLINA, QStringLiteral("Entre com o nome da disciplina."), length::kSubjectName},
                    {col::SIGLA, QStringLiteral("Entre com a sigla.")}},
                   UniqueName{col::DISCIPLINA}) {}

protected:
    // A subject may need a kind of room (EDUCAÇÃO FÍSICA a QUADRA), one of the school's kinds or a new one that
    // joins them; while no room has it the subject is saved with a notice.
    Outcome checkSave(Transaction& transaction, Record& row, bool) const override {
        const QString kind = storedKind(row.text(col::TIPO_SALA));
        row.set(col::TIPO_SALA, kind.isEmpty() ? QVariant() : QVariant(kind));
        const QString notice = missingRoomKindNotice(transaction, kind);
        return notice.isEmpty() ? Outcome::success() : Outcome::successWithNotice(notice);
    }

    void written(Transaction& transaction, const Record& stored, bool inserted) const override {
        if (!stored.text(col::TIPO_SALA).isEmpty())
            RoomStore::addKind(transaction, stored.text(col::TIPO_SALA));
        if (inserted)
            createGrid(transaction, AvailabilityTable::Subject, stored.integer(col::COD));
    }
};

const QString kShiftMissing = QStringLiteral("É necessário selecionar pelo menos um turno.");

class TeacherRegistry : public Registry {
public:
    TeacherRegistry()
        : Registry({table::PROFESSOR,
                    col::COD,
                    {col::COD, col::PROFESSOR, col::MAT_AULA, col::VESP_AULA, col::NOT_AULA, col::MATUTINO,
                     col::VESPERTINO, col::NOTURNO, col::DESATIVADO},
                    QStringLiteral("PROFESSOR ASC"),
                    Generator::Professor},
                   {{col::PROFESSOR, QStringLiteral("Entre com o nome do professor."), length::kTeacherName}},
                   UniqueName{col::PROFESSOR}) {}

    Outcome mayRemove(Database& database, const Record& row) const override {
        try {
            return unallocated(database.connection(), row);
        } catch (const DbError&) {
            return Outcome::failure(Messages::deleteFailed());
        }
    }

protected:
    Outcome checkSave(Transaction& transaction, Record& row, bool) const override {
        // A ticked shift needs lessons and lessons need their shift ticked; at least one shift is ticked.
        std::array<int, kShiftCount> lessons = {};
        for (int shift = 0; shift < kShiftCount; ++shift) {
            const TeacherShiftColumns& columns = teacherShiftColumns()[size_t(shift)];
            const bool ticked = row.flag(columns.flag);
            const int given = row.integer(columns.lessons);
            if ((ticked && given < 1) || (!ticked && given > 0))
                return Outcome::refused(kShiftMissing);
            lessons[size_t(shift)] = ticked ? given : 0;
        }
        if (SchoolChecks::shiftsProblem(lessons))
            return Outcome::refused(kShiftMissing);
        const ShiftCapacity capacity = ShiftCapacity::read(transaction);
        for (int shift = 0; shift < kShiftCount; ++shift) {
            if (SchoolChecks::capacityProblem(lessons[size_t(shift)], capacity.perShift()[size_t(shift)]))
                return Outcome::refused(capacityExceededMessage(capacity.perShift()));
        }
        return Outcome::success();
    }

    void written(Transaction& transaction, const Record& stored, bool inserted) const override {
        if (!inserted)
            return;
        createGrid(transaction, AvailabilityTable::TeacherUnavailable, stored.integer(col::COD));
        createGrid(transaction, AvailabilityTable::TeacherUndesirable, stored.integer(col::COD));
    }

    Outcome checkRemove(Transaction& transaction, const Record& row) const override {
        Outcome free = unallocated(transaction, row);
        // A teacher who goes leaves the meetings it was chosen for.
        if (free)
            MeetingStore::removeTeacher(transaction, row.integer(col::COD));
        return free;
    }

private:
    static Outcome unallocated(QuerySource& reader, const Record& row) {
        if (ClassTeacherStore(reader).namesTeacher(row.text(col::PROFESSOR)))
            return Outcome::refused(teacherAllocatedMessage());
        return Outcome::success();
    }
};

class SeriesRegistry : public Registry {
public:
    SeriesRegistry()
        : Registry({table::SERIE_MODULO,
                    col::COD,
                    {col::COD, col::CURSO, col::NOME, col::COD_CURSO, col::TURNO},
                    QStringLiteral("CURSO, NOME ASC"),
                    Generator::SerieModulo},
                   {{col::NOME, QStringLiteral("Entre com o nome da Série / Período."), length::kSeriesName},
                    {col::CURSO, QStringLiteral("Selecione o curso.")}},
                   UniqueName{col::NOME, col::COD_CURSO}) {}

protected:
    void written(Transaction& transaction, const Record& stored, bool inserted) const override {
        if (inserted)
            createGrid(transaction, AvailabilityTable::Series, stored.integer(col::COD));
    }
};

const QString kTeachersOnSeries =
    QStringLiteral("Existe(m) disciplina(s) cadastradas para o professor.\r\n\r\nÉ necessário excluí-las primeiro!");

class ClassRegistry : public Registry {
public:
    ClassRegistry()
        : Registry({table::TURMA,
                    col::COD,
                    {col::COD, col::COD_CURSO, col::CURSO, col::COD_SERIE, col::NOME, col::SERIE, col::TURNO,
                     col::SIGLA_CURSO, col::SEM_PER, col::ANO, col::COD_SALA},
                    col::COD,
                    Generator::Turma},
                   {{col::NOME, QStringLiteral("Entre com o nome da turma."), length::kClassName},
                    {col::CURSO, QStringLiteral("Selecione o curso.")},
                    {col::SERIE, QStringLiteral("Selecione a Série / Período.")}}) {}

    // A class with teachers allocated keeps its course and series, and is deleted only without them.
    Outcome mayChange(Database& database, const Record& row) const override {
        return withoutTeachers(database, row, Messages::saveFailed());
    }
    Outcome mayRemove(Database& database, const Record& row) const override {
        return withoutTeachers(database, row, Messages::deleteFailed());
    }

protected:
    Outcome checkSave(Transaction& transaction, Record& row, bool inserting) const override {
        const QString course = row.value(col::CURSO).toString();
        const QString series = row.value(col::SERIE).toString();
        ClassQueries queries(transaction);
        if (!queries.seriesHasSlots(course, series))
            return Outcome::refusedFor(
                table::SERIE_MODULO,
                QStringLiteral("Cadastre primeiro os horários do curso na aba (SÉRIE / PERÍODO)."));
        if (!queries.seriesHasLoads(course, series))
            return Outcome::refusedFor(
                table::SERIE_MODULO,
                QStringLiteral("Cadastre primeiro as disciplinas do curso na aba (SÉRIE / PERÍODO)."));
        const ResultSet abbreviation =
            transaction.query(QStringLiteral("SELECT SIGLA FROM CURSOS WHERE COD = ?"), {row.value(col::COD_CURSO)});
        if (!abbreviation.isEmpty())
            row.set(col::SIGLA_CURSO, abbreviation.value(0, col::SIGLA));
        // Several classes may share a series; two of one name in the same series and shift are one class twice.
        if (queries.classExists(row.value(col::SEM_PER).toString(), row.value(col::ANO).toString(), series, course,
                                row.value(col::TURNO).toString(), row.text(col::NOME),
                                inserting ? QVariant() : row.value(col::COD)))
            return Outcome::refused(Messages::alreadyStored(), col::NOME);
        if (row.integer(col::COD_SALA) == 0)
            row.set(col::COD_SALA, QVariant());
        return ownRoomFree(transaction, row);
    }

    Outcome checkRemove(Transaction& transaction, const Record& row) const override {
        if (ClassTeacherStore(transaction).hasTeachers(row.integer(col::COD)))
            return Outcome::refused(kTeachersOnSeries);
        return Outcome::success();
    }

private:
    static Outcome withoutTeachers(Database& database, const Record& row, const QString& failed) {
        try {
            if (ClassTeacherStore(database.connection()).hasTeachers(row.integer(col::COD)))
                return Outcome::refused(kTeachersOnSeries);
        } catch (const DbError&) {
            return Outcome::failure(failed);
        }
        return Outcome::success();
    }
};

// The institution's numbered fields are either empty or complete; phones take eight or nine digits after the area
// code and are stored in one form.
class InstitutionRegistry : public Registry {
public:
    InstitutionRegistry()
        : Registry({table::ESCOLA,
                    col::COD,
                    {col::COD, col::NOME, col::CNPJ, col::INSCRICAO_EST, col::CATEGORIA, col::ENDERECO, col::NUMERO,
                     col::COMPLEMENTO, col::BAIRRO, col::CEP, col::CIDADE, col::TEL_FIXO, col::TEL_CELULAR,
                     col::TEL_FAX, col::EMAIL, col::ESTADO},
                    QStringLiteral("NOME ASC"),
                    Generator::Escola},
                   {{col::NOME, QStringLiteral("Entre com o nome da Instituição."), length::kInstitutionName}}) {}

protected:
    Outcome checkSave(Transaction&, Record& row, bool) const override {
        const struct {
            const QString& column;
            int digits;
            const char* message;
        } numbered[] = {
            {col::CNPJ, 14, "O CNPJ está incompleto: digite os 14 números ou deixe o campo vazio."},
            {col::INSCRICAO_EST, 13,
             "A Inscrição Estadual está incompleta: digite os 13 números ou deixe o campo "
             "vazio."},
            {col::CEP, 8, "O CEP está incompleto: digite os 8 números ou deixe o campo vazio."},
        };
        for (const auto& field : numbered) {
            const std::optional<QString> stored = FieldFormats::complete(row.text(field.column), field.digits);
            if (!stored)
                return Outcome::refused(QString::fromUtf8(field.message), field.column);
            row.set(field.column, stored->isEmpty() ? QVariant() : QVariant(*stored));
        }
        const struct {
            const QString& column;
            const char* name;
        } phones[] = {{col::TEL_FIXO, "Tel. Fixo"}, {col::TEL_CELULAR, "Tel. Celular"}, {col::TEL_FAX, "Tel. Fax"}};
        for (const auto& field : phones) {
            const std::optional<QString> stored = FieldFormats::phone(row.text(field.column));
            if (!stored)
                return Outcome::refused(QString::fromUtf8(field.name) +
                                            QStringLiteral(": digite o DDD e os 8 ou 9 números do telefone, como em "
                                                           "(68) 3224-1234 ou (68) 99912-3456."),
                                        field.column);
            row.set(field.column, stored->isEmpty() ? QVariant() : QVariant(*stored));
        }
        return Outcome::success();
    }
};

// "HH:mm" as typed, or a time read back from the table.
QTime slotTime(const QVariant& value) {
    if (value.typeId() == QMetaType::QTime)
        return value.toTime();
    return QTime::fromString(value.toString().trimmed(), QStringLiteral("HH:mm"));
}

QString slotText(const QTime& start, const QTime& end) {
    return start.toString(QStringLiteral("HH:mm")) + QStringLiteral(" - ") + end.toString(QStringLiteral("HH:mm"));
}

// A slot starts before it ends and shares no minute with another slot of its shift. It may overlap a slot of another
// shift (a full-day school, an afternoon that starts while the morning still runs): it is saved with a notice naming
// both, since one teacher can then give only one of the two lessons of a day.
class TimeSlotRegistry : public Registry {
public:
    TimeSlotRegistry()
        // COD is the shift's key, set by Novo: a slot row exists when it has one.
        : Registry({table::TURNO_HORARIO,
                    col::COD_AUTO,
                    {col::COD, col::HORA_INICIAL, col::HORA_FINAL, col::COD_AUTO},
                    QStringLiteral("COD, HORA_INICIAL ASC"),
                    Generator::TurnoHorario},
                   {{col::COD, QStringLiteral("Entre com o horário inicial e final.")}}) {}

protected:
    Outcome checkSave(Transaction& transaction, Record& row, bool inserting) const override {
        const QTime start = slotTime(row.value(col::HORA_INICIAL));
        const QTime end = slotTime(row.value(col::HORA_FINAL));
        if (!start.isValid())
            return Outcome::refused(QStringLiteral("O horário inicial não é uma hora válida (00:00 a 23:59)."),
                                    col::HORA_INICIAL);
        if (!end.isValid())
            return Outcome::refused(QStringLiteral("O horário final não é uma hora válida (00:00 a 23:59)."),
                                    col::HORA_FINAL);
        const TimeSlot slot{start, end};
        if (const auto refused = SchoolChecks::slotProblem(slot))
            return Outcome::refused(Messages::sentence(*refused), col::HORA_FINAL);
        const ResultSet others = transaction.query(
            QStringLiteral("SELECT COD_AUTO, HORA_INICIAL, HORA_FINAL FROM TURNO_HORARIO WHERE COD = ? "
                           "ORDER BY HORA_INICIAL"),
            {row.value(col::COD)});
        for (int i = 0; i < others.size(); ++i) {
            if (!inserting && others.integer(i, col::COD_AUTO) == row.integer(col::COD_AUTO))
                continue;
            const QTime otherStart = slotTime(others.value(i, col::HORA_INICIAL));
            const QTime otherEnd = slotTime(others.value(i, col::HORA_FINAL));
            if (SchoolChecks::overlap(slot, {otherStart, otherEnd}))
                return Outcome::refused(
                    QStringLiteral("O horário ") + slotText(start, end) + QStringLiteral(" coincide com o horário ") +
                        slotText(otherStart, otherEnd) + QStringLiteral(", já cadastrado neste turno."),
                    col::HORA_INICIAL);
        }
        const ResultSet otherShifts = transaction.query(
            QStringLiteral("SELECT T.NOME, H.HORA_INICIAL, H.HORA_FINAL FROM TURNO_HORARIO H JOIN TURNO T ON T.COD = "
                           "H.COD WHERE H.COD <> ? ORDER BY T.NOME, H.HORA_INICIAL"),
            {row.value(col::COD)});
        for (int i = 0; i < otherShifts.size(); ++i) {
            const QTime otherStart = slotTime(otherShifts.value(i, col::HORA_INICIAL));
            const QTime otherEnd = slotTime(otherShifts.value(i, col::HORA_FINAL));
            if (SchoolChecks::overlap(slot, {otherStart, otherEnd}))
                return Outcome::successWithNotice(
                    QStringLiteral("O horário ") + slotText(start, end) + QStringLiteral(" coincide com o horário ") +
                    slotText(otherStart, otherEnd) + QStringLiteral(" do turno ") + otherShifts.text(i, col::NOME) +
                    QStringLiteral(". O horário foi salvo; um professor não terá aulas nos dois no mesmo dia."));
        }
        return Outcome::success();
    }
};

QStringList shiftColumns() {
    QStringList columns = {col::COD, col::NOME};
    for (const QString& day : dayColumns())
        columns << day;
    return columns;
}

} // namespace

const Registry& institutionRegistry() {
    static const InstitutionRegistry registry;
    return registry;
}

const Registry& shiftRegistry() {
    static const Registry registry(
        {table::TURNO, col::COD, shiftColumns(), QStringLiteral("NOME ASC"), Generator::Turno},
        {{col::NOME, QStringLiteral("Entre com o nome do turno."), length::kShiftName}}, UniqueName{col::NOME});
    return registry;
}

const Registry& timeSlotRegistry() {
    static const TimeSlotRegistry registry;
    return registry;
}

namespace {

// A course whose teachers meet (a meeting of the course's teachers) stays while the meeting names it.
class CourseRegistry : public Registry {
public:
    CourseRegistry()
        : Registry({table::CURSOS,
                    col::COD,
                    {col::COD, col::CURSO, col::SIGLA},
                    QStringLiteral("CURSO ASC"),
                    Generator::Cursos},
                   {{col::CURSO, QStringLiteral("Entre com o nome do curso."), length::kCourseName}},
                   UniqueName{col::CURSO}) {}

    Outcome mayRemove(Database& database, const Record& row) const override {
        try {
            return unmet(database.connection(), row);
        } catch (const DbError&) {
            return Outcome::failure(Messages::deleteFailed());
        }
    }

protected:
    Outcome checkRemove(Transaction& transaction, const Record& row) const override { return unmet(transaction, row); }

private:
    static Outcome unmet(QuerySource& reader, const Record& row) {
        const QStringList meetings = MeetingStore(reader).meetingsOfCourse(row.integer(col::COD));
        if (meetings.isEmpty())
            return Outcome::success();
        return Outcome::refused(QStringLiteral("O curso ") + row.text(col::CURSO).trimmed() +
                                QStringLiteral(" não pode ser apagado: os professores dele participam da reunião ") +
                                meetings.join(QStringLiteral(", ")) +
                                QStringLiteral(". Mude os participantes da reunião primeiro."));
    }
};

} // namespace

const Registry& courseRegistry() {
    static const CourseRegistry registry;
    return registry;
}

const Registry& subjectRegistry() {
    static const SubjectRegistry registry;
    return registry;
}

const Registry& teacherRegistry() {
    static const TeacherRegistry registry;
    return registry;
}

const Registry& seriesRegistry() {
    static const SeriesRegistry registry;
    return registry;
}

const Registry& classRegistry() {
    static const ClassRegistry registry;
    return registry;
}

const std::array<TeacherShiftColumns, 3>& teacherShiftColumns() {
    static const std::array<TeacherShiftColumns, 3> columns = {TeacherShiftColumns{col::MATUTINO, col::MAT_AULA},
                                                               TeacherShiftColumns{col::VESPERTINO, col::VESP_AULA},
                                                               TeacherShiftColumns{col::NOTURNO, col::NOT_AULA}};
    return columns;
}

Outcome shiftTimesGiven(Database& database) {
    try {
        if (!database.connection().query(QStringLiteral("SELECT FIRST 1 COD FROM TURNO_HORARIO")).isEmpty())
            return Outcome::success();
    } catch (const DbError& error) {
        return Outcome::failure(Messages::readFailed(error.message()));
    }
    return Outcome::refusedFor(table::TURNO,
                               QStringLiteral("Cadastre primeiro os horários dos turnos na aba (TURNO)."));
}

QString teacherAllocatedMessage() {
    return QStringLiteral("Professor já se encontra alocado para uma da(s) turma(s)\r\n\r\nÉ "
                          "necessário excluí-lo primeiro.");
}

QString capacityExceededMessage(const std::array<int, 3>& capacity) {
    return QStringLiteral("A quantidade máxima de aulas que um Professor pode ministrar na instituição conforme "
                          "cadastrado na aba TURNO é:\r\n\r\nTurno Matutino: ") +
           QString::number(capacity[0]) + QStringLiteral("\r\n\r\nTurno Vespertino: ") + QString::number(capacity[1]) +
           QStringLiteral("\r\n\r\nTurno Noturno: ") + QString::number(capacity[2]);
}

} // namespace rules
