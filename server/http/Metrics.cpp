/*
 * Collects request counts, latencies and refusals in atomic counters that request threads update
 * without a lock, and renders them together with the verification queue's figures as Prometheus
 * text on demand. answered and refused only write the counters, and text only reads them. Each
 * counter is loaded on its own, so a scrape can see a request that is only partly recorded. The
 * histogram stores one count per bucket, and these are summed into cumulative counts only when the
 * text is rendered.
 */
#include "http/Metrics.h"

#include "verify/VerificationQueue.h"

#include <cstdio>

namespace ravik::server {

namespace {

// Formats with %.6g so the bucket bounds print compactly, e.g. 0.0025 as "0.0025" and 10 as "10",
// and these strings become the le labels.
std::string number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

void family(std::string& out, const char* name, const char* type, const char* help)
{
    out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n";
}

void sample(std::string& out, const char* name, const std::string& labels, std::int64_t value)
{
    out += std::string(name) + (labels.empty() ? "" : "{" + labels + "}") + " " + std::to_string(value) + "\n";
}

} // namespace

void ServerMetrics::answered(std::chrono::steady_clock::duration latency, int status)
{
    const double seconds = std::chrono::duration<double>(latency).count();
    // Finds the first bound that is not below the latency, so a bound is inclusive: 0.003 s passes
    // 0.001 and 0.0025 and lands in bucket 2 (0.005), and anything above 10 s lands in the extra
    // last bucket.
    std::size_t bucket = 0;
    while (bucket < Bounds.size() && seconds > Bounds[bucket])
        ++bucket;
    ++m_buckets[bucket];
    m_microseconds += std::chrono::duration_cast<std::chrono::microseconds>(latency).count();
    // A status outside 100..599 still counts in the histogram and the sum but gets no per-status
    // counter.
    if (status >= 100 && static_cast<std::size_t>(status) < m_statuses.size())
        ++m_statuses[static_cast<std::size_t>(status)];
}

void ServerMetrics::refused(std::string_view reason)
{
    for (std::size_t i = 0; i < Reasons.size(); ++i)
        if (Reasons[i] == reason)
            ++m_refusals[i];
}

std::string ServerMetrics::text(const VerificationQueue* verification, std::int64_t databaseErrors) const
{
    std::string out;
    family(out, "ravik_http_request_duration_seconds", "histogram",
           "Time from a request's complete head to the end of its answer.");
    std::int64_t cumulative = 0;
    // Runs one step past the last bound to emit +Inf. The running sum makes each bucket count
    // every faster request, and its final value is the total used for _count.
    for (std::size_t i = 0; i <= Bounds.size(); ++i) {
        cumulative += m_buckets[i].load();
        const std::string le = i < Bounds.size() ? number(Bounds[i]) : "+Inf";
        sample(out, "ravik_http_request_duration_seconds_bucket", "le=\"" + le + "\"", cumulative);
    }
    out += "ravik_http_request_duration_seconds_sum " + number(static_cast<double>(m_microseconds.load()) / 1e6) + "\n";
    sample(out, "ravik_http_request_duration_seconds_count", "", cumulative);
    family(out, "ravik_http_requests_total", "counter", "Requests answered, by status.");
    for (std::size_t status = 0; status < m_statuses.size(); ++status)
        if (const std::int64_t n = m_statuses[status].load())
            sample(out, "ravik_http_requests_total", "status=\"" + std::to_string(status) + "\"", n);
    family(out, "ravik_refusals_total", "counter", "Requests refused, by reason.");
    for (std::size_t i = 0; i < Reasons.size(); ++i)
        sample(out, "ravik_refusals_total", "reason=\"" + std::string(Reasons[i]) + "\"", m_refusals[i].load());

    // With no queue, the figures of a default VerificationFigures are reported and both queue
    // lengths are 0.
    const VerificationFigures none;
    const VerificationFigures& f = verification ? verification->figures() : none;
    family(out, "ravik_database_errors_total", "counter", "Database failures while answering or replaying.");
    sample(out, "ravik_database_errors_total", "", databaseErrors + f.failed.load());
    family(out, "ravik_uploads_verified_total", "counter", "Uploads replayed by this server, by verdict.");
    sample(out, "ravik_uploads_verified_total", "verdict=\"verified\"", f.verified.load());
    sample(out, "ravik_uploads_verified_total", "verdict=\"refused\"", f.refused.load());
    sample(out, "ravik_uploads_verified_total", "verdict=\"failed\"", f.failed.load());
    family(out, "ravik_verification_queue_length", "gauge", "Uploads waiting for their replay, and in it.");
    sample(out, "ravik_verification_queue_length", "state=\"queued\"",
           static_cast<std::int64_t>(verification ? verification->queued() : 0));
    sample(out, "ravik_verification_queue_length", "state=\"replaying\"",
           static_cast<std::int64_t>(verification ? verification->replaying() : 0));
    family(out, "ravik_verification_cpu_seconds", "summary", "CPU time of the replays.");
    out += "ravik_verification_cpu_seconds_sum " + number(static_cast<double>(f.cpuMicroseconds.load()) / 1e6) + "\n";
    // Failed replays are left out of the CPU summary's count.
    sample(out, "ravik_verification_cpu_seconds_count", "", f.verified.load() + f.refused.load());
    return out;
}

} // namespace ravik::server
