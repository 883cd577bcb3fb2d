#pragma once

#include <QDialog>

#include <array>

class OptionsOtherPage;
class OptionsPage;
class OptionsPasswordsPage;
class OptionsPointsPage;
class OptionsPrintersPage;
class OptionsSaleEntryPage;
class OptionsShopPage;
class QPushButton;
class QTabWidget;

// The options dialog: the shop's own particulars (the row of 사용자정보),
// points, the two passwords and the access rights, sale-entry defaults,
// barcode input, discount input, decimal places and the grid defaults, and
// this workstation's printers.
//
// Each tab is a page of its own (OptionsPage) that loads, checks and saves
// its values; the dialog keeps the page changes, the check of the box being
// left and the buttons. Every group of inputs carries a changed mark; Apply
// saves the marked groups in a fixed order across the pages and clears the
// mark of each group it stored. A group whose write failed keeps its mark,
// Apply then reports no success and keeps itself enabled, and OK stays
// open, so nothing the user set is taken for saved when it was not.
class frmOptions : public QDialog
{
    Q_OBJECT
public:
    explicit frmOptions(QWidget *parent = nullptr);
    ~frmOptions() override;

    // The pages of the tab control, in their order.
    enum Page { pageShop = 0, pagePoints = 1, pagePasswords = 2, pageSaleEntry = 3, pageOther = 4, pagePrinters = 5,
                pageCount };

signals:
    // A new grid row height or font size was stored: the main window applies
    // it to its open grids.
    void gridRowHeightChanged(double height);
    void gridFontSizeChanged(short size);

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Pages.
    void changePage(int page);
    void showPage(int page);
    void onTabChanged(int index);
    void setPageEnabled(int page, bool enabled);

    // Input checks of the box being left.
    bool isCheckedBox(const QObject *object) const;
    bool isPlainBox(const QObject *object) const;
    bool leaveCheck(QWidget *box);
    bool inputAccepted();

    // Saving.
    void onMarked();
    void onApply();
    void onOK();
    void Apply();

    QTabWidget *m_tbsOptions = nullptr;
    OptionsShopPage *m_shop = nullptr;
    OptionsPointsPage *m_points = nullptr;
    OptionsPasswordsPage *m_passwords = nullptr;
    OptionsSaleEntryPage *m_saleEntry = nullptr;
    OptionsOtherPage *m_other = nullptr;
    OptionsPrintersPage *m_printers = nullptr;
    std::array<OptionsPage *, pageCount> m_pages{}; // in the order of Page

    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    QPushButton *m_cmdApply = nullptr;

    bool m_loading = true;
    bool m_confirmed = false;       // the administrator password was confirmed in this opening
    bool m_closing = false;
    bool m_pageChanging = false;
    bool m_firstFocus = true;       // no input has had the cursor yet
    int m_currentPage = pageShop;
    QWidget *m_invalidBox = nullptr; // the box whose check failed, until it changes
};

// Opens the options dialog modally without the access check, as the first
// start does for a shop that is not registered yet.
void ShowOptionsFirstRun();
