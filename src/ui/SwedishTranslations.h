#pragma once

#include <QTranslator>

class QCoreApplication;

namespace ravik::ui {

/// The toolkit's texts that its Swedish catalogue for Qt 6 lacks (the file dialog's "Computer",
/// the file types "Folder" and "File", the standard buttons), in Swedish. It answers only for
/// those and leaves every other text to the catalogue installed before it.
class SwedishFallbackTranslator : public QTranslator
{
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
};

/// Installs the toolkit's Swedish catalogue and the fallback over it, owned by `app`.
void InstallSwedishTranslations(QCoreApplication& app);

} // namespace ravik::ui
