#include "http/Metrics.h"

#include "verify/VerificationQueue.h"

#include <cstdio>

namespace ravik::server {

namespace {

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

} // namespace

void ServerMetrics::answered(std::chrono::steady_clock::duration latency)
{
    const double seconds = std::chrono::duration<double>(latency).count();
    std::size_t bucket = 0;
    while (bucket < Bounds.size() && seconds > Bounds[bucket])
        ++bucket;
    ++m_buckets[bucket];
    m_microseconds += std::chrono::duration_cast<std::chrono::microseconds>(latency).count();
}

std::string ServerMetrics::text(const VerificationQueue* verification) const
{
    std::string out;
    family(out, "ravik_http_request_duration_seconds", "histogram",
           "Time from a request's complete head to the end of its answer.");
    std::int64_t cumulative = 0;
    for (std::size_t i = 0; i <= Bounds.size(); ++i) {
        cumulative += m_buckets[i].load();
        const std::string le = i < Bounds.size() ? number(Bounds[i]) : "+Inf";
        out += "ravik_http_request_duration_seconds_bucket{le=\"" + le + "\"} " + std::to_string(cumulative) + "\n";
    }
    out += "ravik_http_request_duration_seconds_sum " + number(static_cast<double>(m_microseconds.load()) / 1e6) + "\n";
    out += "ravik_http_request_duration_seconds_count " + std::to_string(cumulative) + "\n";
    family(out, "ravik_http_requests_total", "counter", "Requests answered.");
    out += "ravik_http_requests_total " + std::to_string(cumulative) + "\n";

    const VerificationFigures none;
    const VerificationFigures& f = verification ? verification->figures() : none;
    family(out, "ravik_uploads_verified_total", "counter", "Uploads replayed by this server, by verdict.");
    out += "ravik_uploads_verified_total{verdict=\"verified\"} " + std::to_string(f.verified.load()) + "\n";
    out += "ravik_uploads_verified_total{verdict=\"refused\"} " + std::to_string(f.refused.load()) + "\n";
    out += "ravik_uploads_verified_total{verdict=\"failed\"} " + std::to_string(f.failed.load()) + "\n";
    family(out, "ravik_verification_queue_length", "gauge", "Uploads waiting for or in their replay.");
    out += "ravik_verification_queue_length " + std::to_string(verification ? verification->length() : 0) + "\n";
    family(out, "ravik_verification_cpu_seconds", "summary", "CPU time of the replays.");
    out += "ravik_verification_cpu_seconds_sum " + number(static_cast<double>(f.cpuMicroseconds.load()) / 1e6) + "\n";
    out += "ravik_verification_cpu_seconds_count " + std::to_string(f.verified.load() + f.refused.load()) + "\n";
    return out;
}

} // namespace ravik::server
