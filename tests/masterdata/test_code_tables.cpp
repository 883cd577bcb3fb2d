// The sale-category and customer-level windows: codes drawn as the highest
// plus one, delete only from the end (categories) and never the last one,
// the in-use refusals, names with quotes, and the category that the
// default-sale-category option points to, which is never deleted.

#include "masterdata/CodeTableAdmin.h"
#include "masterdata/FrmClient.h"
#include "masterdata/MasterDataWindows.h"
#include "records/modOption.h"
#include "screenkit/WindowRegistry.h"
#include "shell/Globals.h"
#include "shell/modAuthority.h"
#include "tests/testkit/RecordFixture.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/masterdata/MasterDataFixture.h"
#include "tests/testkit/ProgramFixture.h"

#include <QInputDialog>
#include <QListWidget>
#include <QMenu>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using recordtest::scalar;

class CodeTables : public MasterDataWindowTest
{
protected:
    // Answers the next input box with the text (an empty text cancels).
    static void answer(const QString &text, const QString &expectedPrompt, const QString &expectedDefault = QString())
    {
        OnNextModal([=](QWidget *w) {
            auto *box = qobject_cast<QInputDialog *>(w);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->labelText(), expectedPrompt);
            EXPECT_EQ(box->textValue(), expectedDefault);
            if (text.isEmpty()) {
                box->reject();
            } else {
                box->setTextValue(text);
                box->accept();
            }
        });
    }
    static QStringList names(const QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    static void select(QListWidget *list, int row)
    {
        list->setCurrentRow(row);
    }
};

TEST_F(CodeTables, SaleCategoriesAddAtTheEndAndDeleteOnlyTheLast)
{
    CodeTableAdmin admin(CodeTableAdmin::Kind::SaleType);
    EXPECT_EQ(admin.windowTitle(), u"판매구분 관리"_s);
    QListWidget *list = admin.List1();
    EXPECT_EQ(names(list), (QStringList{u"매장"_s, u"출장"_s}));
    EXPECT_EQ(list->currentRow(), 0) << "the first category is selected at opening";

    // Cancel adds nothing; a name with a quote is stored as typed, code 2, colour 0.
    answer(QString(), u"추가할 구분명을 입력하세요."_s);
    admin.cmdAdd_Click();
    answer(u"O'방문"_s, u"추가할 구분명을 입력하세요."_s);
    admin.cmdAdd_Click();
    EXPECT_EQ(names(list), (QStringList{u"매장"_s, u"출장"_s, u"O'방문"_s}));
    EXPECT_EQ(scalar(u"SELECT 구분코드 FROM 매출구분 WHERE 구분명 = ?"_s, {u"O'방문"_s}).toInt(), 2);
    EXPECT_EQ(scalar(u"SELECT 구분색 FROM 매출구분 WHERE 구분코드 = 2"_s).toInt(), 0);
    EXPECT_TRUE(msg.floatMessages().contains(u"자료를 추가하였습니다."_s));

    // Renaming the selected row; the same name changes nothing.
    select(list, 0);
    answer(u"매장'안"_s, u"수정할 구분명을 입력하세요."_s, u"매장"_s);
    admin.cmdUpdate_Click();
    EXPECT_EQ(list->item(0)->text(), u"매장'안"_s);
    EXPECT_EQ(scalar(u"SELECT 구분명 FROM 매출구분 WHERE 구분코드 = 0"_s).toString(), u"매장'안"_s);

    // Only the last one can go.
    select(list, 0);
    msg.expect(u"MsgInfo"_s, u"삭제는 제일 마지막 줄만 가능합니다."_s);
    admin.cmdDel_Click();

    // In use by a reservation: refused, list unchanged.
    const int client = recordtest::insertParty(u"손님"_s);
    recordtest::exec(u"INSERT INTO 예약 (예약일자, 고객코드, 판매구분) VALUES ('2026-03-01', ?, 2)"_s, {client});
    select(list, 2);
    msg.expect(u"MsgYesNo"_s, u"선택된 자료를 정말로 삭제하시겠습니까?"_s, vbYes)
        .expect(u"MsgInfo"_s, u"해당 자료가 매출등의 다른곳에서 사용되고 있어 삭제할 수 없습니다."_s);
    admin.cmdDel_Click();
    EXPECT_EQ(list->count(), 3);
    recordtest::exec(u"DELETE FROM 예약"_s);

    // No: nothing; Yes: gone, and the next one added gets that code again.
    msg.expect(u"MsgYesNo"_s, u"선택된 자료를"_s, vbNo);
    admin.cmdDel_Click();
    EXPECT_EQ(list->count(), 3);
    msg.expect(u"MsgYesNo"_s, u"선택된 자료를"_s, vbYes);
    admin.cmdDel_Click();
    EXPECT_EQ(names(list), (QStringList{u"매장'안"_s, u"출장"_s}));
    answer(u"배달"_s, u"추가할 구분명을 입력하세요."_s);
    admin.cmdAdd_Click();
    EXPECT_EQ(scalar(u"SELECT 구분코드 FROM 매출구분 WHERE 구분명 = '배달'"_s).toInt(), 2);
}

TEST_F(CodeTables, TheDefaultSaleCategoryIsNeverDeletedAndOneAlwaysStays)
{
    ASSERT_TRUE(SetOption(u"기본판매구분"_s, u"1"_s));
    CodeTableAdmin admin(CodeTableAdmin::Kind::SaleType);
    QListWidget *list = admin.List1();
    select(list, 1);
    msg.expect(u"MsgYesNo"_s, u"선택된 자료를"_s, vbYes).expect(u"MsgInfo"_s, u"기본판매구분"_s);
    admin.cmdDel_Click();
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM 매출구분"_s).toInt(), 2);

    ASSERT_TRUE(SetOption(u"기본판매구분"_s, u"0"_s));
    msg.expect(u"MsgYesNo"_s, u"선택된 자료를"_s, vbYes);
    admin.cmdDel_Click();
    EXPECT_EQ(names(list), QStringList{u"매장"_s});
    select(list, 0);
    msg.expect(u"MsgInfo"_s, u"최소 한개 이상은 남겨둬야 합니다."_s);
    admin.cmdDel_Click();
}

TEST_F(CodeTables, CustomerLevelsDeleteAnyUnusedLevelAndKeepTheGap)
{
    CodeTableAdmin admin(CodeTableAdmin::Kind::ClientLevel);
    EXPECT_EQ(admin.windowTitle(), u"고객등급 관리"_s);
    QListWidget *list = admin.List1();
    msg.expect(u"MsgInfo"_s, u"수정할 자료를 목록에서 선택하세요."_s);
    admin.cmdUpdate_Click();
    msg.expect(u"MsgInfo"_s, u"삭제할 자료를 목록에서 선택하세요."_s);
    admin.cmdDel_Click();

    answer(u"VIP"_s, u"추가할 등급명을 입력하세요."_s);
    admin.cmdAdd_Click();
    EXPECT_EQ(names(list), (QStringList{u"일반"_s, u"우수"_s, u"VIP"_s}));

    // A customer of level 0 keeps it; the unused middle level goes.
    recordtest::insertParty(u"손님"_s);
    select(list, 0);
    msg.expect(u"MsgYesNo"_s, u"선택된 자료를"_s, vbYes)
        .expect(u"MsgInfo"_s, u"해당 자료가 고객관리등의 다른곳에서 사용되고 있어 삭제할 수 없습니다."_s);
    admin.cmdDel_Click();
    select(list, 1);
    msg.expect(u"MsgYesNo"_s, u"선택된 자료를"_s, vbYes);
    admin.cmdDel_Click();
    EXPECT_EQ(names(list), (QStringList{u"일반"_s, u"VIP"_s}));
    answer(u"골드"_s, u"추가할 등급명을 입력하세요."_s);
    admin.cmdAdd_Click();
    EXPECT_EQ(scalar(u"SELECT 등급코드 FROM 고객등급 WHERE 등급명 = '골드'"_s).toInt(), 3);
    EXPECT_EQ(list->item(2)->data(Qt::UserRole).toInt(), 3);
}

TEST_F(CodeTables, OpenersReachTheWindowsThroughTheRightsCheck)
{
    // The options dialog's button: registered in 보안설정 under its caption.
    std::unique_ptr<QDialog> window(CreateSaleTypeAdmin(nullptr));
    ASSERT_NE(window, nullptr);
    OnNextModal([](QWidget *w) {
        EXPECT_EQ(w->objectName(), u"FrmSTypeAdmin"_s);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    ShowFormChecked(window.get(), true, QString(), 1, -1);
    EXPECT_EQ(scalar(u"SELECT 폼설명 FROM 보안설정 WHERE 폼이름 = 'FrmSTypeAdmin'"_s).toString(), u"판매구분 관리"_s);

    // The customer list's tool menu.
    FrmClient clients;
    EXPECT_TRUE(IsWindowRegistered(u"FrmCLevelAdmin"_s));
    OnNextModal([](QWidget *w) {
        EXPECT_EQ(w->objectName(), u"FrmCLevelAdmin"_s);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    clients.OpenLevelAdmin();
    EXPECT_EQ(scalar(u"SELECT 사용권한 FROM 보안설정 WHERE 폼이름 = 'FrmCLevelAdmin'"_s).toInt(), 1);
}

}
