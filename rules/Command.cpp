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
        return Outcome::refused(error.isKeyViolation() && !keyTaken.isEmpty() ? keyTaken : failed);
    } catch (const std::exception&) {
        return Outcome::refused(failed);
    }
    return result;
}

} // namespace rules
