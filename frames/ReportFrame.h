#pragma once

#include "reportdata/ReportColumn.h"
#include "reportdata/ReportPeriod.h"
#include "screenkit/WindowContracts.h"

#include <QList>
#include <QSqlDatabase>
#include <QVariantList>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

class SumShowing;

class QAbstractButton;
class DatePairBar;
class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QVBoxLayout;
class QPushButton;
class QShortcut;
class QRadioButton;
class QToolButton;
class SpreadGrid;
struct ReportQuery;

// The frame every period report shares: the search bar with the period
// (two date boxes with up-down buttons, calendars and the chain box), the
// filter boxes with their look-ups, the option groups and check boxes, the
// four buttons and their keys (F5, F7, F8, Esc), and the result grid with
// its total row, subtotal rows, user sort, export, print and placement.
// A report window adds its filters and options in its constructor, calls
// loadFrame() at its end, and implements RefreshSheet().
class ReportFrame : public QWidget, public IPlacementBaseline
{
    Q_OBJECT

public:
    struct Config {
        QString name;                  // objectName: window, settings file, rights
        QString caption;
        QString printPrefix;           // "( 거래기간: " or "( 검색기간: "
        int orientation = 1;           // 1 portrait, 2 landscape
        double margins[4] = {0.5, 0.5, 0.5, 0.5};
        bool userSort = false;         // header-click sort
        bool fixedBorder = false;      // no resizing
        bool firstOfMonth = false;     // the first date starts on the 1st of the month
        QString workTable;             // emptied when the window closes
        QSize clientSize{925, 638};
    };

    explicit ReportFrame(const Config &config, QWidget *parent = nullptr);
    ~ReportFrame() override;

    // Runs the report for the period, filters and options and fills spList.
    virtual void RefreshSheet() = 0;

    SpreadGrid *spList() const { return m_grid; }
    void placementSettled() override;
    SpreadGrid *spDate(int index) const { return m_dates[index]; }
    QCheckBox *chkChain() const;
    QPushButton *btnView() const { return m_view; }
    QPushButton *btnExcel() const { return m_excel; }
    QPushButton *btnPrint() const { return m_print; }
    QPushButton *btnClose() const { return m_close; }
    QToolButton *udDateCng(int index, bool up) const;
    QToolButton *btnMonthView(int index) const;

    ReportPeriod period() const;
    // The click of btnView: the period question when grouping by day, then RefreshSheet.
    void viewAction();
    // The subtitle of the printed page from the date boxes as they stand.
    QString printSubTitle() const;

protected:
    // F5 (and Enter in a filter box) clicks this button instead of btnView:
    // a window whose own button stands in for the hidden view button.
    void setViewKeyButton(QPushButton *button);
    // Filter boxes: an editable combo with its find button, under a label.
    enum class FilterKind { Client, Product, Employe };
    QComboBox *addFilter(FilterKind kind, const QString &name, const QString &label, int partyKind = 0);
    // A drop-down list that cannot be typed into.
    QComboBox *addTypeCombo(const QString &label = QString());
    // An option-button array ("optSort0", "optSort1" ...) in pnlOption; a
    // click of an option runs onOption(index). The first is chosen.
    QList<QRadioButton *> addOptions(const QString &arrayName, const QString &label, const QStringList &captions);
    // A check box whose per-user setting (section "환경설정") it takes at
    // load and writes on the user's clicks, each click also viewing again.
    QCheckBox *addSettingCheck(const QString &name, const QString &caption, const QString &settingKey,
                               bool defaultValue);
    // Sets the party kind of the client filter and refills its list.
    void setPartyKind(int kind);
    // The label panel beside a filter box.
    void setFilterLabel(QComboBox *combo, const QString &text);

    // At the end of the window's constructor: loads placement and settings,
    // fills the filter lists.
    void loadFrame();
    // The first row of the search bar, where the filters and buttons are
    // added (a window adding controls of its own puts them here).
    QHBoxLayout *searchBar() const { return m_bar; }

    // Hooks.
    virtual void setupGrid() {}
    virtual void onOption(int index);
    // A user's click of a setting check box, after the setting is stored.
    virtual void onSettingCheck();
    // Day, month or year: set by grouping reports, whose view asks the period question.
    virtual bool groupsByPeriod() const { return false; }
    virtual ReportGrouping grouping() const { return ReportGrouping::Day; }

    // The codes of the filter boxes; false when a box holds a word that names
    // no record (the user has been asked for a valid choice).
    bool readFilters(ReportFilters &filters);
    int optionIndex() const;

    // Refresh helpers: empties the grid under the wait cursor with drawing off
    // until the returned guard ends.
    class RefreshGuard;
    // The columns the grid shows now, as set by showColumns.
    const ReportColumns &columns() const { return m_columns; }
    void showColumns(const ReportColumns &columns, bool widths);
    // The same columns in another order: each keeps its width, found by ID.
    void reorderColumns(const ReportColumns &columns);
    // The key columns shown merged where the column left of them is merged too.
    void setMergedColumns(const QList<int> &cols);
    // Runs the query on the connection and binds its rows with the total row
    // in the label column; false when it could not be opened or its rows
    // stopped coming part-way (the grid is then left empty; the user has
    // been told). subtotalKeyCol 0: no subtotals. expectedRows, when known,
    // lets a long fill show its progress.
    bool bindQuery(const QSqlDatabase &cn, const ReportQuery &query, int subtotalKeyCol = 0, int expectedRows = 0);
    // Rows the report made itself, with the total row.
    void bindRows(const QList<QVariantList> &rows);
    // The same, given one at a time (next false after the last), with
    // subtotals as bindQuery makes them.
    void bindRows(const std::function<bool(QVariantList &)> &next, int subtotalKeyCol, int expectedRows);
    // The same as part of the window's own showing of its sums (figures it
    // writes beside the rows): told once, when the showing ends.
    void bindRows(const std::function<bool(QVariantList &)> &next, int subtotalKeyCol, int expectedRows,
                  SumShowing &showing);
    // The total row again after a user sort.
    void appendTotalRow();
    int labelColumn() const { return m_labelCol; }
    void setLabelColumn(int col) { m_labelCol = col; }
    // After a refresh: the grid takes the focus when it holds a data row.
    void focusGridIfFilled();

    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Spreads the search bar over as many rows as the screen's width needs.
    void wrapSearchBar();
    struct Filter {
        FilterKind kind;
        QComboBox *combo;
        QToolButton *find;
        int partyKind;
        QWidget *label;
    };
    QWidget *addLabel(const QString &text);
    bool searchFilter(const Filter &f, bool browse);
    void fillFilter(const Filter &f);
    void onFocusChanged(QWidget *old, QWidget *now);
    const Filter *filterOf(QWidget *w) const;
    void exportGrid();
    void printGrid();
    QRect placementTwips() const;

    Config m_config;
    QFrame *m_search = nullptr;
    QVBoxLayout *m_barRows = nullptr;
    QHBoxLayout *m_bar = nullptr;
    int m_barInsert = 0;
    DatePairBar *m_dateBar = nullptr;
    SpreadGrid *m_dates[2] = {nullptr, nullptr};
    QPushButton *m_view = nullptr;
    QShortcut *m_viewKey = nullptr;
    QPushButton *m_viewKeyButton = nullptr;   // what F5 clicks
    QPushButton *m_excel = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_close = nullptr;
    SpreadGrid *m_grid = nullptr;
    QList<Filter> m_filters;
    QComboBox *m_type = nullptr;
    QList<QRadioButton *> m_options;
    struct SettingCheck {
        QCheckBox *box;
        QString key;
        bool defaultValue;
    };
    QList<SettingCheck> m_checks;
    ReportColumns m_columns;
    int m_labelCol = 1;
    QRect m_loadedPlacement;
    bool m_validating = false;
    bool m_loaded = false;
};

class ReportFrame::RefreshGuard
{
public:
    explicit RefreshGuard(ReportFrame *frame);
    ~RefreshGuard();
    RefreshGuard(const RefreshGuard &) = delete;
    RefreshGuard &operator=(const RefreshGuard &) = delete;

private:
    ReportFrame *m_frame;
};
