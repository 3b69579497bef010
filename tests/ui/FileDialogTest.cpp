/*
 * Tests how QtHost turns a FileDialogRequest into a QFileDialog (title, folder, filter, suffix,
 * accept mode, overwrite question and Swedish button texts), and also the Swedish fallback
 * translations, cancelling, and a render before each modal window. Tests that open a modal window
 * close it from a single-shot timer, because the host call blocks until that window is closed.
 */
#include "support/TempDir.h"
#include "ui/QtHost.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace ravik;

TEST(FileDialog, TheRequestBecomesTheDialog)
{
    test::TempDir dir;
    // The request gives title, folder, filter as "label|pattern", suffix and a flag. With the flag
    // false, as in the export request below, the dialog skips the overwrite question; the third
    // argument of makeFileDialog picks save over open.
    const FileDialogRequest save{"Spara området till fil", dir.folder(), "Områdesfil|*.omr", "omr", true};
    std::unique_ptr<QFileDialog> d(ui::QtHost::makeFileDialog(nullptr, save, true));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Spara området till fil"));
    // directory() reports its path without the trailing slash that folder() carries, so the test
    // appends one.
    EXPECT_EQ(d->directory().absolutePath() + QLatin1Char('/'), QString::fromStdString(dir.folder()));
    // "Områdesfil|*.omr" becomes the toolkit's "Områdesfil (*.omr)" form.
    EXPECT_EQ(d->nameFilters(), QStringList{QStringLiteral("Områdesfil (*.omr)")});
    EXPECT_EQ(d->defaultSuffix(), QStringLiteral("omr"));
    EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(d->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(d->labelText(QFileDialog::Accept), QStringLiteral("Spara"));
    EXPECT_EQ(d->labelText(QFileDialog::Reject), QStringLiteral("Avbryt"));

    const FileDialogRequest export_{"Spara demografisk data till disk", "", "CSV-fil|*.csv", "csv", false};
    std::unique_ptr<QFileDialog> e(ui::QtHost::makeFileDialog(nullptr, export_, true));
    EXPECT_TRUE(e->testOption(QFileDialog::DontConfirmOverwrite)) << "the export overwrites without asking";

    const FileDialogRequest open{"Hämta statistik för ett område", dir.folder(), "Områdesfil|*.omr", "omr", false};
    std::unique_ptr<QFileDialog> o(ui::QtHost::makeFileDialog(nullptr, open, false));
    EXPECT_EQ(o->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(o->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(o->labelText(QFileDialog::Accept), QStringLiteral("Öppna"));
}

TEST(FileDialog, CancellingGivesNoFile)
{
    test::TempDir dir;
    ui::QtHost host;
    // Fires once chooseOpenFile has opened its dialog and is blocking; rejecting the dialog makes
    // that call return with no file.
    QTimer::singleShot(50, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            if (auto* d = qobject_cast<QFileDialog*>(w))
                d->reject();
    });
    const FileDialogRequest open{"Ladda scenario till disk", dir.folder(), "Scenariofil|*.scn", "scn", false};
    EXPECT_FALSE(host.chooseOpenFile(open).has_value());
}

// The toolkit's texts its Swedish catalogue lacks come from the fallback; others pass through.
TEST(FileDialog, TheToolkitsMissingTextsAreSwedish)
{
    EXPECT_EQ(QCoreApplication::translate("QFileSystemModel", "Computer"), QStringLiteral("Dator"));
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), QStringLiteral("Mapp"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Avbryt"));
    EXPECT_EQ(QCoreApplication::translate("QFileSystemModel", "Name"), QStringLiteral("Namn")) << "the catalogue";
    EXPECT_EQ(QCoreApplication::translate("NoSuchContext", "Computer"), QStringLiteral("Computer"));
}

// The window draws the core's present state before any message window or dialog appears.
TEST(FileDialog, EveryModalWindowFollowsARender)
{
    ui::QtHost host;
    int renders = 0;
    host.setBeforeModal([&] { ++renders; });
    // Each scheduled check runs while the next modal window is open, so renders must already count
    // that window. It then rejects the window so the blocking host call returns.
    const auto closeNext = [&renders](int expected) {
        QTimer::singleShot(50, [&renders, expected] {
            EXPECT_EQ(renders, expected) << "rendered before it showed";
            if (QWidget* w = QApplication::activeModalWidget())
                if (auto* d = qobject_cast<QDialog*>(w))
                    d->reject();
        });
    };
    closeNext(1);
    host.showMessage("Ett område har lästs in.", "Ravik");
    closeNext(2);
    host.ask("Fortsätta?", "Ravik", {Answer::Yes, Answer::No});
    closeNext(3);
    test::TempDir dir;
    host.chooseOpenFile({"Ladda scenario till disk", dir.folder(), "Scenariofil|*.scn", "scn", false});
    EXPECT_EQ(renders, 3);
}
