// Entry point of the test programs of the screens and everything above them:
// a headless application (for tests/screen: one on its own X server; the
// program's own application object, with the kit's first look) with the
// real boxes' presenter, the access check of the windows, quick password
// records, a guard against modal
// windows nobody answers, then GoogleTest.
// The record tests have their own main without widgets (CoreTestMain.cpp).

#include "platform/DesktopOpener.h"
#include "platform/PasswordRecord.h"
#include "screenkit/ScreenRules.h"
#include "screenkit/modMsgBox.h"
#include "shell/modAuthority.h"
#include "tests/testkit/KitApplication.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/PrintServer.h"
#include "tests/testkit/ProgramFixture.h"
#include "tests/testkit/ScreenHelpers.h"
#ifdef NURIBIT_REAL_DISPLAY
#include "tests/testkit/RealDisplay.h"
#endif

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
#ifdef NURIBIT_REAL_DISPLAY
    // The screen tests: the X server of their screen size (xcb).
    if (!UseRealDisplay(argc, argv))
        return 1;
#else
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    // The run's private print server, or no printer at all: never the
    // machine's own.
    PrintServer::aimPrintService();
    KitApplication app(argc, argv);
    InstallMsgBoxPresenter();
    InstallScreenRules();
    InstallDesktopOpener();
    // As the program's start does: every window through the rights.
    InstallAccessCheck();
    SetUpperGlobalsReset(ResetScreenGlobals);
    // Records made during tests need not resist brute force.
    PasswordRecord::setDefaultIterations(1000);
    ::testing::InitGoogleTest(&argc, argv);
    // No test waits forever on a modal window.
    InstallModalGuard();
    return RUN_ALL_TESTS();
}
