#pragma once

// What every operation of the file layer returns: its value, or the reason it failed in
// words a message can show. The plain layer gives the reason as std::string, the Qt layer
// as a QString that already names the file.

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace programmer::file {

// A reason on its way into a Result; made by failure().
template <typename E> struct Failure { E reason; };

template <typename E> Failure<std::decay_t<E>> failure(E&& reason) {
    return {std::forward<E>(reason)};
}

template <typename T, typename E = std::string> class [[nodiscard]] Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    template <typename F> Result(Failure<F> failed) : m_error(std::move(failed.reason)) {}

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    // The reason; empty on success.
    const E& error() const { return m_error; }

    T& value() & { return *m_value; }
    const T& value() const& { return *m_value; }
    T&& value() && { return std::move(*m_value); }
    T& operator*() & { return *m_value; }
    const T& operator*() const& { return *m_value; }
    T&& operator*() && { return std::move(*m_value); }
    T* operator->() { return &*m_value; }
    const T* operator->() const { return &*m_value; }

private:
    std::optional<T> m_value;
    E m_error;
};

// An operation with nothing to hand back: success, or the reason.
template <typename E> class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    template <typename F>
    Result(Failure<F> failed) : m_failed(true), m_error(std::move(failed.reason)) {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const E& error() const { return m_error; }

private:
    bool m_failed = false;
    E m_error;
};

} // namespace programmer::file
