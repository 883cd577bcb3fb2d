// The find boxes of the master-data lists and pickers and the date boxes of
// the edit dialogs select their whole text whenever they get the focus: by
// F6, by Tab and by a click of the mouse. Once inside, a click places the
// caret as usual.

#include "masterdata/FrmClient.h"
#include "masterdata/FrmClientSearch.h"
#include "masterdata/FrmClientSub.h"
#include "masterdata/FrmEmploye.h"
#include "masterdata/FrmEmployeSearch.h"
#include "masterdata/FrmEmployeSub.h"
#include "masterdata/FrmProduct.h"
#include "masterdata/FrmProductSearch.h"
#include "masterdata/MasterDataWindows.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/WindowRegistry.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/masterdata/MasterDataFixture.h"
#include "tests/testkit/ProgramFixture.h"
#include "tests/testkit/ScreenHelpers.h"

#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

class FindAndDateBoxes : public MasterDataWindowTest
{
protected:
    // A click at the right end of the box, past its text, where the caret
    // alone would go.
    static void clickInto(QLineEdit *box)
    {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
        SettleEvents();
    }
};

} // namespace

TEST_F(FindAndDateBoxes, FindBoxesOfListsAndPickersSelectTheirWholeText)
{
    struct Case {
        const char *name;
        std::function<QWidget *()> make;
    };
    const Case cases[] = {
        {"FrmClient", [] { return new FrmClient; }},
        {"FrmClientSearch", [] { return new FrmClientSearch; }},
        {"FrmProduct", [] { return new FrmProduct; }},
        {"FrmProductSearch", [] { return new FrmProductSearch; }},
        {"FrmEmploye", [] { return new FrmEmploye; }},
        {"FrmEmployeSearch", [] { return new FrmEmployeSearch; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> window(c.make());
        ShowActive(window.get());
        auto *find = window->findChild<QLineEdit *>(u"TxtFind"_s);
        auto *grid = window->findChild<SpreadGrid *>(u"spList"_s);
        ASSERT_NE(find, nullptr);
        ASSERT_NE(grid, nullptr);
        find->setText(u"김민지"_s);

        // F6 from the grid.
        grid->setFocus(Qt::OtherFocusReason);
        SettleEvents();
        QTest::keyClick(FocusAfterQueue(), Qt::Key_F6);
        SettleEvents();
        ASSERT_TRUE(find->hasFocus());
        EXPECT_EQ(find->selectedText(), u"김민지"_s);

        // A click from the grid: the whole text, not a caret at the click.
        grid->setFocus(Qt::OtherFocusReason);
        SettleEvents();
        ASSERT_FALSE(find->hasFocus());
        clickInto(find);
        ASSERT_TRUE(find->hasFocus());
        EXPECT_EQ(find->selectedText(), u"김민지"_s);
        QTest::keyClicks(find, u"lee"_s);
        EXPECT_EQ(find->text(), u"lee"_s) << "typing replaces the whole text";

        // Once inside, a click places the caret.
        clickInto(find);
        EXPECT_FALSE(find->hasSelectedText());
        window->close();
    }
}

TEST_F(FindAndDateBoxes, StaffAndCustomerDialogDateBoxesSelectTheirWholeText)
{
    struct Case {
        const char *name;
        std::function<QWidget *()> make;
        QStringList boxes;
    };
    const Case cases[] = {
        {"FrmEmployeSub", [] { return new FrmEmployeSub; },
         {u"mbBirthDay"_s, u"mbMemoDay"_s, u"mbJoinDay"_s, u"mbLeaveDay"_s}},
        {"FrmClientSub", [] { return new FrmClientSub; }, {u"mbBirthDay"_s, u"mbMemoDay"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> dialog(c.make());
        ShowActive(dialog.get());
        for (const QString &name : c.boxes) {
            SCOPED_TRACE(name.toStdString());
            auto *box = dialog->findChild<QLineEdit *>(name);
            ASSERT_NE(box, nullptr);
            box->setText(u"1990-05-01"_s);
            QWidget *before = box->previousInFocusChain();
            while (before && !(before->focusPolicy() & Qt::TabFocus))
                before = before->previousInFocusChain();
            ASSERT_NE(before, nullptr);

            // By Tab from the input before it.
            before->setFocus(Qt::OtherFocusReason);
            SettleEvents();
            box->setFocus(Qt::TabFocusReason);
            SettleEvents();
            EXPECT_EQ(box->selectedText(), u"1990-05-01"_s);

            // By a click.
            before->setFocus(Qt::OtherFocusReason);
            SettleEvents();
            clickInto(box);
            ASSERT_TRUE(box->hasFocus());
            EXPECT_EQ(box->selectedText(), u"1990-05-01"_s);
        }
        // An empty box: the whole mask, so that typing fills it from the start.
        auto *first = dialog->findChild<QLineEdit *>(c.boxes.first());
        first->clear();
        dialog->findChild<QLineEdit *>(c.boxes.last())->setFocus(Qt::OtherFocusReason);
        SettleEvents();
        clickInto(first);
        QTest::keyClicks(first, u"20250301"_s);
        EXPECT_EQ(first->text(), u"2025-03-01"_s);
        dialog->close();
    }
}
