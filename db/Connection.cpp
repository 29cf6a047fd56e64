#include "db/Connection.hpp"

#include <algorithm>
#include <cstring>
#include <firebird/Interface.h>
#include <ibase.h>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

using namespace Firebird;

namespace db {
namespace {

constexpr unsigned kDialect = 3;
constexpr unsigned kUtf8CharSet = 4;
// "There is no privilege for this operation": a DDL statement without the right for it.
constexpr long kNoDdlPrivilege = 335545094L;

IMaster* master() {
    return fb_get_master_interface();
}

// A status wrapper that throws Firebird errors as FbException (guarded() turns them into DbError).
class Status {
public:
    Status()
        : m_status(master()->getStatus())
        , m_wrapper(m_status.get()) {}
    ThrowStatusWrapper* operator&() { return &m_wrapper; }

private:
    fb::Handle<IStatus> m_status;
    ThrowStatusWrapper m_wrapper;
};

// Ends an interface with the call that gives it back on success; releases it when that call fails.
template <typename T, typename End> void endOrRelease(T* object, End end) noexcept {
    IStatus* status = master()->getStatus();
    CheckStatusWrapper wrapper(status);
    end(object, &wrapper);
    if (wrapper.getState() & IStatus::STATE_ERRORS)
        object->release();
    status->dispose();
}

bool isLostCode(long code) {
    return code == isc_network_error || code == isc_net_read_err || code == isc_net_write_err ||
           code == isc_lost_db_connection || code == isc_conn_lost || code == isc_att_shutdown || code == isc_shutdown;
}

DbError errorOf(const FbException& e) {
    char buffer[2048];
    master()->getUtilInterface()->formatStatus(buffer, sizeof buffer, e.getStatus());
    const intptr_t* errors = e.getStatus()->getErrors();
    long code = (errors && errors[0] == isc_arg_gds) ? long(errors[1]) : 0;
    // A missing right or a cancel often comes under a general first code ("unsuccessful metadata update"); it is
    // what the error means, so it becomes the code.
    for (const intptr_t* arg = errors; arg && *arg != isc_arg_end; arg += 2) {
        if (arg[0] == isc_arg_gds && (arg[1] == isc_no_priv || arg[1] == kNoDdlPrivilege))
            code = isc_no_priv;
        if (arg[0] == isc_arg_gds && arg[1] == isc_cancelled)
            code = isc_cancelled;
        if (arg[0] == isc_arg_cstring)
            ++arg;
    }
    return DbError(QString::fromUtf8(buffer), code);
}

// Errors of an open attachment. A vanished server is said in the user's words, not the engine's.
[[noreturn]] void rethrow(const FbException& e) {
    const DbError error = errorOf(e);
    if (isLostCode(error.code()))
        throw DbError(QStringLiteral("A conexão com o servidor do banco de dados foi perdida."), error.code());
    throw error;
}

template <typename F> auto guarded(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const FbException& e) {
        rethrow(e);
    }
}

QByteArray textOf(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss")).toLatin1();
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
    case QMetaType::Bool:
        return v.toBool() ? "1" : "0";
    default:
        return v.toString().toUtf8();
    }
}

// Input values travel as UTF-8 text; the server converts them to the parameter's own type. That keeps the
// binding code small and handles every column type the schema uses.
class InputMessage {
public:
    InputMessage(IStatement* statement, const QVariantList& params) {
        Status status;
        fb::Handle<IMessageMetadata> described(statement->getInputMetadata(&status));
        const unsigned count = described->getCount(&status);
        if (count != unsigned(params.size()))
            throw DbError(
                QStringLiteral("A instrução espera %1 parâmetros e recebeu %2").arg(count).arg(params.size()));
        if (count == 0) {
            m_metadata = std::move(described);
            return;
        }
        std::vector<QByteArray> texts;
        texts.reserve(count);
        const fb::Handle<IMetadataBuilder> builder(described->getBuilder(&status));
        described.reset();
        for (unsigned i = 0; i < count; ++i) {
            texts.push_back(params[int(i)].isNull() ? QByteArray() : textOf(params[int(i)]));
            builder->setType(&status, i, SQL_VARYING + 1);
            builder->setSubType(&status, i, 0);
            builder->setScale(&status, i, 0);
            builder->setCharSet(&status, i, kUtf8CharSet);
            builder->setLength(&status, i, unsigned(std::max<qsizetype>(1, texts.back().size())));
        }
        m_metadata.reset(builder->getMetadata(&status));
        m_buffer.assign(m_metadata->getMessageLength(&status), 0);
        for (unsigned i = 0; i < count; ++i) {
            auto* null = reinterpret_cast<short*>(&m_buffer[m_metadata->getNullOffset(&status, i)]);
            unsigned char* data = &m_buffer[m_metadata->getOffset(&status, i)];
            *null = params[int(i)].isNull() ? -1 : 0;
            const ISC_USHORT length = ISC_USHORT(texts[i].size());
            std::memcpy(data, &length, sizeof length);
            std::memcpy(data + sizeof length, texts[i].constData(), length);
        }
    }
    IMessageMetadata* metadata() const { return m_metadata.get(); }
    unsigned char* buffer() { return m_buffer.empty() ? nullptr : m_buffer.data(); }

private:
    fb::Handle<IMessageMetadata> m_metadata;
    std::vector<unsigned char> m_buffer;
};

class OutputMessage {
public:
    explicit OutputMessage(IStatement* statement) {
        Status status;
        m_metadata.reset(statement->getOutputMetadata(&status));
        const unsigned count = m_metadata->getCount(&status);
        for (unsigned i = 0; i < count; ++i) {
            const char* alias = m_metadata->getAlias(&status, i);
            m_columns << QString::fromUtf8(alias && *alias ? alias : m_metadata->getField(&status, i));
            m_types.push_back(m_metadata->getType(&status, i) & ~1u);
            m_scales.push_back(m_metadata->getScale(&status, i));
            m_offsets.push_back(m_metadata->getOffset(&status, i));
            m_nullOffsets.push_back(m_metadata->getNullOffset(&status, i));
        }
        m_buffer.assign(m_metadata->getMessageLength(&status), 0);
    }
    IMessageMetadata* metadata() const { return m_metadata.get(); }
    unsigned char* buffer() { return m_buffer.data(); }
    const QStringList& columns() const { return m_columns; }
    bool isEmpty() const { return m_columns.isEmpty(); }

    QVariantList row() const {
        QVariantList values;
        values.reserve(m_columns.size());
        for (size_t i = 0; i < m_types.size(); ++i)
            values.append(value(i));
        return values;
    }

private:
    QVariant value(size_t i) const {
        if (*reinterpret_cast<const short*>(&m_buffer[m_nullOffsets[i]]))
            return {};
        const unsigned char* data = &m_buffer[m_offsets[i]];
        IUtil* util = master()->getUtilInterface();
        switch (m_types[i]) {
        case SQL_VARYING: {
            ISC_USHORT length;
            std::memcpy(&length, data, sizeof length);
            return QString::fromUtf8(reinterpret_cast<const char*>(data + sizeof length), length);
        }
        case SQL_TEXT: {
            Status status;
            const unsigned length = m_metadata->getLength(&status, unsigned(i));
            QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), length);
            while (text.endsWith(QLatin1Char(' ')))
                text.chop(1);
            return text;
        }
        case SQL_SHORT: {
            short v;
            std::memcpy(&v, data, sizeof v);
            return scaled(v, m_scales[i]);
        }
        case SQL_LONG: {
            ISC_LONG v;
            std::memcpy(&v, data, sizeof v);
            return scaled(v, m_scales[i]);
        }
        case SQL_INT64: {
            ISC_INT64 v;
            std::memcpy(&v, data, sizeof v);
            return m_scales[i] == 0 ? QVariant(qlonglong(v)) : scaled(double(v), m_scales[i]);
        }
        case SQL_FLOAT: {
            float v;
            std::memcpy(&v, data, sizeof v);
            return double(v);
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double v;
            std::memcpy(&v, data, sizeof v);
            return v;
        }
        case SQL_BOOLEAN:
            return bool(*data);
        case SQL_TYPE_TIME: {
            ISC_TIME t;
            std::memcpy(&t, data, sizeof t);
            unsigned h, m, s, frac;
            util->decodeTime(t, &h, &m, &s, &frac);
            return QTime(int(h), int(m), int(s), int(frac / 10));
        }
        case SQL_TYPE_DATE: {
            ISC_DATE d;
            std::memcpy(&d, data, sizeof d);
            unsigned y, mo, day;
            util->decodeDate(d, &y, &mo, &day);
            return QDate(int(y), int(mo), int(day));
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            std::memcpy(&ts, data, sizeof ts);
            unsigned y, mo, day, h, m, s, frac;
            util->decodeDate(ts.timestamp_date, &y, &mo, &day);
            util->decodeTime(ts.timestamp_time, &h, &m, &s, &frac);
            return QDateTime(QDate(int(y), int(mo), int(day)), QTime(int(h), int(m), int(s), int(frac / 10)));
        }
        default:
            return {};
        }
    }

    template <typename T> static QVariant scaled(T v, int scale) {
        if (scale == 0)
            return QVariant(int(v));
        double d = double(v);
        for (int k = 0; k < -scale; ++k)
            d /= 10.0;
        return d;
    }

    fb::Handle<IMessageMetadata> m_metadata;
    QStringList m_columns;
    std::vector<unsigned> m_types;
    std::vector<int> m_scales;
    std::vector<unsigned> m_offsets;
    std::vector<unsigned> m_nullOffsets;
    std::vector<unsigned char> m_buffer;
};

std::vector<unsigned char> connectionBlock(const ConnectionParams& params, bool creating) {
    Status status;
    const fb::Handle<IXpbBuilder> dpb(
        master()->getUtilInterface()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0));
    // Without a name the client library takes ISC_USER and ISC_PASSWORD from the environment.
    if (!params.user.isEmpty())
        dpb->insertString(&status, isc_dpb_user_name, params.user.toUtf8().constData());
    if (!params.password.isEmpty())
        dpb->insertString(&status, isc_dpb_password, params.password.toUtf8().constData());
    if (!params.role.isEmpty())
        dpb->insertString(&status, isc_dpb_sql_role_name, params.role.toUtf8().constData());
    dpb->insertString(&status, isc_dpb_lc_ctype, "UTF8");
    dpb->insertInt(&status, isc_dpb_sql_dialect, kDialect);
    if (Connection::isServerName(params.database)) {
        // This attachment's own client settings, whatever the machine's firebird.conf says: no connection
        // without encryption, and no authentication weaker than SRP with SHA-256.
        dpb->insertString(&status, isc_dpb_config, "WireCrypt = Required\nAuthClient = Srp256\n");
    } else if (!params.embeddedConfig.isEmpty()) {
        dpb->insertString(&status, isc_dpb_config, params.embeddedConfig.toUtf8().constData());
    }
    if (creating) {
        dpb->insertString(&status, isc_dpb_set_db_charset, "UTF8");
        dpb->insertInt(&status, isc_dpb_page_size, 8192);
        dpb->insertInt(&status, isc_dpb_force_write, 1);
    }
    const unsigned char* buffer = dpb->getBuffer(&status);
    return std::vector<unsigned char>(buffer, buffer + dpb->getBufferLength(&status));
}

ResultSet fetchAll(IStatement* statement, ITransaction* transaction, const QVariantList& params) {
    InputMessage input(statement, params);
    OutputMessage output(statement);
    Status status;
    ResultSet result(output.columns());
    if (statement->getType(&status) != isc_info_sql_stmt_select) {
        // EXECUTE PROCEDURE, or INSERT ... RETURNING: one row at most.
        statement->execute(&status, transaction, input.metadata(), input.buffer(), output.metadata(), output.buffer());
        if (!output.isEmpty())
            result.append(output.row());
        return result;
    }
    fb::Handle<IResultSet> cursor(
        statement->openCursor(&status, transaction, input.metadata(), input.buffer(), output.metadata(), 0));
    while (cursor->fetchNext(&status, output.buffer()) == IStatus::RESULT_OK)
        result.append(output.row());
    cursor.finish([&](IResultSet* open) { open->close(&status); });
    return result;
}

quint64 executeOnly(IStatement* statement, ITransaction* transaction, const QVariantList& params) {
    InputMessage input(statement, params);
    OutputMessage output(statement);
    Status status;
    statement->execute(&status, transaction, input.metadata(), input.buffer(), output.metadata(),
                       output.isEmpty() ? nullptr : output.buffer());
    return statement->getAffectedRecords(&status);
}

fb::Handle<IStatement> prepareStatement(IAttachment* attachment, ITransaction* transaction, const QString& sql) {
    Status status;
    return fb::Handle<IStatement>(attachment->prepare(&status, transaction, 0, sql.toUtf8().constData(), kDialect,
                                                      IStatement::PREPARE_PREFETCH_METADATA));
}

void freeStatement(fb::Handle<IStatement>& statement) {
    Status status;
    statement.finish([&](IStatement* prepared) { prepared->free(&status); });
}

template <typename F>
auto withStatement(IAttachment* attachment, ITransaction* transaction, const QString& sql, F&& f) {
    return guarded([&] {
        fb::Handle<IStatement> statement = prepareStatement(attachment, transaction, sql);
        auto result = f(statement.get());
        freeStatement(statement);
        return result;
    });
}

DbError endedTransactionError() {
    return DbError(QStringLiteral("A transação do banco de dados já terminou; a instrução não foi executada."));
}

} // namespace

namespace fb {

void discard(IAttachment* attachment) noexcept {
    endOrRelease(attachment, [](IAttachment* object, CheckStatusWrapper* status) { object->detach(status); });
}
void discard(ITransaction* transaction) noexcept {
    endOrRelease(transaction, [](ITransaction* object, CheckStatusWrapper* status) { object->rollback(status); });
}
void discard(IStatement* statement) noexcept {
    endOrRelease(statement, [](IStatement* object, CheckStatusWrapper* status) { object->free(status); });
}
void discard(IResultSet* cursor) noexcept {
    endOrRelease(cursor, [](IResultSet* object, CheckStatusWrapper* status) { object->close(status); });
}
void discard(IBlob* blob) noexcept {
    endOrRelease(blob, [](IBlob* object, CheckStatusWrapper* status) { object->cancel(status); });
}
void discard(IMessageMetadata* metadata) noexcept {
    metadata->release();
}
void discard(IMetadataBuilder* builder) noexcept {
    builder->release();
}
void discard(IProvider* provider) noexcept {
    provider->release();
}
void discard(IXpbBuilder* builder) noexcept {
    builder->dispose();
}
void discard(IStatus* status) noexcept {
    status->dispose();
}

} // namespace fb

namespace {} // namespace

bool DbError::isLockConflict() const {
    return m_code == isc_deadlock || m_code == isc_update_conflict || m_code == isc_lock_conflict ||
           m_code == isc_lock_timeout;
}

QString DbError::userText() const {
    switch (m_code) {
    case isc_deadlock:
    case isc_update_conflict:
    case isc_lock_conflict:
    case isc_lock_timeout:
        return QStringLiteral("Outro usuário está alterando os mesmos dados. Aguarde um instante e tente novamente.");
    case isc_unique_key_violation:
    case isc_no_dup:
        return QStringLiteral("Já existe um registro com esses dados.");
    case isc_foreign_key:
        return QStringLiteral("O registro está em uso por outro cadastro e não pode ser alterado ou excluído.");
    case isc_string_truncation:
        return QStringLiteral("Um texto é longo demais para ser gravado.");
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_net_connect_err:
    case isc_att_shutdown:
    case isc_shutdown:
        return QStringLiteral("A conexão com o banco de dados foi perdida.");
    case isc_cancelled:
        return QStringLiteral("A operação no banco de dados foi interrompida.");
    case isc_login:
        return QStringLiteral("Usuário ou senha do banco de dados incorretos.");
    case isc_no_priv:
        return QStringLiteral("Sem permissão para esta operação no banco de dados.");
    case isc_io_error:
        return QStringLiteral("O arquivo do banco de dados não pôde ser lido ou gravado:\n") + message();
    case isc_bad_db_format:
    case isc_db_corrupt:
        return QStringLiteral("O arquivo do banco de dados está danificado ou não é um banco de dados.");
    default:
        break;
    }
    // Messages of the program's own are already Portuguese; only the engine's need the caption.
    return m_code == 0 ? message() : QStringLiteral("Erro do banco de dados: ") + message();
}

bool DbError::isKeyViolation() const {
    return m_code == isc_unique_key_violation || m_code == isc_no_dup;
}

bool DbError::isConnectionLost() const {
    return isLostCode(m_code);
}

bool DbError::isLoginRefused() const {
    return m_code == isc_login || m_code == isc_login_error;
}

bool DbError::isEncryptionRefused() const {
    return m_code == isc_wirecrypt_incompatible || m_code == isc_miss_wirecrypt || m_code == isc_wirecrypt_key ||
           m_code == isc_wirecrypt_plugin;
}

bool DbError::isPermissionDenied() const {
    return m_code == isc_no_priv;
}

bool DbError::isCancelled() const {
    return m_code == isc_cancelled;
}

QVariant ResultSet::value(int row, const QString& column) const {
    const int index = indexOf(column);
    if (row < 0 || row >= m_rows.size() || index < 0)
        return {};
    return m_rows[row][index];
}

Connection::Connection(fb::Handle<IAttachment> attachment, ConnectionParams params)
    : m_attachment(std::move(attachment))
    , m_database(params.database)
    , m_params(std::move(params)) {}

Connection::~Connection() {
    close();
}

// The attachment is detached once no transaction is open on it, and out of a cancel's reach.
void Connection::close() noexcept {
    endTransactions();
    exchangeAttachment({});
}

void Connection::endTransactions() noexcept {
    while (!m_transactions.empty())
        m_transactions.back()->abandon();
}

fb::Handle<IAttachment> Connection::exchangeAttachment(fb::Handle<IAttachment> next) noexcept {
    const std::lock_guard lock(m_attachmentLock);
    std::swap(m_attachment, next);
    return next;
}

// Firebird lets another thread cancel what an attachment runs; it does not let it use an attachment that is
// being detached or released, hence the lock.
void Connection::cancelRunningStatement() noexcept {
    const std::lock_guard lock(m_attachmentLock);
    if (!m_attachment)
        return;
    try {
        Status status;
        m_attachment->cancelOperation(&status, fb_cancel_raise);
    } catch (...) {
        // Nothing was running.
    }
}

bool Connection::isServerName(const QString& database) {
    const qsizetype colon = database.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    const QString host = database.left(colon);
    // "C:" is a drive letter, "/a:b" and "./a:b" are files.
    return host.size() > 1 && !host.startsWith(QLatin1Char('/')) && !host.startsWith(QLatin1Char('.')) &&
           !host.startsWith(QLatin1Char('~'));
}

namespace {

// A server connection must be encrypted and authenticated with SRP-256; the client settings ask for both, and
// the attachment itself is asked what it got, so that an older client library cannot quietly settle for less.
void checkServerAttachment(IAttachment* attachment) {
    Status status;
    fb::Handle<ITransaction> transaction(attachment->startTransaction(&status, 0, nullptr));
    fb::Handle<IStatement> statement = prepareStatement(
        attachment, transaction.get(),
        QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', 'WIRE_ENCRYPTED') AS ENCRYPTED, A.MON$AUTH_METHOD AS "
                       "METHOD FROM MON$ATTACHMENTS A WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
    const ResultSet rows = fetchAll(statement.get(), transaction.get(), {});
    freeStatement(statement);
    transaction.finish([&](ITransaction* open) { open->commit(&status); });
    if (rows.text(0, QStringLiteral("ENCRYPTED")) != QLatin1String("TRUE"))
        throw DbError(QStringLiteral("O servidor não criptografou a conexão."), isc_miss_wirecrypt);
    if (rows.text(0, QStringLiteral("METHOD")).compare(QLatin1String("Srp256"), Qt::CaseInsensitive) != 0)
        throw DbError(QStringLiteral("O servidor não autenticou com SRP-256."), isc_login_error);
}

} // namespace

fb::Handle<IAttachment> Connection::attach(const ConnectionParams& params, bool creating) {
    Status status;
    const fb::Handle<IProvider> provider(master()->getDispatcher());
    const auto dpb = connectionBlock(params, creating);
    const QByteArray name = params.database.toUtf8();
    fb::Handle<IAttachment> attachment;
    try {
        attachment.reset(creating
                             ? provider->createDatabase(&status, name.constData(), unsigned(dpb.size()), dpb.data())
                             : provider->attachDatabase(&status, name.constData(), unsigned(dpb.size()), dpb.data()));
        if (isServerName(params.database))
            checkServerAttachment(attachment.get());
    } catch (const FbException& e) {
        throw errorOf(e);
    }
    return attachment;
}

std::unique_ptr<Connection> Connection::open(const ConnectionParams& params) {
    return std::unique_ptr<Connection>(new Connection(attach(params, false), params));
}
std::unique_ptr<Connection> Connection::create(const ConnectionParams& params) {
    return std::unique_ptr<Connection>(new Connection(attach(params, true), params));
}

std::unique_ptr<Transaction> Connection::startOnce(bool readOnly) {
    if (!m_attachment)
        throw DbError(QStringLiteral("A conexão com o banco de dados já foi fechada."));
    return guarded([&] {
        Status status;
        const fb::Handle<IXpbBuilder> tpb(
            master()->getUtilInterface()->getXpbBuilder(&status, IXpbBuilder::TPB, nullptr, 0));
        tpb->insertTag(&status, readOnly ? isc_tpb_read : isc_tpb_write);
        tpb->insertTag(&status, isc_tpb_read_committed);
        tpb->insertTag(&status, isc_tpb_rec_version);
        tpb->insertTag(&status, isc_tpb_wait);
        fb::Handle<ITransaction> transaction(
            m_attachment->startTransaction(&status, tpb->getBufferLength(&status), tpb->getBuffer(&status)));
        return std::unique_ptr<Transaction>(new Transaction(this, std::move(transaction)));
    });
}

// Every piece of work starts here, so a server that went away between two of them is attached to again before
// anything is read or written; work already under way when it went is lost with its transaction, never half kept.
std::unique_ptr<Transaction> Connection::start(bool readOnly) {
    try {
        return startOnce(readOnly);
    } catch (const DbError& error) {
        if (!error.isConnectionLost() || !isServer())
            throw;
    }
    fb::Handle<IAttachment> fresh;
    try {
        fresh = attach(m_params, false);
    } catch (const DbError&) {
        if (m_reconnected)
            m_reconnected(false);
        throw DbError(QStringLiteral("A conexão com o servidor do banco de dados foi perdida e não pôde ser "
                                     "restabelecida."),
                      isc_network_error);
    }
    // Transactions still open belong to the lost attachment: their work is gone with it. The lost attachment is
    // detached when the handle returned goes, outside the lock.
    endTransactions();
    exchangeAttachment(std::move(fresh));
    if (m_reconnected)
        m_reconnected(true);
    return startOnce(readOnly);
}

void Connection::dropDatabase() {
    endTransactions();
    fb::Handle<IAttachment> dropping = exchangeAttachment({});
    try {
        guarded([&] {
            Status status;
            dropping.finish([&](IAttachment* attachment) { attachment->dropDatabase(&status); });
            return 0;
        });
    } catch (...) {
        // Still attached: the connection goes on as it was.
        exchangeAttachment(std::move(dropping));
        throw;
    }
}

std::unique_ptr<Transaction> Connection::begin() {
    return start(false);
}
std::unique_ptr<Transaction> Connection::beginRead() {
    return start(true);
}

ResultSet Connection::query(const QString& sql, const QVariantList& params) {
    auto transaction = begin(); // read-write: the statement may be an INSERT ... RETURNING
    ResultSet result = transaction->query(sql, params);
    transaction->commit();
    return result;
}

quint64 Connection::execute(const QString& sql, const QVariantList& params) {
    auto transaction = begin();
    const quint64 affected = transaction->execute(sql, params);
    transaction->commit();
    return affected;
}

Transaction::Transaction(Connection* connection, fb::Handle<ITransaction> transaction)
    : m_connection(connection)
    , m_transaction(std::move(transaction)) {
    m_connection->m_transactions.push_back(this);
}

Transaction::~Transaction() {
    abandon();
}

IAttachment* Transaction::usableAttachment() const {
    if (!m_transaction || !m_connection)
        throw endedTransactionError();
    return m_connection->m_attachment.get();
}

void Transaction::closeStatements() noexcept {
    for (PreparedStatement* statement : m_statements) {
        statement->m_statement.reset();
        statement->m_transaction = nullptr;
    }
    m_statements.clear();
}

void Transaction::detachFromConnection() noexcept {
    if (!m_connection)
        return;
    std::erase(m_connection->m_transactions, this);
    m_connection = nullptr;
}

void Transaction::abandon() noexcept {
    closeStatements();
    m_transaction.reset();
    detachFromConnection();
}

ResultSet Transaction::query(const QString& sql, const QVariantList& params) {
    IAttachment* attachment = usableAttachment();
    return withStatement(attachment, m_transaction.get(), sql,
                         [&](IStatement* statement) { return fetchAll(statement, m_transaction.get(), params); });
}

quint64 Transaction::execute(const QString& sql, const QVariantList& params) {
    IAttachment* attachment = usableAttachment();
    return withStatement(attachment, m_transaction.get(), sql,
                         [&](IStatement* statement) { return executeOnly(statement, m_transaction.get(), params); });
}

std::unique_ptr<PreparedStatement> Transaction::prepare(const QString& sql) {
    IAttachment* attachment = usableAttachment();
    auto statement = guarded([&] { return prepareStatement(attachment, m_transaction.get(), sql); });
    std::unique_ptr<PreparedStatement> prepared(new PreparedStatement(std::move(statement), this));
    m_statements.push_back(prepared.get());
    return prepared;
}

void Transaction::commit() {
    usableAttachment();
    closeStatements();
    guarded([&] {
        Status status;
        m_transaction.finish([&](ITransaction* transaction) { transaction->commit(&status); });
        return 0;
    });
    detachFromConnection();
}

void Transaction::rollback() {
    if (!m_transaction)
        return;
    closeStatements();
    try {
        Status status;
        m_transaction.finish([&](ITransaction* transaction) { transaction->rollback(&status); });
    } catch (const FbException& e) {
        abandon();
        rethrow(e);
    }
    detachFromConnection();
}

PreparedStatement::PreparedStatement(fb::Handle<IStatement> statement, Transaction* transaction)
    : m_statement(std::move(statement))
    , m_transaction(transaction) {}

PreparedStatement::~PreparedStatement() {
    if (m_transaction)
        std::erase(m_transaction->m_statements, this);
}

ITransaction* PreparedStatement::usableTransaction() const {
    if (!m_transaction)
        throw endedTransactionError();
    return m_transaction->m_transaction.get();
}

quint64 PreparedStatement::execute(const QVariantList& params) {
    ITransaction* transaction = usableTransaction();
    return guarded([&] { return executeOnly(m_statement.get(), transaction, params); });
}

ResultSet PreparedStatement::query(const QVariantList& params) {
    ITransaction* transaction = usableTransaction();
    return guarded([&] { return fetchAll(m_statement.get(), transaction, params); });
}

} // namespace db
