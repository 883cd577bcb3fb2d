// The new-customer dialog opened from the sales grid, on the real display
// with the program's own boxes, typed into as a hurried user types: a name
// longer than the dialog's name box typed into the entry row's 고객명 cell,
// 예 to registering it, then a click into each box followed at once by its
// text, and F2. Every text lands in the box clicked for it and is stored
// there: the length of the carried name is told (and the name cut) before
// the dialog takes input, never by a box that comes up under a click and
// takes the keys typed after it.

#include "masterdata/FrmClientSub.h"
#include "screenkit/HCText.h"
#include "tests/screen/ScreenFixture.h"

#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace {

class NewCustomerTyping : public CounterScreenTest
{
protected:
    void SetUp() override
    {
        CounterScreenTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // The program's own boxes, on the screen, answered there with keys.
        SetMsgBoxResponder({});
    }

    // Answers every box that comes with Enter (noting its text), until the
    // dialog comes; then runs typing in it.
    void answerBoxesUntilTheDialog(std::function<void(FrmClientSub *)> typing)
    {
        OnNextModal(
            [this, typing](QWidget *modal) {
                ASSERT_TRUE(WaitExposedAndActive(modal));
                if (auto *dialog = qobject_cast<FrmClientSub *>(modal)) {
                    dialogSeen = true;
                    typing(dialog);
                    return;
                }
                auto *box = qobject_cast<QMessageBox *>(modal);
                ASSERT_NE(box, nullptr) << modal->metaObject()->className();
                boxes << box->text();
                answerBoxesUntilTheDialog(typing);
                EXPECT_TRUE(RealKeys::click(Qt::Key_Return));
            },
            5000, 20000);
    }

    // A click through the X server into the box, then its text typed.
    static void clickAndType(FrmClientSub *dialog, const QString &box, const QString &text)
    {
        auto *target = dialog->findChild<HCText *>(box);
        ASSERT_NE(target, nullptr) << box.toStdString();
        EXPECT_TRUE(RealMouse::click(target, target->rect().center())) << box.toStdString();
        EXPECT_TRUE(RealKeys::type(text)) << box.toStdString();
    }

    QStringList boxes;
    bool dialogSeen = false;
};

} // namespace

TEST_F(NewCustomerTyping, EveryTextTypedAfterAClickLandsInTheBoxClicked)
{
    using namespace SalesCol;
    const QString name = u"Alexandra Montgomery Smith-Wellington Junior"_s;   // 44 letters, the name box holds 40
    ASSERT_EQ(name.size(), 44);
    openMain();
    SpreadGrid *grid = list();
    const int entryRow = grid->MaxRows();
    ASSERT_TRUE(clickCellOf(grid, ClientName, entryRow));
    ASSERT_TRUE(WaitFor([grid] { return grid->IsEditing(); }));
    ASSERT_TRUE(RealKeys::type(name));

    QMap<QString, QString> typedIn;
    answerBoxesUntilTheDialog([&](FrmClientSub *dialog) {
        clickAndType(dialog, u"HCTxtTel0"_s, u"01012345678"_s);
        clickAndType(dialog, u"HCTxtAddr0"_s, u"Seoul Mapo 12"_s);
        clickAndType(dialog, u"HCTxtAddr1"_s, u"Apt 301"_s);
        for (const QString &box : {u"HCTxtName0"_s, u"HCTxtName1"_s, u"HCTxtTel0"_s, u"HCTxtAddr0"_s, u"HCTxtAddr1"_s})
            typedIn[box] = dialog->findChild<HCText *>(box)->text();
        EXPECT_TRUE(RealKeys::click(Qt::Key_F2));
    });
    RealKeys::click(Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return dialogSeen && !grid->GetText(ClientCode, entryRow).isEmpty(); }, 30000));

    // On screen before F2, and stored.
    EXPECT_EQ(typedIn.value(u"HCTxtName0"_s), name.left(40));
    EXPECT_EQ(typedIn.value(u"HCTxtName1"_s), name.left(20));
    EXPECT_EQ(typedIn.value(u"HCTxtTel0"_s), u"010-1234-5678"_s) << "in the telephone form once left";
    EXPECT_EQ(typedIn.value(u"HCTxtAddr0"_s), u"Seoul Mapo 12"_s);
    EXPECT_EQ(typedIn.value(u"HCTxtAddr1"_s), u"Apt 301"_s);
    const int code = grid->GetText(ClientCode, entryRow).toInt();
    const auto stored = [code](const QString &column) {
        return recordtest::scalar(u"SELECT "_s + column + u" FROM 고객 WHERE 고객코드 = ?"_s, {code}).toString();
    };
    EXPECT_EQ(stored(u"고객명"_s), name.left(40));
    EXPECT_EQ(stored(u"고객약명"_s), name.left(20));
    EXPECT_EQ(stored(u"전화번호1"_s), u"010-1234-5678"_s);
    EXPECT_EQ(stored(u"주소일반"_s), u"Seoul Mapo 12"_s);
    EXPECT_EQ(stored(u"주소상세"_s), u"Apt 301"_s);

    // The question, then the name's and the short name's length, before
    // the dialog.
    ASSERT_EQ(boxes.size(), 3) << boxes.join(u" | "_s).toStdString();
    EXPECT_TRUE(boxes[0].contains(u"["_s + name + u"] 고객을 등록하시겠습니까?"_s)) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[1].contains(u"현재입력된 길이는 44이며,\r\n최대입력 길이는 40입니다."_s)
                || boxes[1].contains(u"현재입력된 길이는 44이며,\n최대입력 길이는 40입니다."_s))
        << boxes[1].toStdString();
    EXPECT_TRUE(boxes[2].contains(u"최대입력 길이는 20입니다."_s)) << boxes[2].toStdString();
}
