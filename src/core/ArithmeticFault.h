#pragma once

#include <exception>

namespace ravik {

/// Thrown by the arithmetic of the model and the hunt when it meets a fault the method treats as
/// a failure of the step (a zero divisor, a result that is not finite, a count that does not
/// fit). Each step's guard catches it and takes the method's failure path; one that escapes a
/// guard is an error like any other std::exception.
class ArithmeticFault : public std::exception
{
public:
    explicit ArithmeticFault(const char* what) noexcept : m_what(what) {}
    const char* what() const noexcept override { return m_what; }

private:
    const char* m_what; ///< a string literal: what went wrong, in English, for logs
};

} // namespace ravik
