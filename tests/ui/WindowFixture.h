#pragma once

#include "EventLoop.h"
#include "support/TestWorkspace.h"
#include "ui/MainWindow.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <memory>

namespace ravik::ui::test {

/// The main window over a workspace with a scripted host, started as the program starts it
/// (in temporary folders) and shown at its designed size, with its first run finished.
struct WindowFixture : ::testing::Test
{
    WindowFixture();
    ~WindowFixture() override;

    /// Waits until the model run in progress has finished and the window shows it.
    bool settle();
    /// The core's state of the window.
    ravik::MainWindowState& view() { return t.ws.view; }

    ravik::test::TestWorkspace t;
    std::unique_ptr<MainWindow> window;
};

} // namespace ravik::ui::test
