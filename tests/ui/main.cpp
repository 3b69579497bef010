// The view tests run with a real application object on the offscreen platform.

#include "ui/DarkTheme.h"
#include "ui/SwedishTranslations.h"
#include "ui/RavikApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ravik::ui::RavikApplication app(argc, argv);
    ravik::ui::applyDarkTheme(app);
    ravik::ui::InstallSwedishTranslations(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
