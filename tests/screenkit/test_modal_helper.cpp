// The test kit's modal helper: no test waits forever on a modal window.

#include "tests/testkit/ModalHelper.h"

#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// Starts at -1 so the tests can tell whether exec returned at all; it is file-level because
// EXPECT_NONFATAL_FAILURE cannot use a test's local variables.
int s_result = -1;

void runWindowLeftOpen()
{
    QDialog dialog;
    // The action does nothing, so the dialog stays open and the helper must fail the test and
    // reject it 300 ms after the action.
    OnNextModal([](QWidget *) {}, 5000, 300);
    s_result = dialog.exec();
}

void runWindowNobodyArmedFor()
{
    QDialog dialog;
    // No OnNextModal is armed before exec, so the helper itself must notice the window and reject
    // it.
    s_result = dialog.exec();
}

}

TEST(ModalHelper, AWindowLeftOpenAfterItsActionFailsAndIsRejected)
{
    s_result = -1;
    EXPECT_NONFATAL_FAILURE(runWindowLeftOpen(), "still open 300 ms after its action ran");
    EXPECT_EQ(s_result, QDialog::Rejected);
}

TEST(ModalHelper, AWindowNobodyArmedForFailsAndIsRejected)
{
    s_result = -1;
    EXPECT_NONFATAL_FAILURE(runWindowNobodyArmedFor(), "opened with no action armed for it");
    EXPECT_EQ(s_result, QDialog::Rejected);
}

TEST(ModalHelper, ActionRunsWhenTheWindowIsActiveWithKeysToItsFocus)
{
    QLineEdit outside;
    outside.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&outside));

    QDialog dialog;
    auto *edit = new QLineEdit(&dialog);
    (new QVBoxLayout(&dialog))->addWidget(edit);
    edit->setFocus();
    bool activeAtAction = false;
    OnNextModal([&activeAtAction, edit](QWidget *w) {
        activeAtAction = w->isActiveWindow();
        EXPECT_EQ(KeyTarget(w), edit);
        QTest::keyClicks(KeyTarget(w), QStringLiteral("12"));
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_TRUE(activeAtAction);
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    // The empty box behind the dialog shows the typed keys reached only the dialog's focused box.
    EXPECT_TRUE(outside.text().isEmpty());
}
