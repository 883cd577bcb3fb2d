#pragma once

#include <QDialog>

#include <array>

class HCText;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class SpreadGrid;

// The options dialog: the shop's own particulars (the row of 사용자정보),
// points, the two passwords and the access rights, sale-entry defaults,
// barcode input, discount input, decimal places and the grid defaults.
//
// Every group of inputs carries a changed mark; Apply saves the marked
// groups in a fixed order and clears the mark of each group it stored. A
// group whose write failed keeps its mark, Apply then reports no success
// and keeps itself enabled, and OK stays open, so nothing the user set is
// taken for saved when it was not.
class frmOptions : public QDialog
{
    Q_OBJECT
public:
    explicit frmOptions(QWidget *parent = nullptr);
    ~frmOptions() override;

    // The pages of the tab control, in their order.
    enum Page { pageShop = 0, pagePoints = 1, pagePasswords = 2, pageSaleEntry = 3, pageOther = 4 };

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
    // The groups of inputs, in the order Apply saves them.
    enum Group {
        grpShopInfo,
        grpPointAccrual,
        grpPointUse,
        grpLoginPassword,
        grpAdminPassword,
        grpDiscountInput,
        grpDecimalPlaces,
        grpDefaultSaleType,
        grpCursorAfterProduct,
        grpAutoShowCharge,
        grpGridRowHeight,
        grpGridFontSize,
        grpBarcodeInput,
        groupCount
    };

    // Building.
    void buildShopPage(QFrame *frame);
    void buildPointsPage(QFrame *frame);
    void buildPasswordPage(QFrame *frame);
    void buildSaleEntryPage(QFrame *frame);
    void buildOtherPage(QFrame *frame);
    void connectMarks();

    // Loading.
    void LoadUserInfo();
    void loadOptions();

    // Marks.
    void mark(Group group);

    // Pages.
    void changePage(int page);
    void showPage(int page);
    void onTabChanged(int index);
    void setPageEnabled(int page, bool enabled);

    // Input checks of the box being left.
    bool isCheckedBox(QObject *object) const;
    bool leaveCheck(QWidget *box);
    bool inputAccepted();

    // Shop page.
    void onPostKey();
    void onPostSearch();

    // Points page.
    void onPointTypeClicked(int index);
    void onPointCnvTypeClicked(int index);
    void applyPointTypeState();
    void applyPointCnvTypeState(bool resetOther);

    // Sale-entry page.
    void onCursorChanged(int index);
    void onSaleTypeAdmin();
    void onAuthority();

    // Other page.
    void updatePreview();

    // Saving.
    void onApply();
    void onOK();
    void Apply();
    bool SaveUserInfo();
    bool savePointAccrual();
    bool savePointUse();
    bool checkPasswordPairs();
    bool saveOption(const QString &key, const QString &value);
    bool saveSetting(const QString &key, const QString &value, const QString &section);
    bool saveGridRowHeight();
    bool saveGridFontSize();

    QTabWidget *m_tbsOptions = nullptr;
    std::array<QFrame *, 5> m_fraTabRound{};

    std::array<QLineEdit *, 10> m_txtInput{};
    QPushButton *m_btnPost = nullptr;

    std::array<QRadioButton *, 2> m_optPointType{};
    HCText *m_HCTxtPointPercent = nullptr;
    std::array<QRadioButton *, 2> m_optPointCnvType{};
    std::array<HCText *, 2> m_HCTxtPoint{};

    std::array<QLineEdit *, 4> m_txtPWD{};
    QPushButton *m_cmdAuthority = nullptr;

    QComboBox *m_cmbSaleType = nullptr;
    QPushButton *m_cmdSTypeAdmin = nullptr;
    QComboBox *m_cmbCursor = nullptr;
    QCheckBox *m_chkAutoShowCharge = nullptr;
    std::array<QRadioButton *, 2> m_optUseBarcode{};

    std::array<QRadioButton *, 2> m_OptDC{};
    std::array<QRadioButton *, 3> m_OptDecPlacesQ{};
    std::array<QRadioButton *, 3> m_OptDecPlacesP{};
    std::array<HCText *, 2> m_HCTxtGrid{};
    SpreadGrid *m_spPreview = nullptr;

    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    QPushButton *m_cmdApply = nullptr;

    std::array<bool, groupCount> m_changed{};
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
