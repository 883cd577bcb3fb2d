#pragma once

#include "shell/DataVerifier.h"

#include <QDialog>

class FrmVerifyReport;
class QProgressBar;

// Data verification and repair: recomputes line totals, balances, points
// and stock and repairs what differs, listing every repair.
class FrmVerify : public QDialog
{
    Q_OBJECT
public:
    explicit FrmVerify(QWidget *parent = nullptr);
    ~FrmVerify() override;

    FrmVerifyReport *report() const { return m_report; }
    QProgressBar *progress() const { return m_progress; }

    // One run, as the start button does it.
    void btnStart_Click();

protected:
    void done(int result) override;

private:
    void closeAndTell(const QString &text);

    DataVerifier m_verifier;
    FrmVerifyReport *m_report = nullptr;
    QProgressBar *m_progress = nullptr;
};
