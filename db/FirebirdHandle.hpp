#pragma once

#include <utility>

namespace Firebird {
class IAttachment;
class ITransaction;
class IStatement;
class IResultSet;
class IBlob;
class IMessageMetadata;
class IMetadataBuilder;
class IProvider;
class IXpbBuilder;
class IStatus;
} // namespace Firebird

namespace db::fb {

// What an owner does with an interface it lets go of unfinished: the call that ends it in the engine (rollback,
// free, close, detach...) and, when that call fails, a plain release, so that nothing is ever leaked nor given
// back twice. Never throws.
void discard(Firebird::IAttachment* attachment) noexcept;
void discard(Firebird::ITransaction* transaction) noexcept;
void discard(Firebird::IStatement* statement) noexcept;
void discard(Firebird::IResultSet* cursor) noexcept;
void discard(Firebird::IBlob* blob) noexcept;
void discard(Firebird::IMessageMetadata* metadata) noexcept;
void discard(Firebird::IMetadataBuilder* builder) noexcept;
void discard(Firebird::IProvider* provider) noexcept;
void discard(Firebird::IXpbBuilder* builder) noexcept;
void discard(Firebird::IStatus* status) noexcept;

// The one owner of a Firebird interface. Move-only; the interface is discarded when the handle is reset,
// reassigned or destroyed, unless finish() ended it first.
template <typename T> class Handle {
public:
    Handle() = default;
    explicit Handle(T* object) noexcept
        : m_object(object) {}
    Handle(Handle&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr)) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other)
            reset(std::exchange(other.m_object, nullptr));
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { reset(); }

    T* get() const noexcept { return m_object; }
    T* operator->() const noexcept { return m_object; }
    explicit operator bool() const noexcept { return m_object != nullptr; }

    void reset(T* object = nullptr) noexcept {
        if (T* old = std::exchange(m_object, object))
            discard(old);
    }

    // Runs a call that ends the interface and gives it back on success (commit, close, free, detach...). The
    // handle lets go only once the call returned: when it throws, the interface is still held, and discarded.
    template <typename End> void finish(End&& end) {
        if (!m_object)
            return;
        std::forward<End>(end)(m_object);
        m_object = nullptr;
    }

private:
    T* m_object = nullptr;
};

} // namespace db::fb
