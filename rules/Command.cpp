#include "rules/Command.hpp"

namespace rules {

namespace {

struct Refusal {
    Outcome outcome;
};

} // namespace

Outcome inOneTransaction(db::Database& database, const std::function<Outcome(db::Transaction&)>& work,
                         const QString& failed, const QString& keyTaken) {
    Outcome result;
    try {
        database.inTransaction([&](db::Transaction& transaction) {
            result = work(transaction);
            if (!result)
                throw Refusal{result};
        });
    } catch (const Refusal& refusal) {
        return refusal.outcome;
    } catch (const db::DbError& error) {
        if (error.isKeyViolation() && !keyTaken.isEmpty())
            return Outcome::refused(keyTaken);
        return Outcome::failure(failed);
    } catch (const std::exception&) {
        return Outcome::failure(failed);
    }
    return result;
}

Outcome writeInOneTransaction(db::Database& database, const std::function<void(db::Transaction&)>& write,
                              const QString& failed, const QString& keyTaken) {
    return inOneTransaction(
        database,
        [&](db::Transaction& transaction) {
            write(transaction);
            return Outcome::success();
        },
        failed, keyTaken);
}

} // namespace rules
