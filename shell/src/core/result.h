#pragma once

#include <string>
#include <utility>
#include <variant>

namespace murkel {

// A failure as text; the text is what reaches the user or the page.
struct Error {
    std::string message;
};

// Nothing to return but success.
struct Unit {};

// The outcome of a fallible call: a value or an Error, never both.
template<typename T>
class [[nodiscard]] Result {
public:
    Result(T value)
        : m_state(std::in_place_index<0>, std::move(value))
    {
    }
    Result(Error error)
        : m_state(std::in_place_index<1>, std::move(error))
    {
    }

    bool ok() const { return m_state.index() == 0; }
    T& value() { return std::get<0>(m_state); }
    const T& value() const { return std::get<0>(m_state); }
    T take_value() { return std::move(std::get<0>(m_state)); }
    const Error& error() const { return std::get<1>(m_state); }

private:
    std::variant<T, Error> m_state;
};

}
