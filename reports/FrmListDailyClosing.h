#pragma once

#include <QDialog>

class DatePairBar;
class QCheckBox;
class QPushButton;
class QToolButton;
class SpreadGrid;

// "일일 결산": the end-of-day sheet. A fixed sheet of 17 rows whose value
// column is filled for the period and whose formula rows follow from it;
// it views itself each time it becomes the active window.
class FrmListDailyClosing : public QDialog
{
    Q_OBJECT

public:
    explicit FrmListDailyClosing(QWidget *parent = nullptr);

    void RefreshSheet();

    SpreadGrid *spList() const { return m_sheet; }
    SpreadGrid *spDate(int index) const { return m_dates[index]; }
    QToolButton *udDateCng(int index, bool up) const;
    QCheckBox *chkPointUse() const { return m_pointUse; }
    // How many views ran (each reads the database once).
    int viewCount() const { return m_views; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void InitSheet();
    void SetSettleFormulas();

    DatePairBar *m_bar = nullptr;
    SpreadGrid *m_dates[2] = {nullptr, nullptr};
    QCheckBox *m_pointUse = nullptr;
    QPushButton *m_view = nullptr;
    QPushButton *m_close = nullptr;
    SpreadGrid *m_sheet = nullptr;
    int m_views = 0;
    bool m_viewing = false;
    // The window lost the focus to a box of its own view: coming back is
    // no reason to view again (else a failing view would loop).
    bool m_leftDuringView = false;
};
