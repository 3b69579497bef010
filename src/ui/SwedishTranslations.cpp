/*
 * Supplies Swedish texts for Qt strings that the installed Swedish catalogue leaves untranslated.
 * A fixed table is searched by exact context and source text. A hit returns the Swedish text; a
 * miss returns an empty string, so the translator installed before this one answers.
 */
#include "ui/SwedishTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include <cstring>

namespace ravik::ui {

namespace {

// One table row: the Qt context, the English source text exactly as Qt passes it, and the Swedish
// text in UTF-8.
struct Entry
{
    const char* context;
    const char* source;
    const char* swedish;
};

// Seen in English in the file dialogs and message windows with the Swedish catalogue loaded.
constexpr Entry Missing[] = {
    {"QFileSystemModel", "Computer", "Dator"},
    {"QFileSystemModel", "%1 byte(s)", "%1 byte"},
    {"QAbstractFileIconProvider", "Folder", "Mapp"},
    {"QAbstractFileIconProvider", "File", "Fil"},
    {"QAbstractFileIconProvider", "%1 File", "%1-fil"},
    {"QAbstractFileIconProvider", "Drive", "Enhet"},
    {"QFileDialog", "&New Folder", "&Ny mapp"},
    {"QFileDialog", "Recent Places", "Senaste platser"},
    {"QPlatformTheme", "OK", "OK"},
    {"QPlatformTheme", "Cancel", "Avbryt"},
    {"QPlatformTheme", "Open", "Öppna"},
    {"QPlatformTheme", "Save", "Spara"},
    {"QPlatformTheme", "Close", "Stäng"},
    {"QPlatformTheme", "Yes", "Ja"},
    {"QPlatformTheme", "No", "Nej"},
    {"QPlatformTheme", "Help", "Hjälp"},
    {"QPlatformTheme", "Apply", "Verkställ"},
};

} // namespace

// Disambiguation and the plural count are ignored, so "%1 byte(s)" gets one form for every count.
// A null context or source finds nothing.
QString SwedishFallbackTranslator::translate(const char* context, const char* sourceText, const char*, int) const
{
    if (!context || !sourceText)
        return {};
    for (const Entry& e : Missing)
        if (std::strcmp(e.context, context) == 0 && std::strcmp(e.source, sourceText) == 0)
            return QString::fromUtf8(e.swedish);
    return {};
}

void InstallSwedishTranslations(QCoreApplication& app)
{
    auto* catalogue = new QTranslator(&app);
    // The catalogue is installed only if it loads; the fallback is installed either way.
    if (catalogue->load(QStringLiteral("qt_sv"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(catalogue);
    // Installed last, so asked first.
    QCoreApplication::installTranslator(new SwedishFallbackTranslator(&app));
}

} // namespace ravik::ui
