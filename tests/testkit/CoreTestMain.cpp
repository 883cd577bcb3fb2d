// Entry point of the test programs of the records and the platform core: a
// QCoreApplication, so a record that reached for a widget or the screen
// would not link or would fail here. Quick password records, then
// GoogleTest. Message boxes go to the tests' responders; one nobody answers
// is logged and answered with its default button.

#include "platform/PasswordRecord.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Records made during tests need not resist brute force.
    PasswordRecord::setDefaultIterations(1000);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
