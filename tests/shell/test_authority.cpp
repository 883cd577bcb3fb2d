// Access rights, the administrator password and its storage.

#include "platform/PasswordRecord.h"
#include "records/modAdoDB.h"
#include "records/modOption.h"
#include "screenkit/WindowContracts.h"
#include "shell/FormCatalogue.h"
#include "shell/Globals.h"
#include "shell/FrmLogin.h"
#include "shell/frmAuthority.h"
#include "shell/frmOptions.h"
#include "shell/frmPWDInput.h"
#include "shell/modAuthority.h"
#include "shell/modOptions.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/ProgramFixture.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QSqlQuery>
#include <QtTest/QTest>
#include <openssl/evp.h>

using namespace Qt::StringLiterals;

namespace {

// A window that counts how it was shown.
class ProbeWindow : public QDialog, public ITwoModeReport
{
public:
    // Tests the per-window access rights stored in the 보안설정 table, the administrator password
    // prompt and how passwords are kept as PBKDF2 records. ShowFormChecked adds a row for each
    // window by object name, asks for the administrator password when one is set and the stored
    // right calls for it, and then shows the window. ProbeWindow records each form type it is
    // given, counts its modal showings and accepts itself at once, so exec returns without a user.
    // answerPrompt queues input for the next frmPWDInput, and right reads a window's stored right
    // back from the database; SetUp opens the databases for every test.
    explicit ProbeWindow(const QString &name, const QString &caption)
    {
        setObjectName(name);
        setWindowTitle(caption);
    }
    // Every call is appended, so tests can check both the value and how many times it was set.
    void setFormType(short formType) override { formTypes << formType; }
    QList<short> formTypes;
    // Counts only modal showings; a refused window stays at 0.
    int shownModal = 0;

protected:
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        // Accepting on a zero-delay timer lets exec enter its loop first and then end it at once,
        // so a modal show does not block the test.
        if (isModal()) {
            ++shownModal;
            QTimer::singleShot(0, this, &QDialog::accept);
        }
    }
};

class Authority : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(openDatabases());
    }

    QVariant right(const QString &name)
    {
        // Returns an invalid QVariant when there is no row for the name or the query fails; toInt
        // on that gives 0.
        QSqlQuery q(g_cnMain);
        q.prepare(u"SELECT 사용권한 FROM 보안설정 WHERE 폼이름 = ?"_s);
        q.addBindValue(name);
        return q.exec() && q.next() ? q.value(0) : QVariant();
    }

    // Answers the next administrator prompt with these texts, one per OK.
    void answerPrompt(const QStringList &typed, bool cancel = false)
    {
        // Captured by value because the handler runs later, after this function has returned.
        OnNextModal([typed, cancel](QWidget *w) {
            EXPECT_EQ(w->objectName(), u"frmPWDInput"_s);
            auto *box = w->findChild<QLineEdit *>(u"txtPWD"_s);
            for (const QString &t : typed) {
                // Once the prompt has closed, any remaining texts are not typed.
                if (!w->isVisible())
                    return;
                box->setText(t);
                QTest::keyClick(box, Qt::Key_Return);
            }
            // Escape is sent only while the prompt is still open, that is, when no typed text was
            // accepted.
            if (cancel && w->isVisible())
                QTest::keyClick(box, Qt::Key_Escape);
        });
    }
};

}

TEST_F(Authority, WithoutAdminPasswordEveryWindowOpens)
{
    ProbeWindow window(u"FrmList기간매출"_s, u"기간별 매출현황"_s);
    // With no administrator password set the window opens without a prompt; the new row takes the
    // right passed here, the caption as description and an empty memo.
    ShowFormChecked(&window, true, QString(), 1, -1);
    EXPECT_EQ(window.shownModal, 1);
    EXPECT_EQ(right(u"FrmList기간매출"_s).toInt(), 1);
    QSqlQuery q(g_cnMain);
    ASSERT_TRUE(q.exec(u"SELECT 폼설명, 메모 FROM 보안설정"_s) && q.next());
    EXPECT_EQ(q.value(0).toString(), u"기간별 매출현황"_s);
    EXPECT_EQ(q.value(1).toString(), QString());
}

TEST_F(Authority, RightOneAsksAndRegistersEvenWhenRefused)
{
    // Storing under the administrator key also updates g_sAdminPWD, which is checked next.
    ASSERT_TRUE(StorePassword(kAdminPasswordKey, u"Boss"_s));
    EXPECT_TRUE(PasswordRecord::isRecord(g_sAdminPWD));
    // The iteration count is the second '$'-separated field of the record.
    EXPECT_EQ(g_sAdminPWD.split(u'$').value(1).toInt(), PasswordRecord::defaultIterations())
        << "the strength is left to the default the kit lowers";

    // Cancel: no message, not shown, but registered.
    ProbeWindow first(u"FrmVerify"_s, u"자료검증"_s);
    // No texts and cancel set: Escape closes the prompt at once.
    answerPrompt({}, true);
    ShowFormChecked(&first, true, QString(), 1, -1);
    EXPECT_EQ(first.shownModal, 0);
    // Even after refusal the window has its row.
    EXPECT_EQ(right(u"FrmVerify"_s).toInt(), 1);

    // Mixed case typed in another case is accepted.
    ProbeWindow second(u"FrmVerify"_s, u"자료 검증"_s);
    // The stored password is "Boss" and "bOSS" is accepted, so administrator passwords compare
    // without regard to case.
    answerPrompt({u"bOSS"_s});
    // Same object name as the first window: the existing row is found and updated, not duplicated.
    ShowFormChecked(&second, true, QString(), 0, -1);
    EXPECT_EQ(second.shownModal, 1);
    QSqlQuery q(g_cnMain);
    ASSERT_TRUE(q.exec(u"SELECT COUNT(*), MAX(폼설명) FROM 보안설정"_s) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 1) << "one row per window, found without regard to case";
    EXPECT_EQ(q.value(1).toString(), u"자료 검증"_s) << "the description follows the caption";
}

TEST_F(Authority, ThreeWrongAnswers)
{
    ASSERT_TRUE(StorePassword(kAdminPasswordKey, u"Boss"_s));
    // Columns are form name, description, right and memo; a stored right of 2 must also trigger
    // the prompt.
    ASSERT_TRUE(ExecSql(g_cnMain, u"INSERT INTO 보안설정 VALUES ('FrmList포인트', '포인트', 2, '')"_s));
    ProbeWindow window(u"FrmList포인트"_s, u"포인트"_s);
    // The first two wrong answers ask for a retry; the third reports the limit and ends the
    // prompt.
    msg.expect(u"MsgInfo"_s, u"암호가 정확하지 않습니다.\r\n다시 입력하세요."_s)
        .expect(u"MsgInfo"_s, u"암호가 정확하지 않습니다.\r\n다시 입력하세요."_s)
        .expect(u"MsgInfo"_s, u"암호가 정확하지 않습니다.\r\n암호입력횟수를 초과 했습니다."_s);
    answerPrompt({u"a"_s, u"b"_s, u"c"_s});
    ShowFormChecked(&window, true, QString(), 0, -1);
    EXPECT_EQ(window.shownModal, 0) << "a right other than 0 asks too";
    EXPECT_EQ(msg.boxes().size(), 3);
}

TEST_F(Authority, FormTypeIsSetBeforeShowing)
{
    ProbeWindow window(u"FrmList미수금"_s, u"미수금"_s);
    // Form type 1 is given to the window through setFormType exactly once.
    ShowFormChecked(&window, true, QString(), 1, 1);
    EXPECT_EQ(window.formTypes, (QList<short>{1}));
    EXPECT_EQ(window.shownModal, 1);

    // A window without a form type cannot take one.
    QDialog plain;
    plain.setObjectName(u"FrmPlain"_s);
    // A plain QDialog does not implement ITwoModeReport, so asking for a form type ends in the
    // general error box.
    msg.expect(u"MsgError"_s, u"프로그램 수행도중 오류가 발생했습니다."_s);
    ShowFormChecked(&plain, true, QString(), 0, 0);
}

TEST_F(Authority, RightsEditorWritesOnlyChangedLines)
{
    // Rights 1, 0 and 5: only the first should show as ticked.
    ASSERT_TRUE(ExecSql(g_cnMain, uR"(INSERT INTO 보안설정 VALUES ('FrmA', '가', 1, ''), ('FrmB', '나', 0, ''),
                                      ('FrmC', '다', 5, ''))"_s));
    // The stored lines among those of every window of the program.
    auto line = [](QListWidget *list, const QString &description) {
        // Matches the description exactly; returns null when there is no line or more than one.
        const QList<QListWidgetItem *> found = list->findItems(description, Qt::MatchExactly);
        return found.size() == 1 ? found.first() : nullptr;
    };
    {
        frmAuthority editor;
        QListWidget *list = editor.list();
        // The list holds the three stored rows plus one line for each catalogue entry.
        ASSERT_EQ(list->count(), 3 + FormCatalogue().size());
        ASSERT_TRUE(line(list, u"가"_s) && line(list, u"나"_s) && line(list, u"다"_s));
        EXPECT_EQ(line(list, u"가"_s)->checkState(), Qt::Checked);
        // A right of 5 shows unchecked; only 1 counts as ticked.
        EXPECT_EQ(line(list, u"다"_s)->checkState(), Qt::Unchecked) << "only 1 shows ticked";
        line(list, u"나"_s)->setCheckState(Qt::Checked);
        // OK writes only changed lines: FrmB becomes 1 while FrmC keeps 5 even though it was shown
        // unchecked.
        editor.findChild<QPushButton *>(u"cmdOK"_s)->click();
    }
    EXPECT_EQ(right(u"FrmB"_s).toInt(), 1);
    EXPECT_EQ(right(u"FrmC"_s).toInt(), 5) << "an untouched line keeps its value";

    {
        frmAuthority editor;
        // Ticking and clearing all changes every line in the editor, but Cancel must discard it.
        editor.findChild<QCheckBox *>(u"chkAll"_s)->click();   // tick all
        editor.findChild<QCheckBox *>(u"chkAll"_s)->click();   // clear all
        editor.findChild<QPushButton *>(u"cmdCancel"_s)->click();
    }
    EXPECT_EQ(right(u"FrmA"_s).toInt(), 1) << "cancel writes nothing";

    {
        frmAuthority editor;
        // One click ticks every line; OK then writes 1 to all three, including FrmC, whose line
        // did change this time.
        editor.findChild<QCheckBox *>(u"chkAll"_s)->click();
        editor.findChild<QPushButton *>(u"cmdOK"_s)->click();
    }
    for (const QString &n : {u"FrmA"_s, u"FrmB"_s, u"FrmC"_s})
        EXPECT_EQ(right(n).toInt(), 1) << n.toStdString();
}

TEST_F(Authority, PasswordRecordsNeverHoldThePassword)
{
    // Mixed case plus Hangul, so the check covers upper-casing and UTF-8 encoding.
    ASSERT_TRUE(StorePassword(kAdminPasswordKey, u"MiXed한글"_s));
    const QString stored = GetOption(kAdminPasswordKey, QString());
    EXPECT_FALSE(stored.contains(u"MiXed"_s));
    // The whole record fits in 94 characters.
    EXPECT_LE(stored.size(), 94);
    const QStringList parts = stored.split(u'$');
    // The record has four fields: algorithm name, iteration count, base64 salt and base64 key.
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[0], u"PBKDF2-SHA256"_s);
    EXPECT_EQ(QByteArray::fromBase64(parts[2].toLatin1()).size(), 16);

    // An independent PBKDF2 over the upper-cased UTF-8 gives the stored key.
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    // Administrator passwords are upper-cased before hashing; the Hangul part has no case and
    // stays as it is.
    const QByteArray utf8 = u"MIXED한글"_s.toUtf8();
    // 32 bytes, the SHA-256 output length, matching the stored key.
    QByteArray key(32, '\0');
    // PKCS5_PBKDF2_HMAC returns 1 on success.
    ASSERT_EQ(PKCS5_PBKDF2_HMAC(utf8.constData(), int(utf8.size()),
                                reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
                                parts[1].toInt(), EVP_sha256(), 32, reinterpret_cast<unsigned char *>(key.data())),
              1);
    EXPECT_EQ(key.toBase64(), parts[3].toLatin1());

    // Two records of one password differ and both match it.
    const QString again = MakePasswordRecord(u"MiXed한글"_s, true);
    // Each record draws a new salt, so the same password yields different records.
    EXPECT_NE(again, stored);
    EXPECT_TRUE(PasswordMatches(again, u"mixed한글"_s, true));
    // An empty stored value accepts any text.
    EXPECT_TRUE(PasswordMatches(QString(), u"anything"_s, false));

    // The login password keeps its case.
    ASSERT_TRUE(StorePassword(kLoginPasswordKey, u"Abc"_s));
    // The login key is compared with case kept: "abc" does not match "Abc".
    EXPECT_FALSE(PasswordMatches(GetOption(kLoginPasswordKey, QString()), u"abc"_s, false));
    EXPECT_TRUE(PasswordMatches(GetOption(kLoginPasswordKey, QString()), u"Abc"_s, false));

    // An empty password clears the key.
    ASSERT_TRUE(StorePassword(kAdminPasswordKey, QString()));
    // An empty password clears the administrator record and its global copy.
    EXPECT_EQ(g_sAdminPWD, QString());
}

TEST_F(Authority, ClearPasswordsAreConvertedAtStart)
{
    // SetOption stores the raw text, so these keys hold plain passwords rather than records.
    ASSERT_TRUE(SetOption(kAdminPasswordKey, u"Old"_s));
    ASSERT_TRUE(SetOption(kLoginPasswordKey, u"Login'1"_s));
    // A value that is not a record is compared as plain text, here without regard to case.
    EXPECT_TRUE(PasswordMatches(u"Old"_s, u"oLD"_s, true)) << "accepted in any case until converted";
    // ReadOptions turns both plain passwords into records; the login record keeps the case and the
    // quote character.
    ASSERT_TRUE(ReadOptions());
    EXPECT_TRUE(PasswordRecord::isRecord(g_sAdminPWD));
    EXPECT_TRUE(PasswordMatches(g_sAdminPWD, u"old"_s, true));
    const QString login = GetOption(kLoginPasswordKey, QString());
    EXPECT_TRUE(PasswordRecord::isRecord(login));
    EXPECT_TRUE(PasswordMatches(login, u"Login'1"_s, false));
    EXPECT_FALSE(PasswordMatches(login, u"login'1"_s, false));
}

TEST_F(Authority, PromptOpensOverTheWindowThatAsked)
{
    ASSERT_TRUE(StorePassword(kAdminPasswordKey, u"Boss"_s));
    QWidget asker;
    asker.setGeometry(30, 40, 360, 260);
    asker.show();
    // The asker must be active before the prompt so the prompt can place itself over it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&asker));
    QPoint promptCentre;
    OnNextModal([&promptCentre](QWidget *w) {
        promptCentre = w->frameGeometry().center();
        QTest::keyClick(KeyTarget(w), Qt::Key_Escape);
    });
    // Escape cancels, so the confirmation returns false.
    EXPECT_FALSE(AdminPWDConfirm());
    // The two centres may differ by at most 4 pixels in Manhattan distance, which allows for frame
    // rounding.
    EXPECT_LE((promptCentre - asker.frameGeometry().center()).manhattanLength(), 4)
        << promptCentre.x() << "," << promptCentre.y();
}

TEST_F(Authority, PasswordBoxesMaskWithStars)
{
    FrmLogin login;
    frmPWDInput prompt;
    frmOptions options;
    // Six boxes: the login box, the prompt box and the four options boxes txtPWD0 to txtPWD3.
    QList<QLineEdit *> boxes{login.findChild<QLineEdit *>(u"txtPass"_s), prompt.findChild<QLineEdit *>(u"txtPWD"_s)};
    for (int i = 0; i < 4; ++i)
        boxes << options.findChild<QLineEdit *>(u"txtPWD"_s + QString::number(i));
    for (QLineEdit *box : boxes) {
        ASSERT_NE(box, nullptr);
        box->setText(u"Boss"_s);
        EXPECT_EQ(box->echoMode(), QLineEdit::Password) << box->objectName().toStdString();
        // Four typed characters must show as four stars, so each box masks with '*'.
        EXPECT_EQ(box->displayText(), u"****"_s) << box->objectName().toStdString();
    }
    // The login box's style sheet must still contain its background colour.
    EXPECT_TRUE(login.findChild<QLineEdit *>(u"txtPass"_s)->styleSheet().contains(u"#EEFFEE"_s))
        << "the login box keeps its colour";
}
