#pragma once

#include "counter/SalesWindowState.h"
#include "frames/EntryWindowFrame.h"
#include "frames/EntryWindowOpener.h"
#include "screenkit/WindowContracts.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class CallerIdHook;
class MainMenuBar;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class SalesCellEntry;
class SalesClientPanel;
class SalesSheet;
class SpreadGrid;
struct MainMenuEntry;
struct SaleListFilter;

// The sales counter: the main window, one instance for the whole run.
// Closing it ends the program (DestroyApp). It holds the six regions
// (short-cut column, customer panel, filter bar, sales grid, totals row,
// bottom bar), the window keys and the closing sequence, and runs what an
// item of its menu bar (MainMenuBar, which builds the menus) was chosen
// for; the grid's concerns live in classes of their own that share its one
// sale and product record (SalesWindowState). What it shares with the other entry
// windows (placement, the first activation, the keys F3, F4, F5 and Esc, a
// party or product the quick add saved) comes from the entry-window frame.
class FrmMain : public QMainWindow,
                public EntryWindowOpener,
                public IEmployeReceiver,
                public IRingvuHost,
                public ICallerCustomerCell,
                public ISalesListWindow
{
    Q_OBJECT
public:
    static FrmMain *instance();
    ~FrmMain() override;

    QLabel *pnlUserName() const { return m_pnlUserName; }
    QAction *mnuAutoCallerId() const;
    SalesSheet *sheet() const { return m_sheet; }
    SalesCellEntry *cellEntry() const { return m_cellEntry; }
    SalesClientPanel *clientPanel() const { return m_clientPanel; }

    // The receipt amount of a grid row in pnlReceive.
    void ReadSaleDetail(int row);
    void ReadThisReceive(int row);
    // The caller's number into the sales grid's customer cell.
    int ActiveCol() const override;
    QString ActiveCellText() const override;
    bool EnterCallerNumber(const QString &number) override;
    void SetActiveCol(int col) override;

    // F4: deletes the active line's sale after asking.
    void DeleteSale();
    SalesWindowState &state() { return m_state; }
    // The menu bar's item of that name, or nullptr.
    QAction *menuItem(const QString &name) const;

    // Reads the shop name again into the name panel.
    void RefreshShopName();

    // Reloads the list: CCode <= 0 the filter bar's period, customer and
    // category (a name typed into the customer box is looked up first; the
    // list stays as it is when it names nobody or none was chosen); CCode > 0
    // every line of that customer.
    void RefreshSheet(int CCode) override;

    // The filter that RefreshSheet(CCode) uses.
    SaleListFilter CurrentFilter(int CCode) const;

    // Lays out the regions for the current size and the regions shown.
    void ArrangeControls();

    void ClearReceiveAmount();

    // Caller ID (no-ops without the caller-ID side, see CallerIdHook).
    void OpenRingvu() override;
    void CloseRingvu() override;
    void OnCallerNumber(const QString &number);
    bool InsertCallerClient(const QString &number);
    void ShowStandbyList();

    // The window's own keys (F6, F8, F9, Ctrl+Shift+F12), after the
    // frame's (F3, F4, F5, Esc): it sees each key before the control with
    // the focus, and never consumes it. True when the key was its own.
    bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);

    // Opener contract (clients and products through the frame's opener).
    void LinkUpdateEmploye(CEmploye &record, bool bAdd) override;

    // The restore menu: also offered when the database is found damaged.
    void onRestore();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    QComboBox *partyBox() const override { return m_cmbClient; }
    // A customer saved from a dialog: a new name replaces his item in the
    // customer box (and the list is read again), and the customer panel
    // shows him as saved.
    void partyEdited(CClient &record) override;

private:
    explicit FrmMain(QWidget *parent = nullptr);

    // Opening.
    void Form_Load();
    // The title and the line at the foot of the window while the server is
    // away (ServerOutage).
    void showServerAway();
    // The manual's place in the line at the foot of the window, once help
    // has handed it on.
    void showManualPlace(const QString &place);
    void buildRegions();
    void buildButtonColumn();
    void buildClientInfo();
    void buildFilterBar();
    void buildListDetail();
    // Makes the regions' controls fit the screen's width beside the button
    // column (a small screen, a large desktop font).
    void fitRegionsToScreen();
    // The shop's name as wide as its text, where the screen is short of room.
    void fitUserName();
    void InitControls();
    void Form_Activate();

    // Menus: the bar builds them and hands over the item chosen; the
    // window runs it.
    void buildMenus();
    void runMenuItem(const MainMenuEntry &entry);
    QWidget *createWindow(const QString &name);
    void openWindow(const MainMenuEntry &entry);
    // Backup, restore and the support copy: server only, every client out,
    // and the program ends once the backup program has started.
    void runToolMenu(const std::function<bool()> &launch);
    void onOptions();
    void onNetwork();
    void onHelp();
    void onRingvuEnabled(bool checked);

    // Filter bar.
    bool resolveClient(bool browse);
    void onFindClient();

    // Hide boxes.
    void applyHidePanel(QCheckBox *box, QWidget *panel, const QString &key, bool fromUser);
    void applyHideButtons(bool fromUser);
    void applyHideClientInfo(bool fromUser);
    void applyHideTotal(bool fromUser);
    void onOnlyOne();

    void onPrint();
    // F6: the receipt of the active line (new, linked, or the linked one).
    void onReceive();
    // F8: the shown customer in the customer dialog.
    void onClientEdit();
    void editShownClient();
    void buildCellEntry();
    void onCallerNumberTest();
    // The numbers of the test box, once the window is active again.
    void placeTestNumbers();

    // The program's shutdown, once, whether the window closes or is deleted.
    void destroyApp();

    SalesWindowState m_state;
    SalesSheet *m_sheet = nullptr;
    SalesClientPanel *m_clientPanel = nullptr;
    SalesCellEntry *m_cellEntry = nullptr;
    std::unique_ptr<CallerIdHook> m_callerId;

    QFrame *m_pnlButtons = nullptr;
    QFrame *m_pnlClientInfo = nullptr;
    QFrame *m_pnlListSetup = nullptr;
    QFrame *m_pnlListDetail = nullptr;
    QVBoxLayout *m_setupRows = nullptr;
    QHBoxLayout *m_setupBar = nullptr;
    QVBoxLayout *m_detailRows = nullptr;
    QHBoxLayout *m_detailBar = nullptr;
    int m_listSetupHeight = 0;    // a bar of two rows: its height
    int m_listDetailHeight = 0;
    bool m_userNameFitsText = false;
    SpreadGrid *m_spList = nullptr;
    SpreadGrid *m_spTotal = nullptr;
    QLabel *m_picLogo = nullptr;
    QLabel *m_pnlUserName = nullptr;
    QLineEdit *m_txtClientID = nullptr;
    QPushButton *m_btnClientEdit = nullptr;
    QPushButton *m_btnExit = nullptr;
    SpreadGrid *m_spDate[2] = {nullptr, nullptr};
    QComboBox *m_cmbClient = nullptr;
    QPushButton *m_btnFindClient = nullptr;
    QComboBox *m_cmbSaleType = nullptr;
    QPushButton *m_btnView = nullptr;
    QCheckBox *m_chkOnlyOne = nullptr;
    QPushButton *m_btnDelete = nullptr;
    QPushButton *m_btnReceive = nullptr;
    QPushButton *m_btnReceipt = nullptr;
    QPushButton *m_btnPrint = nullptr;
    QCheckBox *m_chkHideButtons = nullptr;
    QCheckBox *m_chkHideClientInfo = nullptr;
    QCheckBox *m_chkHideTotal = nullptr;
    QLabel *m_pnlReceive = nullptr;
    QLabel *m_lblServerAway = nullptr;
    QPushButton *m_btnUnsavedSeen = nullptr;
    QLabel *m_lblManualPlace = nullptr;

    // Numbers typed into the caller-ID test box, not yet handled.
    QStringList m_testNumbers;
    // The receipt dialog of onReceive is open.
    bool m_receiveOpen = false;

    MainMenuBar *m_menuBar = nullptr;
    QHash<QString, QPointer<QWidget>> m_modeless;

    bool m_resolvingClient = false;
    bool m_restoringHideTotal = false;
    bool m_destroyed = false;
    EntryWindowFrame m_frame{this, EntryWindowFrame::KeyPreview::Application};
};
