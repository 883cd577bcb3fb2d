#pragma once

#include <QModelIndex>

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SpreadGrid;
struct SmsSelection;

// "문자 전송(SMS)": sales customers chosen by name, balance, birthday or
// anniversary, or no trade since a date, ticked row by row and handed to
// the messaging programs.
class FrmSMS : public QWidget
{
    Q_OBJECT
public:
    explicit FrmSMS(QWidget *parent = nullptr);

    SpreadGrid *spList() const { return m_spList; }
    SpreadGrid *spDate(int index) const { return m_spDate[index]; }
    QRadioButton *optFilter(int index) const { return m_optFilter[index]; }
    QLabel *lblCountRec() const { return m_lblCountRec; }

    // The search of the chosen kind into the grid.
    void Search();
    // Ticks (true) or unticks a row's check cell, keeping the count and
    // the row colour in step.
    void SetRowChecked(int row, bool checked);
    void ReverseRowCheck(int row);
    // Hands the ticked rows to the messaging program of kind (0 text
    // messages, 1 fax or voice); true when it was started.
    bool Trans(int kind);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // A block dragged over the list with the mouse reverses the tick of
    // every row it covers.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void onFilterChosen(int kind);
    int currentKind() const;
    bool fillSelection(SmsSelection &selection);
    void onCheckChanged(int row, bool ticked);
    void onChkAll(bool checked);
    void stepDate(int index, int days);
    void showMonthView(int index);

    QComboBox *m_cmbCLevel = nullptr;
    QRadioButton *m_optFilter[4] = {};
    QLineEdit *m_txtName = nullptr;
    QLineEdit *m_txtBalance = nullptr;
    SpreadGrid *m_spDate[3] = {};
    QPushButton *m_udDateCng[3][2] = {};
    QPushButton *m_btnMonthView[3] = {};
    QCheckBox *m_chkChain = nullptr;
    QCheckBox *m_chkBirthday[2] = {};
    QCheckBox *m_chkNoTrade = nullptr;
    QLabel *m_lblCountRec = nullptr;
    QCheckBox *m_ChkAll = nullptr;
    SpreadGrid *m_spList = nullptr;
    QLabel *m_remarkHeader = nullptr;
    int m_count = 0;
    bool m_firstActivated = false;
    bool m_settingAll = false;
    QModelIndex m_blockStart;   // the cell a drag over the list began on
};
