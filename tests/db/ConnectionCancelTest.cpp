#include <atomic>
#include <chrono>
#include <thread>

#include <QTest>

#include "db/Connection.hpp"

#include "support/TestDatabase.hpp"

namespace {

// Cancels whatever the connection runs, from a thread of its own, until it goes: the way a signal reaches a
// running command, only thousands of times. Without a pause between two cancels no statement would ever end.
class Canceller {
public:
    Canceller(db::Connection& connection, std::chrono::microseconds pause)
        : m_thread([this, &connection, pause] {
            while (!m_stop.load()) {
                connection.cancelRunningStatement();
                m_calls.fetch_add(1);
                if (pause.count() > 0)
                    std::this_thread::sleep_for(pause);
            }
        }) {}
    ~Canceller() { stop(); }
    Canceller(const Canceller&) = delete;
    Canceller& operator=(const Canceller&) = delete;

    // Returns how many cancels were sent.
    int stop() {
        m_stop.store(true);
        if (m_thread.joinable())
            m_thread.join();
        return m_calls.load();
    }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_calls{0};
    std::thread m_thread;
};

// Runs work again while a cancel is what stopped it; any other failure goes on.
template <typename F> auto despiteCancels(F&& work, int* cancelled = nullptr) {
    for (;;) {
        try {
            return work();
        } catch (const db::DbError& error) {
            if (!error.isCancelled())
                throw;
            if (cancelled)
                ++*cancelled;
        }
    }
}

constexpr std::chrono::microseconds kPause(100);

const QString kEndless = QStringLiteral("EXECUTE BLOCK RETURNS (N INTEGER) AS BEGIN N = 0; WHILE (N < 2000000000) DO "
                                        "N = N + 1; SUSPEND; END");

} // namespace

class ConnectionCancelTest : public QObject {
    Q_OBJECT

private slots:
    // A statement that would run for minutes ends with a cancel from another thread; its transaction rolls back
    // and the connection goes on.
    void cancel_stopsTheRunningStatement_andTheConnectionGoesOn() {
        testsupport::TestDatabase fixture;
        auto connection = fixture.connect();
        auto transaction = connection->begin();
        transaction->execute(QStringLiteral("INSERT INTO CURSOS (COD, CURSO) VALUES (0, 'CANCELADO')"));
        bool cancelled = false;
        QString said;
        {
            Canceller canceller(*connection, std::chrono::milliseconds(20));
            try {
                transaction->query(kEndless);
            } catch (const db::DbError& error) {
                cancelled = error.isCancelled();
                said = error.userText();
            }
        }
        QVERIFY2(cancelled, qPrintable(said));
        QCOMPARE(said, QStringLiteral("A operação no banco de dados foi interrompida."));
        transaction->rollback();
        QCOMPARE(connection->query(QStringLiteral("SELECT COUNT(*) AS N FROM CURSOS")).integer(0, "N"), 0);
        QCOMPARE(connection->query(QStringLiteral("SELECT COUNT(*) AS N FROM TURNO")).integer(0, "N"), 3);
    }

    // The attachment goes (the database dropped, the connection closed) while another thread keeps cancelling.
    // The work in between only reads: against a server, Firebird 3's client was seen to wait forever for the
    // answer to an INSERT under such a rain of cancels (a single cancel does not do it).
    void cancels_whileTheDatabaseIsDroppedOrTheConnectionCloses() {
        for (int round = 0; round < 12; ++round) {
            testsupport::TestDatabase fixture;
            auto connection = fixture.connect();
            Canceller canceller(*connection, kPause);
            for (int i = 0; i < 20; ++i) {
                const auto rows = despiteCancels(
                    [&] { return connection->query(QStringLiteral("SELECT COUNT(*) AS N FROM TURNO")); });
                QCOMPARE(rows.integer(0, QStringLiteral("N")), 3);
            }
            std::unique_ptr<db::Transaction> open;
            if (round % 2 == 0) {
                despiteCancels([&] {
                    connection->dropDatabase();
                    return 0;
                });
                QVERIFY(!QFile::exists(fixture.path()));
            } else {
                // Closed with a transaction still open: it is rolled back and the attachment detached.
                despiteCancels([&] {
                    open = connection->beginRead();
                    return open->query(QStringLiteral("SELECT COUNT(*) AS N FROM TURNO"));
                });
            }
            connection->close(); // while the canceller still runs
            QVERIFY_THROWS_EXCEPTION(db::DbError, connection->begin());
            if (open) {
                QVERIFY(!open->isActive());
                const auto attached = fixture.connect()->query(
                    QStringLiteral("SELECT COUNT(*) AS N FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0"));
                QCOMPARE(attached.integer(0, QStringLiteral("N")), 1); // the one asking
            }
            QVERIFY(canceller.stop() > 0);
        }
    }

    // After a lost server the connection attaches again by itself; here its attachment is killed thirty times
    // while another thread keeps cancelling. Every loss is followed by one new attachment, nothing is left
    // attached behind, and the connection works once the cancels stop.
    void cancels_whileTheConnectionAttachesAgain() {
        if (testsupport::TestDatabase::server().isEmpty())
            QSKIP("only a server connection attaches again after a loss");
        testsupport::TestDatabase fixture;
        auto connection = fixture.connect();
        auto observer = fixture.connect();
        QList<bool> reconnections;
        connection->setReconnectHandler([&](bool ok) { reconnections << ok; });
        const auto ownId = [&] {
            return connection->query(QStringLiteral("SELECT CURRENT_CONNECTION AS ID FROM RDB$DATABASE"))
                .value(0, QStringLiteral("ID"));
        };
        constexpr int kRounds = 30;
        int cancelled = 0;
        {
            Canceller canceller(*connection, kPause);
            for (int round = 0; round < kRounds; ++round) {
                const QVariant id = despiteCancels(ownId, &cancelled);
                observer->execute(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {id});
                const QVariant next = despiteCancels(ownId, &cancelled);
                QVERIFY(next != id);
            }
            QVERIFY(canceller.stop() > 0);
        }
        QCOMPARE(reconnections, QList<bool>(kRounds, true));
        const auto attached =
            observer->query(QStringLiteral("SELECT COUNT(*) AS N FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0"));
        QCOMPARE(attached.integer(0, QStringLiteral("N")), 2); // the connection and the observer
        // A cancel sent while the connection was between two statements may still be pending for the next one.
        const auto shifts =
            despiteCancels([&] { return connection->query(QStringLiteral("SELECT COUNT(*) AS N FROM TURNO")); });
        QCOMPARE(shifts.integer(0, "N"), 3);
        qInfo("%d statements cancelled on the way", cancelled);
    }
};

QTEST_GUILESS_MAIN(ConnectionCancelTest)
#include "ConnectionCancelTest.moc"
