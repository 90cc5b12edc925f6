#pragma once

#include <string>
#include <utility>
#include <variant>

namespace pottiva {

// The kinds of failure the logic reports. The numbers are the command-line
// companion's exit statuses, so a script sees the same distinction a window does.
enum class ErrorCode {
    NotFound = 1,  // a recipe, book or entry that is not there
    Refused = 2,  // input that would break a file or that a rule forbids
    FileError = 3,  // a file that could not be read or written
};

struct Error {
    ErrorCode code;
    std::string message;  // UTF-8, ready to show to the user
};

inline Error NotFound(std::string message)
{
    return {ErrorCode::NotFound, std::move(message)};
}
inline Error Refused(std::string message)
{
    return {ErrorCode::Refused, std::move(message)};
}
inline Error FileError(std::string message)
{
    return {ErrorCode::FileError, std::move(message)};
}

// A value or the reason there is none. Kept minimal: the compiler we target
// has no std::expected in C++20 mode.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_v(std::in_place_index<0>, std::move(value)) { }
    Result(Error error) : m_v(std::in_place_index<1>, std::move(error)) { }

    bool ok() const { return m_v.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(m_v); }
    const T& value() const& { return std::get<0>(m_v); }
    T&& value() && { return std::get<0>(std::move(m_v)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const Error& error() const { return std::get<1>(m_v); }

private:
    std::variant<T, Error> m_v;
};

struct Done { };

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Done) { }
    Result(Error error) : m_error(std::move(error)), m_failed(true) { }

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return m_error; }

private:
    Error m_error{ErrorCode::FileError, {}};
    bool m_failed = false;
};

}  // namespace pottiva
