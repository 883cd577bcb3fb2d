#pragma once

#include "frames/ReportFrame.h"

// "고객 기념일 조회": customers whose birthday or anniversary falls in a window of days.
class FrmListAnniversary : public ReportFrame
{
    Q_OBJECT

public:
    explicit FrmListAnniversary(QWidget *parent = nullptr);
    void RefreshSheet() override;

    QCheckBox *chkType(int index) const { return m_types[index]; }

private:
    void setupGrid() override;

    QCheckBox *m_types[2] = {nullptr, nullptr};
};
