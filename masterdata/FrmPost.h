#pragma once

#include "records/PostConnection.h"
#include "screenkit/WindowContracts.h"

#include <QDialog>

class QLineEdit;
class SpreadGrid;

// The postal-code search "우편번호 검색" on DBS/dbPost.db: by 읍/면/동 when the
// text begins with Hangul, else by postal code. The caller loads it, calls
// InitForm with its postal-code text, and takes Post and Addr at once (1),
// shows it modally (2) or tells the user that nothing was found (0).
class FrmPost : public QDialog, public IPostSearch
{
    Q_OBJECT
public:
    explicit FrmPost(QWidget *parent = nullptr);
    ~FrmPost() override;

    int InitForm(const QString &sData) override;
    QString Post() const override { return m_post; }
    QString Addr() const override { return m_addr; }

    // Searches with the text of txtInput.
    void RefreshSheet();
    // The search button and Enter in txtInput.
    void FindClicked();
    // The select button, Enter on the grid and a double-click on a row.
    void SelectClicked();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool SelectPost(int row);

    QLineEdit *m_txtInput = nullptr;
    SpreadGrid *m_spList = nullptr;
    PostConnection m_postDb;
    QString m_post;
    QString m_addr;
};
