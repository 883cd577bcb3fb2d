// The rights editor holds every window of the program and the restore from
// the first start, before anybody opened them; and the catalogue it holds
// them from is every window the program opens for the user, each under its
// caption, so that no window is missing from 사용 권한 설정 and no line
// names a window the program does not have.

#include "counter/CounterWindows.h"
#include "counter/MainMenuTable.h"
#include "masterdata/MasterDataWindows.h"
#include "messaging/MessagingWindows.h"
#include "reports/ReportWindows.h"
#include "screenkit/WindowRegistry.h"
#include "shell/FormCatalogue.h"
#include "shell/FrmNTSetup.h"
#include "shell/FrmVerify.h"
#include "shell/frmAuthority.h"
#include "shell/frmOptions.h"
#include "tests/testkit/ProgramFixture.h"
#include "tests/testkit/RecordFixture.h"
#include "transactions/TransactionWindows.h"

#include <QListWidget>
#include <QPushButton>
#include <QSet>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

class WindowRights : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(openDatabases());
        RegisterCounterWindows();
        RegisterMasterDataWindows();
        RegisterReportWindows();
        RegisterTransactionWindows();
        RegisterMessagingWindows();
    }
    void TearDown() override
    {
        ClearWindowFactories();
        ProgramTest::TearDown();
    }
};

} // namespace

TEST_F(WindowRights, TheRightsListHoldsEveryWindowAndTheRestoreOnAFreshDatabase)
{
    ASSERT_EQ(recordtest::scalar(u"SELECT COUNT(*) FROM 보안설정"_s).toInt(), 0) << "nothing opened yet";
    frmAuthority editor;
    QListWidget *list = editor.list();
    QHash<QString, Qt::CheckState> shown;
    for (int i = 0; i < list->count(); ++i)
        shown.insert(list->item(i)->text(), list->item(i)->checkState());
    EXPECT_EQ(list->count(), FormCatalogue().size());
    for (const CataloguedForm &form : FormCatalogue()) {
        SCOPED_TRACE(form.name.toStdString());
        ASSERT_TRUE(shown.contains(form.description)) << form.description.toStdString();
        EXPECT_EQ(shown.value(form.description), form.defaultRight == 1 ? Qt::Checked : Qt::Unchecked)
            << "as it opens until the owner chooses";
    }
    for (const QString &line : {u"데이터 가져오기"_s, u"신규고객등록 및 수정"_s, u"직원등록 및 수정"_s})
        EXPECT_TRUE(shown.contains(line)) << line.toStdString();

    // Ticked before anybody opened it: stored, and guarded from then on.
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text() == u"데이터 가져오기"_s)
            list->item(i)->setCheckState(Qt::Checked);
    }
    editor.findChild<QPushButton *>(u"cmdOK"_s)->click();
    EXPECT_EQ(recordtest::scalar(u"SELECT 폼설명 || '|' || 사용권한 FROM 보안설정 WHERE 폼이름 = ?"_s,
                                 {kRestoreRightName})
                  .toString(),
              u"데이터 가져오기|1"_s);
    EXPECT_EQ(recordtest::scalar(u"SELECT COUNT(*) FROM 보안설정"_s).toInt(), 1) << "only the line changed";
}

TEST_F(WindowRights, EveryWindowTheProgramOpensStandsInTheCatalogueUnderItsCaption)
{
    // Every window the menus open, the edit dialogs of each kind, the
    // receipt and payment dialogs and the two code tables.
    std::vector<std::function<QWidget *()>> makers;
    for (const MainMenuEntry &e : MainMenuEntries()) {
        if (e.window.isEmpty() || e.window == u"frmAbout"_s)
            continue;
        const QString name = e.window;
        if (name == u"frmOptions"_s)
            makers.emplace_back([] { return new frmOptions; });
        else if (name == u"FrmVerify"_s)
            makers.emplace_back([] { return new FrmVerify; });
        else if (name == u"FrmNTSetup"_s)
            makers.emplace_back([] { return new FrmNTSetup; });
        else
            makers.emplace_back([name] { return CreateRegisteredWindow(name, nullptr); });
    }
    for (EditDialogKind kind :
         {EditDialogKind::Client, EditDialogKind::Product, EditDialogKind::Employe, EditDialogKind::CreditCard}) {
        makers.emplace_back([kind] { return CreateEditDialog(kind, nullptr); });
    }
    for (const QString &name : {u"FrmRcvSub"_s, u"FrmPaySub"_s, u"FrmCLevelAdmin"_s})
        makers.emplace_back([name] { return CreateRegisteredWindow(name, nullptr); });
    makers.emplace_back([] { return CreateSaleTypeAdmin(nullptr); });

    QSet<QString> seen{kRestoreRightName};
    for (const auto &make : makers) {
        std::unique_ptr<QWidget> window(make());
        ASSERT_NE(window, nullptr);
        SCOPED_TRACE(window->objectName().toStdString());
        const CataloguedForm *form = FindCataloguedForm(window->objectName());
        ASSERT_NE(form, nullptr) << "missing from the rights";
        EXPECT_EQ(form->description, window->windowTitle()) << "the line reads as the window's caption";
        seen.insert(form->name);
        if (!form->guardedBy.isEmpty()) {
            EXPECT_NE(FindCataloguedForm(form->guardedBy), nullptr);
        }
    }
    for (const CataloguedForm &form : FormCatalogue())
        EXPECT_TRUE(seen.contains(form.name)) << form.name.toStdString() << " is no window of the program";
}
