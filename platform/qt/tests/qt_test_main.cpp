// Qt tests run offscreen in one QApplication, as the program runs in one, with the dialogs
// built from the program's resource script, which the program hands to the platform too.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/resources.h"
#include "res/embedded.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Tests never need a display, not even while ctest lists them.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    plat::UseResourceScript({kalvinty::res::kScriptName, &kalvinty::res::EmbeddedFile,
                             &kalvinty::res::EmbeddedIconPixels,
                             &kalvinty::res::EmbeddedLargeIconPixels,
                             &kalvinty::res::EmbeddedWindowIconPixels});
    return RUN_ALL_TESTS();
}
