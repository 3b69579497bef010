#include "area/AreaServer.h"

namespace ravik::cli {

namespace {

/// The first sentence of every failed import, as the program words it.
constexpr const char* ImportFailed = "Fel uppstod då ett område skulle läsas in.";

/// How long the command line waits for the bundled server: a first start fills a new database
/// with the seed data before it answers.
constexpr int BundledServerWaitMs = 20000;

} // namespace

AreaServer::AreaServer(const AreaOptions& o, const CliPlaces& places)
    : m_client(o.serverGiven ? o.server : places.defaultServer), m_given(o.serverGiven), m_places(places)
{
    ServerAddress address;
    m_local = ParseServerAddress(m_client.DataServerBaseUrl(), address) && address.loopback;
}

void AreaServer::startIfNeeded()
{
    if (m_given || !m_local)
        return;
    const LocalDataServer::Outcome outcome =
        m_bundled.startIfNeeded(url(), m_places.serverPrograms, m_places.dataFolder, BundledServerWaitMs);
    if (outcome != LocalDataServer::Outcome::NotNeeded)
        m_outcome = outcome;
}

ServerGetFunction AreaServer::source()
{
    return [this](std::string_view script, std::string_view query) {
        try {
            return m_client.ServerGet(script, query);
        } catch (const ServerError&) {
            m_unanswered = true;
            throw;
        }
    };
}

std::string AreaServer::importFailure() const
{
    const std::string failed = ImportFailed;
    if (!m_unanswered)
        return failed + " Dataservern (" + url() + ") svarade, men området kunde inte läsas in därifrån.";
    if (!m_local)
        return failed + " Är du ansluten till internet? Dataservern (" + url() + ") svarar inte.";
    std::string text = failed + " " + LocalServerSilent + " (" + url() + ").";
    if (m_outcome == LocalDataServer::Outcome::NotFound)
        text += " Programmet ravik-dataserver hittades inte, så den kunde inte startas.";
    else if (m_outcome == LocalDataServer::Outcome::Failed)
        text += " Den gick inte att starta; se " + m_bundled.logPath() + ".";
    else if (m_given)
        text += " Starta ravik-dataserver där, eller ange en annan adress med --server.";
    return text;
}

} // namespace ravik::cli
