#pragma once

#include "scripts/Scripts.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ravik::server::scripts {

/// A refused request; caught by AnswerScript and turned into its reply.
struct Refusal
{
    int status;
    std::string reason;
    const char* label; ///< why, for the counters of /metrics (none: by the status)
};

[[noreturn]] void refuse(std::string reason, int status = 400, const char* label = nullptr);

/// The highest county code.
constexpr int LastCounty = 26;

/// The parameters of one request, checked as they are read: each read either gives a value
/// within its range or refuses the request with a reason naming the parameter.
class Query
{
public:
    /// Refuses text that is not valid UTF-8 and a name that occurs more than once.
    explicit Query(const QueryParams& params);

    const std::string* find(std::string_view name) const;
    const std::string& text(std::string_view name, std::string_view role) const;
    int integer(std::string_view name, std::string_view role, std::int64_t min, std::int64_t max) const;
    double real(std::string_view name, std::string_view role, double min, double max, std::string_view range) const;
    /// Refuses with 403 unless the parameter holds the client key.
    void key(std::string_view name) const;

    /// At most 20 characters of a valid UTF-8 name, control characters shown as '?': a
    /// character is never cut in two.
    static std::string printable(std::string_view s);

private:
    const QueryParams& m_params;
};

struct Mortality
{
    int calf, bull, cow;
};

/// The mortality settings of the parameters named `calf`, `bull` and `cow`.
Mortality mortality(const Query& q, const char* calf, const char* bull, const char* cow);

} // namespace ravik::server::scripts
