#pragma once

#include <QMainWindow>
#include <functional>

class QAction;
class QLabel;
class QMenu;

// The main window: one instance for the whole run. Closing it ends the
// program (DestroyApp).
class FrmMain : public QMainWindow
{
    Q_OBJECT
public:
    static FrmMain *instance();
    ~FrmMain() override;

    QLabel *pnlUserName() const { return m_pnlUserName; }
    QAction *mnuAutoCallerId() const { return m_mnuAutoCallerId; }

    // Reads the shop name again into the name panel.
    void RefreshShopName();

    // The restore menu: also offered when the database is found damaged.
    void onRestore();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    explicit FrmMain(QWidget *parent = nullptr);
    void buildMenus();
    // The program's shutdown, once, whether the window closes or is deleted.
    void destroyApp();
    QAction *addMenuItem(QMenu *menu, const QString &name, const QString &caption, void (FrmMain::*slot)());

    // Backup, restore and the support copy: server only, every client out,
    // and the program ends once the backup program has started.
    void runToolMenu(const std::function<bool()> &launch);
    void onBackUp();
    void onAfterService();
    void onVerify();
    void onNetwork();
    void onAbout();

    QLabel *m_pnlUserName = nullptr;
    QAction *m_mnuAutoCallerId = nullptr;
    QList<QAction *> m_ringvuMenus;
    bool m_destroyed = false;
};

// The shop-name line of printed lists: the caption of the main window's
// shop-name panel.
QString GetPrintShopName();
