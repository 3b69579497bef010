/*
 * Tests the message and question window shown through Visainfo and Visafraga: the "Visa inte igen"
 * box, which buttons show, and what answer each way of closing gives. Each test arms whenOpen
 * before the call, because the call blocks in the window's own event loop until the window closes.
 */
#include "app/view/InfoWindow.h"
#include "app/state/Workspace.h"
#include "storage/InfoFlags.h"
#include "support/TempDir.h"
#include "ui/InfoDialog.h"
#include "ui/QtHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace ravik;

namespace {

// Acts on the message window once it is open (polling, as exec() opens it after this returns).
void whenOpen(std::function<void(ui::InfoDialog&)> act)
{
    // The timer has no parent and deletes itself with deleteLater once it finds the window; until
    // then it polls every 5 ms.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        if (auto* d = qobject_cast<ui::InfoDialog*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(*d);
        }
    });
    poll->start(5);
}

struct MessageWindow : ::testing::Test
{
    // Flags are written under Appdata, so pointing it at the temporary folder makes LoadInfoFlags
    // read this test's own file.
    MessageWindow() { ws.paths.Appdata = dir.folder(); }

    test::TempDir dir;
    ui::QtHost host;
    FixedClock clock{Date{2026, 3, 1}};
    Workspace ws{host, clock};
};

} // namespace

TEST_F(MessageWindow, TickingVisaInteIgenWritesTheFlagsAtOnce)
{
    bool written = false;
    whenOpen([&](ui::InfoDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Information");
        EXPECT_EQ(d.text()->text().toStdString(), "Första raden\n\nAndra raden");
        EXPECT_TRUE(d.dontShowAgain()->isVisible());
        EXPECT_EQ(d.dontShowAgain()->text().toStdString(), "Visa inte igen");
        EXPECT_FALSE(d.cancelButton()->isVisible());
        EXPECT_EQ(d.okButton()->text().toStdString(), "Stäng");
        d.dontShowAgain()->click();
        // The flags are read from disk before OK is clicked, which proves that ticking the box
        // writes them at once.
        written = LoadInfoFlags(ws.paths)[12] == 0;
        d.okButton()->click();
    });
    Visainfo(ws, "Första raden\r\n\r\nAndra raden", "Stäng", 12);
    EXPECT_TRUE(written) << "written while the window still shows";
    EXPECT_EQ(ws.infoFlags[12], 0);
    EXPECT_FALSE(ws.view.infoWindow.showing);
}

TEST_F(MessageWindow, QuestionAnswersOnlyOkWithYes)
{
    whenOpen([](ui::InfoDialog& d) {
        EXPECT_FALSE(d.dontShowAgain()->isVisible());
        EXPECT_TRUE(d.cancelButton()->isVisible());
        d.okButton()->click();
    });
    // The answer is true only for OK; Cancel and reject() both give false.
    EXPECT_TRUE(Visafraga(ws, "Fortsätta?", "Ja", "Nej"));
    whenOpen([](ui::InfoDialog& d) { d.cancelButton()->click(); });
    EXPECT_FALSE(Visafraga(ws, "Fortsätta?", "Ja", "Nej"));
    whenOpen([](ui::InfoDialog& d) { d.reject(); }); // closed by the window's cross or Escape
    EXPECT_FALSE(Visafraga(ws, "Fortsätta?", "Ja", "Nej"));
}
