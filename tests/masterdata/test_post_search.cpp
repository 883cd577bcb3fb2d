// The postal-code search on a small postal list made by the test: the
// three answers of InitForm, the window's own search and choice, a missing
// postal file, and the callers (the customer and staff dialogs, the options
// dialog).

#include "masterdata/FrmClientSub.h"
#include "masterdata/FrmEmployeSub.h"
#include "masterdata/FrmPost.h"
#include "masterdata/MasterDataWindows.h"
#include "records/PostQueries.h"
#include "screenkit/HCText.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/WindowRegistry.h"
#include "shell/frmOptions.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/ProgramFixture.h"
#include "tests/testkit/ScreenHelpers.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

class PostSearch : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(openDatabases());
        RegisterMasterDataWindows();
        // A few dozen real-looking entries: the towns of two districts.
        QString list;
        const QStringList gangnam = {u"역삼동"_s, u"삼성동"_s, u"대치동"_s, u"논현동"_s, u"압구정동"_s,
                                     u"청담동"_s, u"도곡동"_s, u"개포동"_s, u"일원동"_s, u"수서동"_s};
        for (int i = 0; i < gangnam.size(); ++i) {
            for (int part = 0; part < 2; ++part)
                list += u"135%1\t서울\t강남구\t%2\t%3~%4\n"_s.arg(100 + i * 10 + part).arg(gangnam[i])
                            .arg(part * 100 + 1).arg(part * 100 + 100);
        }
        const QStringList haeundae = {u"우동"_s, u"중동"_s, u"좌동"_s, u"송정동"_s, u"반여동"_s,
                                      u"반송동"_s, u"재송동"_s, u"석대동"_s};
        for (int i = 0; i < haeundae.size(); ++i)
            list += u"612%1\t부산\t해운대구\t%2\t\n"_s.arg(10 + i * 10, 3, 10, QChar(u'0')).arg(haeundae[i]);
        list += u"612-999\t부산\t해운대구\t마린시티동\t\n"_s;
        const QString file = folder->file(u"post.txt"_s);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(list.toUtf8());
        f.close();
        QString error;
        ASSERT_TRUE(ImportPostList(PostDatabaseFile(), file, nullptr, &error)) << error.toStdString();
    }
    void TearDown() override
    {
        ClearWindowFactories();
        ProgramTest::TearDown();
    }
    static void key(QWidget *w, Qt::Key k)
    {
        w->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(w, k);
    }
};

TEST_F(PostSearch, InitFormAnswersNothingOneOrShowTheWindow)
{
    struct Case {
        QString text;
        int result;
        QString post;
        QString addr;
        int rows;
    };
    const QList<Case> cases = {
        {u"역삼"_s, 2, {}, {}, 2},
        {u"마린"_s, 1, u"612-999"_s, u"부산 해운대구 마린시티동"_s, 1},
        {u"압구정동"_s, 2, {}, {}, 2},
        {u"송정"_s, 1, u"612-040"_s, u"부산 해운대구 송정동"_s, 1},
        {u"135171"_s, 1, u"135-171"_s, u"서울 강남구 개포동"_s, 1},   // a code searched by any part
        {u"6120"_s, 2, {}, {}, 8},
        {u"없는동"_s, 0, {}, {}, 0},
        {u"'"_s, 0, {}, {}, 0},
        {QString(), 2, {}, {}, 0},
    };
    for (const Case &c : cases) {
        FrmPost post;
        EXPECT_EQ(post.InitForm(c.text), c.result) << c.text.toStdString();
        EXPECT_EQ(post.Post(), c.post) << c.text.toStdString();
        EXPECT_EQ(post.Addr(), c.addr) << c.text.toStdString();
        auto *grid = post.findChild<SpreadGrid *>(u"spList"_s);
        EXPECT_EQ(grid->MaxRows(), c.rows) << c.text.toStdString();
    }
    // Listed by postal code.
    FrmPost post;
    ASSERT_EQ(post.InitForm(u"6120"_s), 2);
    const QStringList codes = ColumnTexts(*post.findChild<SpreadGrid *>(u"spList"_s), 1);
    QStringList sorted = codes;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(codes, sorted);

    // A single entry without a postal code (the import takes none such).
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"postfix"_s);
        db.setDatabaseName(PostDatabaseFile());
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(u"INSERT INTO Post VALUES ('', '부산', '해운대구', '빈코드동', '')"_s);
        db.close();
    }
    QSqlDatabase::removeDatabase(u"postfix"_s);
    FrmPost broken;
    msg.expect(u"MsgInfo"_s, u"데이터에 문제가 있어 우편번호를 찾을 수 없습니다."_s);
    EXPECT_EQ(broken.InitForm(u"빈코드"_s), 0);
}

TEST_F(PostSearch, TheWindowSearchesAndChooses)
{
    FrmPost post;
    ASSERT_EQ(post.InitForm(QString()), 2);
    OnNextModal([](QWidget *w) {
        auto *input = w->findChild<QLineEdit *>(u"txtInput"_s);
        auto *grid = w->findChild<SpreadGrid *>(u"spList"_s);
        EXPECT_TRUE(input->hasFocus());
        // The full search asks first; No leaves the list as it was.
        key(input, Qt::Key_Return);
        EXPECT_EQ(grid->MaxRows(), 0);
        input->setText(u"대치"_s);
        key(input, Qt::Key_Return);
        EXPECT_EQ(grid->MaxRows(), 2);
        grid->SetActiveCell(1, 2);
        key(grid, Qt::Key_Return);
    });
    msg.expect(u"MsgYesNo"_s, u"우편번호 전체 검색을 하시겠습니까?"_s, vbNo);
    post.exec();
    EXPECT_EQ(post.Post(), u"135-121"_s);
    EXPECT_EQ(post.Addr(), u"서울 강남구 대치동"_s);

    // Not found, then Esc: an earlier choice is not handed back.
    ASSERT_EQ(post.InitForm(QString()), 2);
    OnNextModal([](QWidget *w) {
        auto *input = w->findChild<QLineEdit *>(u"txtInput"_s);
        input->setText(u"없는동"_s);
        key(input, Qt::Key_Return);
        EXPECT_TRUE(input->hasFocus());
        key(input, Qt::Key_Escape);
    });
    msg.expect(u"MsgInfo"_s, u"'없는동' 를 찾을 수 없습니다."_s);
    post.exec();
    EXPECT_EQ(post.Post(), QString());
}

TEST_F(PostSearch, AMissingPostalFileIsReported)
{
    ASSERT_TRUE(QFile::remove(PostDatabaseFile()));
    FrmPost post;
    msg.expect(u"MsgWarn"_s, u"우편번호파일이 없어졌거나 옮겨졌습니다."_s);
    EXPECT_EQ(post.InitForm(u"역삼"_s), 0);
    EXPECT_EQ(msg.boxes().at(0).title, u"파일 오류"_s);
    EXPECT_TRUE(msg.boxes().at(0).text.endsWith(PostDatabaseFile()));

    // The customer dialog then tells that nothing was found and goes on.
    FrmClientSub dlg;
    dlg.show();
    auto *postBox = dlg.findChild<HCText *>(u"HCTxtPost"_s);
    postBox->setText(u"역삼"_s);
    msg.expect(u"MsgWarn"_s, u"우편번호파일"_s).expect(u"MsgInfo"_s, u"해당하는 주소가 검색되지 않습니다."_s);
    key(postBox, Qt::Key_Return);
    EXPECT_EQ(postBox->text(), QString());
}

TEST_F(PostSearch, CallersTakeTheChoiceIntoTheirBoxes)
{
    FrmClientSub dlg;
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    auto *postBox = dlg.findChild<HCText *>(u"HCTxtPost"_s);
    auto *addr = dlg.findChild<HCText *>(u"HCTxtAddr0"_s);
    auto *detail = dlg.findChild<HCText *>(u"HCTxtAddr1"_s);
    postBox->setText(u"송정"_s);
    key(postBox, Qt::Key_Return);
    EXPECT_EQ(postBox->text(), u"612-040"_s);
    EXPECT_EQ(addr->text(), u"부산 해운대구 송정동"_s);
    EXPECT_TRUE(detail->hasFocus());
    // Typing in the postal box empties the address.
    postBox->setText(u"612-04"_s);
    EXPECT_EQ(addr->text(), QString());

    // Several: the window opens and the user chooses.
    postBox->setText(u"논현"_s);
    OnNextModal([](QWidget *w) {
        auto *grid = w->findChild<SpreadGrid *>(u"spList"_s);
        grid->SetActiveCell(1, 1);
        QTest::mouseClick(w->findChild<QPushButton *>(u"btnSelect"_s), Qt::LeftButton);
    });
    QTest::mouseClick(dlg.findChild<QPushButton *>(u"btnPost"_s), Qt::LeftButton);
    EXPECT_EQ(postBox->text(), u"135-130"_s);
    EXPECT_EQ(addr->text(), u"서울 강남구 논현동"_s);

    // The options dialog's shop page uses the same window.
    frmOptions options;
    options.show();
    auto *optPost = options.findChild<QLineEdit *>(u"txtInput3"_s);
    auto *optAddr = options.findChild<QLineEdit *>(u"txtInput4"_s);
    optPost->setText(u"마린"_s);
    QTest::mouseClick(options.findChild<QPushButton *>(u"btnPost"_s), Qt::LeftButton);
    EXPECT_EQ(optPost->text(), u"612-999"_s);
    EXPECT_EQ(optAddr->text(), u"부산 해운대구 마린시티동"_s);
}

// The customer and the staff dialog share their telephone and address
// block: Enter through it, the search from the postal-code box, a new code
// emptying the street, and the telephone form of a box that is left.
TEST_F(PostSearch, ThePeopleDialogsShareTheAddressBlock)
{
    const QList<std::function<QDialog *()>> dialogs = {
        [] { return new FrmClientSub; },
        [] { return new FrmEmployeSub; },
    };
    for (const auto &make : dialogs) {
        std::unique_ptr<QDialog> dlg(make());
        const std::string name = dlg->objectName().toStdString();
        dlg->show();
        dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get())) << name;
        auto *tel = dlg->findChild<HCText *>(u"HCTxtTel1"_s);
        auto *postBox = dlg->findChild<HCText *>(u"HCTxtPost"_s);
        auto *street = dlg->findChild<HCText *>(u"HCTxtAddr0"_s);
        auto *detail = dlg->findChild<HCText *>(u"HCTxtAddr1"_s);
        ASSERT_TRUE(tel && postBox && street && detail) << name;

        // An empty telephone box skips to the postal code; an empty postal
        // code to the birthday.
        key(tel, Qt::Key_Return);
        EXPECT_EQ(FocusAfterQueue()->objectName(), u"HCTxtPost"_s) << name;
        key(postBox, Qt::Key_Return);
        EXPECT_EQ(FocusAfterQueue()->objectName(), u"mbBirthDay"_s) << name;

        // A number left in a telephone box takes the telephone form.
        key(tel, Qt::Key_0);
        tel->setText(u"0312345678"_s);
        tel->clearFocus();
        EXPECT_EQ(tel->text(), u"031-234-5678"_s) << name;

        // Enter in the postal code searches; one match fills the street and
        // leaves the cursor in the detail box.
        postBox->setText(u"송정"_s);
        key(postBox, Qt::Key_Return);
        EXPECT_EQ(postBox->text(), u"612-040"_s) << name;
        EXPECT_EQ(street->text(), u"부산 해운대구 송정동"_s) << name;
        EXPECT_EQ(FocusAfterQueue(), detail) << name;
        // With its street shown, Enter in the postal code goes on to the
        // birthday without searching again.
        key(postBox, Qt::Key_Return);
        EXPECT_EQ(FocusAfterQueue()->objectName(), u"mbBirthDay"_s) << name;
        EXPECT_EQ(street->text(), u"부산 해운대구 송정동"_s) << name;
        // Another code no longer belongs to the street shown.
        postBox->setText(u"612-04"_s);
        EXPECT_EQ(street->text(), QString()) << name;

        // The button beside the box searches as well.
        postBox->setText(u"마린"_s);
        QTest::mouseClick(dlg->findChild<QPushButton *>(u"btnPost"_s), Qt::LeftButton);
        EXPECT_EQ(postBox->text(), u"612-999"_s) << name;
        EXPECT_EQ(street->text(), u"부산 해운대구 마린시티동"_s) << name;
        EXPECT_EQ(FocusAfterQueue(), detail) << name;
    }
}

}
