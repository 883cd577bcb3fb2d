#pragma once

#include "frames/ReportFrame.h"
#include "reportdata/SettlementListReport.h"
#include "screenkit/WindowContracts.h"

#include <QVariantList>

class QComboBox;
class QPushButton;
class SettlementDialog;

// The list of the receipts or the payments of a period: the report frame's
// period bar, party and kind filters, export and print, plus add, edit and
// delete through the entry dialog. The window mirrors the changes it makes
// itself (a new row just above the total row, an edited row in place) and
// rereads the database only when the user views again.
class SettlementListWindow : public ReportFrame, public IListWindow
{
    Q_OBJECT
public:
    struct Texts {
        QString editNone;       // "수정할 수금자료를 선택하세요."
        QString deleteNone;
        QString deleteAsk;
        QString deleteTitle;
    };

    void RefreshSheet() override;
    void ActionAdd() override;
    void ActionEdit() override;
    void ActionDelete() override;

    // The code of the active record; 0 on the total row or without rows.
    int GetSelCode() const;
    const SettlementListReport &report() const { return m_report; }

protected:
    SettlementListWindow(const Config &config, SettlementListReport report, const Texts &texts, int partyKind,
                         QWidget *parent);

    // The frame of both lists: the printed subtitle, margins and the user sort.
    static Config ListConfig(const QString &name, const QString &caption, int orientation);

    virtual SettlementDialog *makeDialog() = 0;
    // The name of that dialog: its right guards a delete from the list too.
    virtual QString dialogName() const = 0;
    virtual bool deleteRecord(int code) = 0;
    // The dialog's call-back: the cells of the saved record, in column order.
    void linkUpdate(const QVariantList &cells, bool bAdd);

    void setupGrid() override;
    void showEvent(QShowEvent *event) override;

private:
    void rewriteTotals();
    // The dialog through the access check; nullptr when refused.
    SettlementDialog *admittedDialog();
    void runDialog(SettlementDialog *dialog);

    SettlementListReport m_report;
    Texts m_texts;
    QComboBox *m_cmbType = nullptr;
    bool m_activated = false;
};
