// "Sala da aula" on the class view, driven as a user does: a lesson goes to a free room of its kind (stored, shown
// in its cell, undone with the others' edits); a room that is full or closed at the lesson's time is refused with
// the reason, and a room of another kind is not offered.
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "app/MainWindow.hpp"
#include "db/GenerationService.hpp"
#include "db/SchoolImporter.hpp"
#include "newschool/SchoolBuilder.hpp"
#include "views/TimetableViewPage.hpp"
#include "views/ViewBlockWidget.hpp"

#include "support/MainWindowFixture.hpp"
#include "support/TestDatabase.hpp"

using testsupport::TestDatabase;

namespace {

const QStringList kSlots = {QStringLiteral("07:00 - 07:50"), QStringLiteral("07:50 - 08:40")};

// Two classes of one morning series, each with teachers of its own: CIÊNCIAS (two lessons, tied to Monday's two
// slots, needing a LABORATÓRIO) and PORTUGUÊS (eight). Both classes' CIÊNCIAS are thus at the same time, each in one
// of the labs; LAB 3 is closed on Monday at 07:00, LAB 4 is free, and the AUDITÓRIO is of another kind.
db::School labSchool() {
    newschool::SchoolBuilder b(1, 2026);
    b.weekdayShift(0, kSlots);
    const int course = b.course(QStringLiteral("ENSINO MEDIO"), QStringLiteral("EM"));
    const int science = b.subject(QStringLiteral("CIÊNCIAS"), QStringLiteral("CIE"));
    const int language = b.subject(QStringLiteral("PORTUGUÊS"), QStringLiteral("POR"));
    for (const QString& slot : kSlots)
        b.tie(science, 0, 1, slot);
    const int series = b.series(QStringLiteral("1 SERIE"), course, 0);
    QList<QList<int>> teachers;
    for (const QString& name : {QStringLiteral("A"), QStringLiteral("B")})
        teachers.append({b.teacher(QStringLiteral("PROF CIE ") + name, {2, 0, 0}, {science}),
                         b.teacher(QStringLiteral("PROF POR ") + name, {8, 0, 0}, {language})});
    b.load(series, science, 2, teachers[0][0]);
    b.load(series, language, 8, teachers[0][1]);
    b.schoolClass(QStringLiteral("1A"), series, teachers[0]);
    b.schoolClass(QStringLiteral("1B"), series, teachers[1]);
    db::School school = b.school();
    school.subjects[science].roomKind = QStringLiteral("LABORATÓRIO");
    for (const QString& lab :
         {QStringLiteral("LAB 1"), QStringLiteral("LAB 2"), QStringLiteral("LAB 3"), QStringLiteral("LAB 4")})
        school.rooms.append({lab, QStringLiteral("LABORATÓRIO"), 1, {}});
    school.rooms[2].unavailable.append({0, 0, 1});
    school.rooms.append({QStringLiteral("AUDITÓRIO"), QStringLiteral("AUDITÓRIO"), 1, {}});
    return school;
}

// The room of the class's lesson at the slot row and day, as stored.
QString storedRoom(db::Database& database, const QString& schoolClass, int row, int day) {
    return database.connection()
        .query(QStringLiteral("SELECT S.NOME FROM AULA_SALA A JOIN SALA S ON S.COD = A.COD_SALA JOIN TURMA T ON "
                              "T.COD = A.COD_TURMA WHERE T.NOME = ? AND A.DIA = ? AND A.HORARIO = ?"),
               {schoolClass, day, kSlots[row]})
        .text(0, QStringLiteral("NOME"));
}

} // namespace

class RoomEditViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::MainWindowFixture> m_fixture;
    reports::TimetableViewPage* m_page = nullptr;

    QTableWidget* grid(int block) const { return m_page->blocks().at(block)->grid(); }
    QComboBox* roomBox() const { return m_page->sidePanel()->findChild<QComboBox*>(QStringLiteral("roomBox")); }
    QString cell(int block, int row, int day) const { return grid(block)->item(row, day + 1)->text(); }
    // The lab the cell names ("... - LAB 2").
    static QString labOf(const QString& text) { return text.mid(text.lastIndexOf(QStringLiteral("LAB "))); }
    void choose(const QString& room) {
        const int index = roomBox()->findText(room);
        QVERIFY2(index >= 0, qPrintable(room));
        roomBox()->setCurrentIndex(index);
        emit roomBox()->activated(index);
    }

private slots:
    void init() {
        m_fixture = std::make_unique<testsupport::MainWindowFixture>([](TestDatabase& fixture) {
            db::SchoolImporter(fixture.database()).store(labSchool());
            db::GenerationService service(fixture.database());
            service.store(service.compute(1, 2026, generation::GenerationOptions{}), 1, 2026,
                          generation::Mode::Geminada);
        });
        app::MainWindow& window = m_fixture->window;
        window.show();
        window.action(QStringLiteral("GradeCompleta1"))->trigger();
        m_page = window.topTabs()->findChild<reports::TimetableViewPage*>(QStringLiteral("individualViewPage"));
        QVERIFY(m_page && m_page->sidePanel() && roomBox());
        QCOMPARE(m_page->blocks().size(), 2);
    }
    void cleanup() { m_fixture.reset(); }

    void roomOfALesson_changedRefusedAndUndone() {
        db::Database& database = m_fixture->database.database();
        // Monday (day 1), first slot: each class's CIÊNCIAS, in a lab of its own.
        const QString own = labOf(cell(0, 0, 1));
        const QString other = labOf(cell(1, 0, 1));
        QVERIFY2(cell(0, 0, 1).startsWith(QStringLiteral("CIÊNCIAS")) && own != other, qPrintable(cell(0, 0, 1)));
        QCOMPARE(storedRoom(database, QStringLiteral("1A"), 0, 1), own);
        QVERIFY(!roomBox()->isEnabled()); // nothing held

        QTest::mouseClick(grid(0)->viewport(), Qt::LeftButton, {},
                          grid(0)->visualItemRect(grid(0)->item(0, 2)).center());
        QVERIFY(roomBox()->isEnabled());
        QCOMPARE(roomBox()->currentText(), own);
        QStringList offered;
        for (int i = 0; i < roomBox()->count(); ++i)
            offered << roomBox()->itemText(i);
        QCOMPARE(offered, (QStringList{"LAB 1", "LAB 2", "LAB 3", "LAB 4"})); // no AUDITÓRIO

        // Refused: the other class's lab at that time, and LAB 3, closed then. Nothing changes.
        m_fixture->dialogs.clear();
        choose(other);
        choose(QStringLiteral("LAB 3"));
        const QStringList refusals = m_fixture->dialogs.texts();
        QCOMPARE(refusals.size(), 2);
        QCOMPARE(refusals[0],
                 QStringLiteral("Não pode ficar nesta sala: a sala ") + other +
                     QStringLiteral(" já está ocupada neste horário (segunda 07:00 - 07:50) por 1B (CIE)"));
        QCOMPARE(refusals[1], QStringLiteral("Não pode ficar nesta sala: a sala LAB 3 está indisponível neste horário "
                                             "(segunda 07:00 - 07:50)"));
        QCOMPARE(roomBox()->currentText(), own);
        QCOMPARE(storedRoom(database, QStringLiteral("1A"), 0, 1), own);

        // A free lab: stored for both lessons of the double, shown in the cells.
        QString free;
        for (const QString& lab : {QStringLiteral("LAB 1"), QStringLiteral("LAB 2"), QStringLiteral("LAB 4")})
            if (free.isEmpty() && lab != own && lab != other)
                free = lab;
        m_fixture->dialogs.clear();
        choose(free);
        QCOMPARE(m_fixture->dialogs.texts(), QStringList{"Alteração gravada."});
        for (int row = 0; row < 2; ++row) {
            QCOMPARE(storedRoom(database, QStringLiteral("1A"), row, 1), free);
            QCOMPARE(labOf(cell(0, row, 1)), free);
        }
        QCOMPARE(storedRoom(database, QStringLiteral("1B"), 0, 1), other);

        // Undo puts the lab back, in the database and in the cells.
        m_page->sidePanel()->findChild<QPushButton*>(QStringLiteral("undoButton"))->click();
        for (int row = 0; row < 2; ++row) {
            QCOMPARE(storedRoom(database, QStringLiteral("1A"), row, 1), own);
            QCOMPARE(labOf(cell(0, row, 1)), own);
        }
    }
};

QTEST_MAIN(RoomEditViewTest)
#include "RoomEditViewTest.moc"
