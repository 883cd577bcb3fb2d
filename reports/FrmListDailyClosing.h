#pragma once

#include "records/Money.h"

#include <QDialog>
#include <optional>

class DatePairBar;
class SumShowing;
struct DailyClosingFigures;
class QCheckBox;
class QPushButton;
class QToolButton;
class SpreadGrid;

// "일일 결산": the end-of-day sheet. A fixed sheet of 17 rows whose value
// column is filled for the period, its worked rows (판매금액, 입금, 기간
// 미수금, 현재 미수금) summed from it exactly; it views itself each time it
// becomes the active window. A sum that cannot be held shows no figure and
// the view tells so, once.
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
    // The rows the sheet works out from the figures read (판매금액, 입금,
    // 기간 미수금, 현재 미수금), shown through the view's showing.
    void ShowWorkedRows(std::optional<Money> opening, const DailyClosingFigures &f, SumShowing *showing);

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
