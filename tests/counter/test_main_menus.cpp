// The menus and short-cut buttons of the main window, walked through the
// table they are built from: caption, the window each opens (or its
// disabled state), modal or not, the right registered in 보안설정, the form
// type; the backup, help and options items.

#include "tests/counter/CounterFixture.h"

#include "shell/Globals.h"

#include "counter/MainMenuBar.h"
#include "counter/MainMenuTable.h"
#include "platform/InstalledFiles.h"
#include "platform/ProgramFolder.h"
#include "screenkit/WindowContracts.h"
#include "screenkit/modDateBoxes.h"
#include "shell/FormCatalogue.h"
#include "shell/frmOptions.h"
#include "shell/modOptions.h"
#include "tests/testkit/LaunchRecorder.h"
#include "tools/ProgramFolderSetup.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QtTest/QTest>

using namespace Qt::StringLiterals;

namespace {

// A window of a later folder: records the form type it was given.
class FakeWindow : public QDialog, public ITwoModeReport
{
public:
    FakeWindow(const QString &name, QWidget *parent)
        : QDialog(parent)
    {
        setObjectName(name);
        setWindowTitle(u"창 "_s + name);
        ++created[name];
    }
    void setFormType(short formType) override { m_formType = formType; }
    short m_formType = -1;
    static inline QHash<QString, int> created;
};

class MainMenus : public CounterTest
{
protected:
    void SetUp() override
    {
        CounterTest::SetUp();
        FakeWindow::created.clear();
    }

    // Registers a fake for every window the menus open that a later folder provides.
    void registerAll()
    {
        for (const MainMenuEntry &e : MainMenuEntries()) {
            if (e.action == MenuAction::Window && !IsBuiltInWindow(e.window) && !IsWindowRegistered(e.window)) {
                const QString name = e.window;
                SetWindowFactory(name, [name](QWidget *parent) { return new FakeWindow(name, parent); });
            }
        }
    }

    QVariant storedRight(const QString &window)
    {
        return recordtest::scalar(u"SELECT 사용권한 FROM 보안설정 WHERE 폼이름 = ?"_s, {window});
    }

    FakeWindow *fake(const QString &name) const
    {
        auto *w = dynamic_cast<FakeWindow *>(main->findChild<QDialog *>(name));
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
};

} // namespace

TEST_F(MainMenus, BarFollowsTheTable)
{
    open();
    // Top level, in order: the menus and the three items without a menu.
    QStringList top;
    for (QAction *a : main->menuBar()->actions())
        top << a->text();
    EXPECT_EQ(top, (QStringList{u"  파일(&F)  "_s, u"  자료등록(&I)  "_s, u"  판매현황(&S)  "_s, u"  구매현황(&B)  "_s,
                                u"  재고현황(&G)  "_s, u"  기타현황(&T)  "_s, u"  홈페이지(&P)  "_s,
                                u"  원격지원(&R)  "_s, u"  도움말(&H)  "_s, u"  종료(&X)"_s}));
    // Each menu holds its entries in the table's order, separators included.
    for (const MainMenuEntry &e : MainMenuEntries()) {
        if (e.action != MenuAction::Menu)
            continue;
        auto *menu = main->findChild<QMenu *>(e.name);
        ASSERT_NE(menu, nullptr) << e.name.toStdString();
        EXPECT_EQ(menu->title(), e.caption);
        QStringList expected;
        for (const MainMenuEntry &item : MainMenuEntries()) {
            if (item.parent == e.name)
                expected << item.caption;
        }
        QStringList shown;
        for (QAction *a : menu->actions())
            shown << (a->isSeparator() ? u"-"_s : a->text());
        EXPECT_EQ(shown, expected) << e.name.toStdString();
    }
    // Short-cut buttons: captions and the items they stand for.
    for (const ShortCutButton &b : ShortCutButtons()) {
        auto *button = child<QPushButton>(ControlArrayName(u"btnShortCut"_s, b.index));
        EXPECT_EQ(button->text(), b.caption);
        ASSERT_NE(FindMainMenuEntry(b.item), nullptr) << b.item.toStdString();
    }
}

TEST_F(MainMenus, ItemsOfWindowsNotYetThereAreDisabled)
{
    SetWindowFactory(u"FrmClient"_s, [](QWidget *p) { return new FakeWindow(u"FrmClient"_s, p); });
    open();
    for (const MainMenuEntry &e : MainMenuEntries()) {
        if (e.name.isEmpty() || e.action == MenuAction::Menu)
            continue;
        QAction *item = main->menuItem(e.name);
        ASSERT_NE(item, nullptr) << e.name.toStdString();
        bool expected = true;
        if (e.action == MenuAction::Window)
            expected = IsBuiltInWindow(e.window) || e.window == u"FrmClient"_s;
        if (e.action == MenuAction::Command)
            expected = false;
        EXPECT_EQ(item->isEnabled(), expected) << e.name.toStdString();
    }
    EXPECT_TRUE(child<QPushButton>(u"btnShortCut0"_s)->isEnabled());
    EXPECT_FALSE(child<QPushButton>(u"btnShortCut1"_s)->isEnabled());
    EXPECT_TRUE(child<QPushButton>(u"btnShortCut6"_s)->isEnabled());
}

// The bar on its own runs nothing: it hands over the table's entry of the
// item chosen (the caller-ID switch its tick), and sets each short-cut button
// as its item.
TEST_F(MainMenus, BarHandsOverTheEntryOfTheItemChosen)
{
    QWidget window;
    auto *column = new QWidget(&window);
    for (const ShortCutButton &def : ShortCutButtons())
        (new QPushButton(def.caption, column))->setObjectName(ControlArrayName(u"btnShortCut"_s, def.index));
    auto *bar = new MainMenuBar(&window);
    bar->enableShortCuts(column);
    QSet<bool> states;
    for (const ShortCutButton &def : ShortCutButtons()) {
        auto *button = column->findChild<QPushButton *>(ControlArrayName(u"btnShortCut"_s, def.index));
        ASSERT_NE(bar->item(def.item), nullptr) << def.item.toStdString();
        EXPECT_EQ(button->isEnabled(), bar->item(def.item)->isEnabled()) << def.item.toStdString();
        states << button->isEnabled();
    }
    EXPECT_EQ(states.size(), 2) << "buttons of available and of missing windows alike";

    registerAll();
    bar = new MainMenuBar(&window);
    SaveAppSetting(u"RingvuUse"_s, u"1"_s, u"Registration"_s);
    bar->initItems();
    QStringList chosen;
    QList<bool> switched;
    QObject::connect(bar, &MainMenuBar::chosen, [&chosen](const MainMenuEntry &e) { chosen << e.name; });
    QObject::connect(bar, &MainMenuBar::autoCallerIdSwitched, [&switched](bool on) { switched << on; });
    QStringList expected;
    for (const MainMenuEntry &e : MainMenuEntries()) {
        if (e.name.isEmpty() || e.action == MenuAction::Menu)
            continue;
        QAction *item = bar->item(e.name);
        ASSERT_NE(item, nullptr) << e.name.toStdString();
        if (!item->isEnabled())
            continue;
        item->trigger();
        if (e.action != MenuAction::RingvuEnabled)
            expected << e.name;
    }
    EXPECT_EQ(chosen, expected);
    EXPECT_TRUE(expected.contains(u"mnuBasic_Client"_s) && expected.contains(u"mnuExit"_s));
    EXPECT_EQ(bar->autoCallerId(), bar->item(u"mnu_RingvuEnabled"_s));
    EXPECT_EQ(switched, QList<bool>{false}) << "ticked as stored, unticked by the choice";
}

TEST_F(MainMenus, EachWindowItemOpensItsWindowAsTheTableSays)
{
    registerAll();
    open();
    for (const MainMenuEntry &e : MainMenuEntries()) {
        if (e.action != MenuAction::Window || IsBuiltInWindow(e.window))
            continue;
        SCOPED_TRACE(e.name.toStdString());
        QAction *item = main->menuItem(e.name);
        ASSERT_TRUE(item->isEnabled());
        short formType = -2;
        bool wasModal = false;
        if (e.modal) {
            OnNextModal([&](QWidget *w) {
                EXPECT_EQ(w->objectName(), e.window);
                wasModal = true;
                formType = static_cast<FakeWindow *>(w)->m_formType;
                w->close();
            });
            item->trigger();
            EXPECT_TRUE(wasModal);
        } else {
            item->trigger();
            const QList<QDialog *> open = main->findChildren<QDialog *>(e.window);
            ASSERT_EQ(open.size(), 1) << "one instance beside the main window";
            EXPECT_TRUE(open[0]->isVisible());
            EXPECT_FALSE(open[0]->isModal());
            formType = dynamic_cast<FakeWindow *>(open[0])->m_formType;
        }
        EXPECT_EQ(formType, e.formType);
        const CataloguedForm *form = FindCataloguedForm(e.window);
        ASSERT_NE(form, nullptr) << "every window of the menus has its line in the rights";
        EXPECT_EQ(storedRight(e.window), QVariant(form->defaultRight));
        EXPECT_EQ(recordtest::scalar(u"SELECT 폼설명 FROM 보안설정 WHERE 폼이름 = ?"_s, {e.window}).toString(),
                  u"창 "_s + e.window);
    }
    // Shared report windows: the purchase side switched the open window and
    // both items share one row of rights.
    for (const QString &w : {u"FrmList거래처원장"_s, u"FrmList미수금"_s, u"FrmList입금집계"_s, u"FrmList매출그래프"_s}) {
        EXPECT_EQ(FakeWindow::created.value(w), 1) << w.toStdString();
        EXPECT_EQ(fake(w)->m_formType, 1) << w.toStdString();
        EXPECT_EQ(recordtest::scalar(u"SELECT COUNT(*) FROM 보안설정 WHERE 폼이름 = ?"_s, {w}).toInt(), 1);
    }
    main->menuItem(u"mnuList_SaleReceive"_s)->trigger();
    EXPECT_EQ(fake(u"FrmList거래처원장"_s)->m_formType, 0);

    // A short-cut button runs its item.
    OnNextModal([](QWidget *w) {
        EXPECT_EQ(w->objectName(), u"FrmProduct"_s);
        w->close();
    });
    child<QPushButton>(u"btnShortCut1"_s)->click();
    EXPECT_EQ(FakeWindow::created.value(u"FrmProduct"_s), 2);
}

TEST_F(MainMenus, LowerLayerWindowsOpenModally)
{
    open();
    const struct {
        const char *item;
        const char *window;
    } cases[] = {
        {"mnuFile_Verify", "FrmVerify"},
        {"mnuFile_NetWork", "FrmNTSetup"},
        {"mnuBasic_Option", "frmOptions"},
        {"mnuHelp_About", "frmAbout"},
    };
    for (const auto &c : cases) {
        const QString window = QString::fromLatin1(c.window);
        SCOPED_TRACE(c.item);
        QString seen;
        OnNextModal([&seen](QWidget *w) {
            seen = w->objectName();
            QMetaObject::invokeMethod(w, "reject");
            w->close();
        });
        main->menuItem(QString::fromLatin1(c.item))->trigger();
        EXPECT_EQ(seen, window);
        if (window != u"frmAbout"_s) {
            EXPECT_EQ(storedRight(window), QVariant(0));
        }
    }
    // The network set-up reads the terminal number again.
    SaveAppSetting(u"단말기번호"_s, u"3"_s);
    OnNextModal([](QWidget *w) { w->close(); });
    main->menuItem(u"mnuFile_NetWork"_s)->trigger();
    EXPECT_EQ(g_sTerminalNo, u"3"_s);
}

TEST_F(MainMenus, OptionsReloadOnlyForNewDecimalPlaces)
{
    line(u"2026-03-15"_s, u"09:00"_s, kim, 1000, 1.25);
    open();
    list()->SetText(SalesCol::Memo, 1, u"표시"_s);
    // A new font size and row height reach the grids without a reload.
    OnNextModal([](QWidget *w) {
        auto *options = qobject_cast<frmOptions *>(w);
        ASSERT_NE(options, nullptr);
        emit options->gridFontSizeChanged(12);
        emit options->gridRowHeightChanged(20);
        options->reject();
    });
    main->menuItem(u"mnuBasic_Option"_s)->trigger();
    EXPECT_EQ(list()->GetText(SalesCol::Memo, 1), u"표시"_s);
    EXPECT_EQ(list()->FontSize(SalesCol::Memo, 1), 12);
    EXPECT_EQ(total()->FontSize(SalesCol::Total, 1), 12);
    EXPECT_EQ(list()->RowHeight(1), 20);
    EXPECT_EQ(list()->RowHeight(0), 22);

    // New decimal places: the list is loaded again in the new format.
    OnNextModal([](QWidget *w) {
        g_iQtyDecPlaces = 2;
        qobject_cast<QDialog *>(w)->reject();
    });
    main->menuItem(u"mnuBasic_Option"_s)->trigger();
    EXPECT_TRUE(list()->GetText(SalesCol::Memo, 1).isEmpty());
    EXPECT_EQ(list()->CellText(SalesCol::Quantity, 1), u"1.25"_s);
}

TEST_F(MainMenus, HelpOpensTheManualOrSaysItIsMissing)
{
    open();
    const QString path = ProgramPath(u"Doc/설명서.htm"_s);
    QFile::remove(path);
    msg.expect(u"MsgWarn"_s, path + u" 파일을 찾을 수 없습니다."_s);
    main->menuItem(u"mnuHelp_HanDoc"_s)->trigger();
    EXPECT_EQ(msg.boxes().last().text, path + u" 파일을 찾을 수 없습니다."_s);

    QFile manual(path);
    ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
    manual.close();
    // The window's foot line: where the manual lies, once it was handed on.
    const auto footLine = [this]() -> QString {
        auto *place = main->findChild<QLabel *>(u"lblManualPlace"_s);
        return place && place->isVisible() ? place->text() : QString();
    };
    EXPECT_EQ(footLine(), QString()) << "a missing manual was handed on to nobody";

    // Taken by a program, which may show nothing: the foot line says where
    // the manual is, without a box.
    const qsizetype boxesBefore = msg.boxes().size();
    LaunchRecorder launches;
    main->menuItem(u"mnuHelp_HanDoc"_s)->trigger();
    ASSERT_EQ(launches.requests().size(), 1);
    EXPECT_EQ(launches.requests()[0].kind, LaunchRequest::Open);
    EXPECT_EQ(launches.requests()[0].target, path);
    EXPECT_EQ(msg.boxes().size(), boxesBefore);
    EXPECT_EQ(footLine(), u"설명서는 다음 위치에 있습니다: "_s + path);

    // No program on the desktop to show it: the user is told so and where
    // it is, and the foot line keeps the place.
    LaunchRecorder failing(false);
    msg.expect(u"MsgInfo"_s, u"설명서를 열 프로그램이 없습니다.\r\n설명서는 다음 위치에 있습니다.\r\n"_s + path);
    main->menuItem(u"mnuHelp_HanDoc"_s)->trigger();
    EXPECT_EQ(failing.requests().size(), 1);
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_EQ(footLine(), u"설명서는 다음 위치에 있습니다: "_s + path);
}

// The manual the build ships, laid out into the program folder as the set-up
// tool does on every run, is what the help item opens.
TEST_F(MainMenus, HelpOpensTheManualLaidOutIntoTheFolder)
{
    open();
    const QString shipped = ShippedFilesFolderOf(qEnvironmentVariable("NURIBIT_TEST_BIN"));
    ASSERT_FALSE(shipped.isEmpty()) << "the build's shipped files";
    const QString path = ProgramPath(u"Doc/설명서.htm"_s);
    ASSERT_FALSE(QFile::exists(path));
    ProgramFolderSetup setup;
    setup.folder = ProgramFolder();
    setup.shippedFiles = shipped;
    QString error;
    ASSERT_TRUE(setup.run(&error)) << error.toStdString();

    LaunchRecorder launches;
    main->menuItem(u"mnuHelp_HanDoc"_s)->trigger();
    EXPECT_TRUE(msg.boxes().isEmpty());
    ASSERT_EQ(launches.requests().size(), 1);
    EXPECT_EQ(launches.requests()[0].kind, LaunchRequest::Open);
    EXPECT_EQ(launches.requests()[0].target, path);
    QFile opened(path);
    QFile fromBuild(shipped + u"/Doc/설명서.htm"_s);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly) && fromBuild.open(QIODevice::ReadOnly));
    const QByteArray manual = opened.readAll();
    EXPECT_EQ(manual, fromBuild.readAll());
    EXPECT_TRUE(manual.contains("<title>누리빗 사용 설명서</title>"));
}

TEST_F(MainMenus, BackupFlowsOnClientServerAndStandAlone)
{
    placeTool();
    open();
    LaunchRecorder launches;

    // A network client: the box, from the item and from the button alike.
    g_iCSType = 1;
    for (const QString &item : {u"mnuFile_BackUp"_s, u"mnuFile_Restore"_s, u"mnuFile_DBAS"_s}) {
        msg.expect(u"MsgInfo"_s, u"이기능은 서버에서만 가능합니다."_s);
        main->menuItem(item)->trigger();
    }
    msg.expect(u"MsgInfo"_s, u"이기능은 서버에서만 가능합니다."_s);
    child<QPushButton>(u"btnShortCut6"_s)->click();
    EXPECT_TRUE(launches.requests().isEmpty());

    // A server with clients: No to "모두 종료하였습니까?" does nothing.
    g_iCSType = 0;
    SaveAppSetting(u"네트워크서버"_s, u"1"_s);
    msg.expect(u"MsgYesNo"_s, u"모두 종료하였습니까?"_s, vbNo);
    main->menuItem(u"mnuFile_BackUp"_s)->trigger();
    EXPECT_TRUE(launches.requests().isEmpty());
    EXPECT_TRUE(g_cnReport.isOpen()) << "the report database is left as it was";

    // Yes, then No to the tool's own question: the program carries on.
    msg.expect(u"MsgYesNo"_s, u"모두 종료하였습니까?"_s, vbYes).expect(u"MsgYesNo"_s, u"계속하시겠습니까?"_s, vbNo);
    main->menuItem(u"mnuFile_Restore"_s)->trigger();
    EXPECT_TRUE(launches.requests().isEmpty());
    EXPECT_TRUE(main->isVisible());

    // Stand-alone: no question about clients; the tool starts and the
    // program ends without the exit-time dialog.
    SaveAppSetting(u"네트워크서버"_s, u"0"_s);
    msg.expect(u"MsgYesNo"_s, u"계속하시겠습니까?"_s, vbYes);
    main->menuItem(u"mnuFile_DBAS"_s)->trigger();
    ASSERT_EQ(launches.requests().size(), 1);
    EXPECT_EQ(launches.requests()[0].arguments, QStringList{u"AS"_s});
    EXPECT_TRUE(WaitFor([this] { return main.isNull(); }));
    EXPECT_FALSE(g_cnMain.isValid());
}
