// What the administrator password guards, on every path that opens it: the
// main menu, F8 and the panel's 고객수정, a customer or a staff member
// registered from the sales grid, the picker's 추가 (F2), 수정 (F3) and 삭제
// (F4), the list's own buttons, F6 and the restore. With the line ticked in
// 사용 권한 설정 (the window's own, or the list that keeps those records)
// a cancelled or wrong password opens nothing and changes nothing; the
// right one opens; unticked, it opens without a question.

#include "tests/counter/CounterFixture.h"

#include "masterdata/MasterDataWindows.h"
#include "records/modOption.h"
#include "screenkit/WindowContracts.h"
#include "shell/FormCatalogue.h"
#include "shell/Globals.h"
#include "shell/modPasswords.h"
#include "tests/testkit/LaunchRecorder.h"
#include "tests/testkit/MsgResponder.h"
#include "transactions/TransactionWindows.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

using namespace Qt::StringLiterals;
using namespace SalesCol;

namespace {

enum class Answer { Unticked, Cancelled, Wrong, Right };

const char *describe(Answer a)
{
    switch (a) {
    case Answer::Unticked: return "unticked";
    case Answer::Cancelled: return "ticked, the prompt cancelled";
    case Answer::Wrong: return "ticked, three wrong passwords";
    case Answer::Right: return "ticked, the right password";
    }
    return "";
}

class RightsPaths : public CounterTest
{
protected:
    void SetUp() override
    {
        CounterTest::SetUp();
        RegisterMasterDataWindows();
        RegisterTransactionWindows();
        g_sAdminPWD = MakePasswordRecord(u"1234"_s, true);
    }

    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w != main.data() && w->isVisible())
                w->close();
        }
        delete picker.data();
        delete clientList.data();
        CounterTest::TearDown();
    }

    // The line of 사용 권한 설정, as the owner ticks it there; every other
    // line as on a new database.
    static void tick(const QString &form, bool ticked)
    {
        ASSERT_TRUE(recordtest::exec(u"DELETE FROM 보안설정"_s));
        const CataloguedForm *entry = FindCataloguedForm(form);
        ASSERT_NE(entry, nullptr) << form.toStdString();
        ASSERT_TRUE(SaveFormRights({{form, entry->description, ticked ? 1 : 0}}, u"실패"_s));
    }

    // What a path may change: the customers and staff with their opening
    // figures, and whether the restore was started.
    QString records() const
    {
        return recordtest::scalar(u"SELECT COUNT(*) || '/' || COALESCE(SUM(초기포인트), 0) || '/' || "
                                  u"COALESCE(SUM(현재포인트), 0) || '/' || COALESCE(SUM(초기미수금), 0) FROM 고객"_s)
                   .toString()
               + u" "_s + recordtest::scalar(u"SELECT COUNT(*) FROM 직원"_s).toString() + u" "_s
               + (IsBackUpStarted() ? u"started"_s : u"-"_s);
    }

    // The customer picker of the sales grid, filled and shown.
    QDialog *openPicker()
    {
        picker = CreatePicker(PickerKind::Client, main);
        EXPECT_NE(picker.data(), nullptr);
        if (!picker)
            return nullptr;
        dynamic_cast<IPicker *>(picker.data())->FindRecords(QString());
        picker->show();
        EXPECT_TRUE(WaitFor([this] { return picker->isVisible(); }));
        return picker;
    }

    // The customer list, opened (its own line unticked) and shown.
    QDialog *openClientList()
    {
        clientList = qobject_cast<QDialog *>(CreateRegisteredWindow(u"FrmClient"_s, main));
        EXPECT_NE(clientList.data(), nullptr);
        if (!clientList)
            return nullptr;
        clientList->show();
        dynamic_cast<IListWindow *>(clientList.data())->RefreshSheet();
        SettleEvents();
        return clientList;
    }

    static void keyOnGrid(QDialog *window, Qt::Key k)
    {
        auto *grid = window->findChild<SpreadGrid *>(u"spList"_s);
        ASSERT_NE(grid, nullptr);
        ASSERT_GT(grid->MaxRows(), 0);
        grid->SetActiveCell(1, 1);
        grid->setFocus();
        QTest::keyClick(grid, k);
        SettleEvents();
    }

    QPointer<QDialog> picker;
    QPointer<QDialog> clientList;
};

// One way of getting to what is guarded.
struct Path {
    const char *name;
    QString right;          // the line of 사용 권한 설정 ticked
    QString window;         // what opens: a window of this name,
    QString question;       // or a question (answered No)
    std::function<void()> act;
};

} // namespace

TEST_F(RightsPaths, EveryPathToAGuardedWindowAsksAndARefusalOpensAndChangesNothing)
{
    const int sale = line(u"2026-03-15"_s, u"09:00"_s, kim, 10000);
    ASSERT_GT(sale, 0);
    ASSERT_TRUE(recordtest::exec(u"UPDATE 고객 SET 초기포인트 = 500, 현재포인트 = 500 WHERE 고객코드 = ?"_s, {kim}));
    open();
    LaunchRecorder launches;
    placeTool();
    // The main window active again, its grid with the focus.
    auto backToGrid = [this] {
        QApplication::setActiveWindow(main);
        main->activateWindow();
        list()->setFocus();
        ASSERT_TRUE(WaitFor([this] { return main->isActiveWindow() && list()->hasFocus(); }));
    };
    auto onStoredLine = [&] {
        backToGrid();
        clickCell(ProductName, 1);
        ASSERT_EQ(main->findChild<QWidget *>(u"txtClientID"_s)->property("text").toString().toInt(), kim)
            << "the panel shows the line's customer";
    };

    const Path paths[] = {
        {"the main menu", u"FrmClient"_s, u"FrmClient"_s, {},
         [this] { main->menuItem(u"mnuBasic_Client"_s)->trigger(); }},
        {"F8", u"FrmClient"_s, u"FrmClientSub"_s, {},
         [&] {
             onStoredLine();
             key(Qt::Key_F8);
         }},
        {"the panel's 고객수정", u"FrmClient"_s, u"FrmClientSub"_s, {},
         [&] {
             onStoredLine();
             child<QPushButton>(u"btnClientEdit"_s)->click();
         }},
        {"the edit dialog's own line, F8", u"FrmClientSub"_s, u"FrmClientSub"_s, {},
         [&] {
             onStoredLine();
             key(Qt::Key_F8);
         }},
        {"a customer registered from the grid", u"FrmClient"_s, u"FrmClientSub"_s, {},
         [&] {
             backToGrid();
             if (HasFatalFailure())
                 return;
             msg.expect(u"MsgYesNo"_s, u"[최유나] 고객을 등록하시겠습니까?"_s, vbYes);
             typeInto(ClientName, list()->MaxRows(), u"최유나"_s);
         }},
        {"a staff member registered from the grid", u"FrmEmploye"_s, u"FrmEmployeSub"_s, {},
         [&] {
             backToGrid();
             if (HasFatalFailure())
                 return;
             msg.expect(u"MsgYesNo"_s, u"[홍길동] 담당자을 등록하시겠습니까?"_s, vbYes);
             typeInto(EmployeName, 1, u"홍길동"_s);
         }},
        {"the picker's 추가 (F2)", u"FrmClient"_s, u"FrmClientSub"_s, {},
         [this] {
             if (QDialog *w = openPicker())
                 keyOnGrid(w, Qt::Key_F2);
         }},
        {"the picker's 수정 (F3)", u"FrmClient"_s, u"FrmClientSub"_s, {},
         [this] {
             if (QDialog *w = openPicker())
                 keyOnGrid(w, Qt::Key_F3);
         }},
        {"the picker's 삭제 (F4)", u"FrmClient"_s, {}, u"고객을 정말로 삭제 하시겠습니까?"_s,
         [this] {
             if (QDialog *w = openPicker())
                 keyOnGrid(w, Qt::Key_F4);
         }},
        {"the list's 수정 (F3)", u"FrmClientSub"_s, u"FrmClientSub"_s, {},
         [this] {
             if (QDialog *w = openClientList())
                 keyOnGrid(w, Qt::Key_F3);
         }},
        {"the list's 삭제 (F4)", u"FrmClientSub"_s, {}, u"고객을 정말로 삭제 하시겠습니까?"_s,
         [this] {
             if (QDialog *w = openClientList())
                 keyOnGrid(w, Qt::Key_F4);
         }},
        {"F6", u"FrmRcvSub"_s, u"FrmRcvSub"_s, {},
         [&] {
             onStoredLine();
             key(Qt::Key_F6);
         }},
        {"파일 → 데이터 가져오기", kRestoreRightName, {}, u"계속하시겠습니까?"_s,
         [this] { main->menuItem(u"mnuFile_Restore"_s)->trigger(); }},
    };

    for (const Path &p : paths) {
        for (Answer answer : {Answer::Unticked, Answer::Cancelled, Answer::Wrong, Answer::Right}) {
            SCOPED_TRACE(std::string(p.name) + ", " + describe(answer));
            tick(p.right, answer != Answer::Unticked);
            const QString before = records();
            const bool opens = answer == Answer::Unticked || answer == Answer::Right;
            bool opened = false;
            bool asked = false;
            // What opens: closed again at once, or its question answered No.
            auto armOpened = [&] {
                if (!p.window.isEmpty()) {
                    OnNextModal([&](QWidget *w) {
                        EXPECT_EQ(w->objectName(), p.window);
                        opened = true;
                        qobject_cast<QDialog *>(w)->reject();
                    });
                } else {
                    msg.expect(u"MsgYesNo"_s, p.question, vbNo);
                }
            };
            const int boxesBefore = int(msg.boxes().size());
            if (answer == Answer::Unticked) {
                armOpened();
            } else {
                OnNextModal([&](QWidget *prompt) {
                    asked = true;
                    ASSERT_EQ(prompt->objectName(), u"frmPWDInput"_s);
                    auto *box = prompt->findChild<QLineEdit *>(u"txtPWD"_s);
                    ASSERT_NE(box, nullptr);
                    switch (answer) {
                    case Answer::Cancelled:
                        QTest::keyClick(box, Qt::Key_Escape);
                        break;
                    case Answer::Wrong:
                        msg.expect(u"MsgInfo"_s, u"다시 입력하세요."_s)
                            .expect(u"MsgInfo"_s, u"다시 입력하세요."_s)
                            .expect(u"MsgInfo"_s, u"암호입력횟수를 초과 했습니다."_s);
                        for (const QString &typed : {u"1"_s, u"12"_s, u"123"_s}) {
                            box->setText(typed);
                            QTest::keyClick(box, Qt::Key_Return);
                        }
                        break;
                    default:
                        armOpened();
                        box->setText(u"1234"_s);
                        QTest::keyClick(box, Qt::Key_Return);
                        break;
                    }
                });
            }
            p.act();
            SettleEvents();
            EXPECT_EQ(asked, answer != Answer::Unticked) << "the password is asked exactly when ticked";
            if (p.window.isEmpty()) {
                bool questioned = false;
                const QList<MsgBoxCall> boxes = msg.boxes();
                for (int i = boxesBefore; i < boxes.size(); ++i)
                    questioned = questioned || boxes[i].text.contains(p.question);
                EXPECT_EQ(questioned, opens);
            } else {
                EXPECT_EQ(opened, opens);
            }
            EXPECT_EQ(msg.pending(), 0);
            if (!opens) {
                EXPECT_EQ(records(), before) << "nothing changed";
                EXPECT_TRUE(launches.requests().isEmpty());
            }
            delete picker.data();
            delete clientList.data();
            SettleEvents();
        }
    }
    EXPECT_TRUE(launches.requests().isEmpty()) << "every restore question was answered No";
}

// The password typed to open the customer list covers its own buttons: the
// list's line guards the edit dialog only outside the list.
TEST_F(RightsPaths, InsideAGuardedListItsRecordsOpenWithoutASecondQuestion)
{
    open();
    tick(u"FrmClient"_s, true);
    int prompts = 0;
    bool edited = false;
    OnNextModal([&](QWidget *prompt) {
        ++prompts;
        ASSERT_EQ(prompt->objectName(), u"frmPWDInput"_s);
        OnNextModal([&](QWidget *list) {
            ASSERT_EQ(list->objectName(), u"FrmClient"_s);
            auto *rows = list->findChild<SpreadGrid *>(u"spList"_s);
            ASSERT_TRUE(WaitFor([rows] { return rows->MaxRows() > 0; }));
            // F3 on the list: the edit dialog at once.
            OnNextModal([&](QWidget *dialog) {
                EXPECT_EQ(dialog->objectName(), u"FrmClientSub"_s);
                edited = true;
                qobject_cast<QDialog *>(dialog)->reject();
            });
            rows->SetActiveCell(1, 1);
            rows->setFocus();
            QTest::keyClick(rows, Qt::Key_F3);
            qobject_cast<QDialog *>(list)->reject();
        });
        auto *box = prompt->findChild<QLineEdit *>(u"txtPWD"_s);
        box->setText(u"1234"_s);
        QTest::keyClick(box, Qt::Key_Return);
    });
    main->menuItem(u"mnuBasic_Client"_s)->trigger();
    SettleEvents();
    EXPECT_EQ(prompts, 1);
    EXPECT_TRUE(edited);
}
