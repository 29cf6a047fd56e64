#pragma once

#include <QVariantMap>

#include "rules/Registry.hpp"

namespace testsupport {

// A row of the registry with these column values, the others empty.
inline rules::Record registryRow(const rules::Registry& registry, const QVariantMap& values) {
    rules::Record record = registry.record({});
    for (auto it = values.begin(); it != values.end(); ++it)
        record.set(it.key(), it.value());
    return record;
}

} // namespace testsupport
