#pragma once

#include <QObject>
#include <QString>

class QFrame;
class QLabel;
class QLineEdit;

// The customer panel above the sales grid: the customer of the active line
// with his stored balance and points, telephones, address, memo and days.
// It shows what was stored at the last refresh and computes nothing.
class SalesClientPanel : public QObject
{
    Q_OBJECT
public:
    // Builds the fields into the panel frame; txtClientID holds the code shown.
    SalesClientPanel(QFrame *panel, QLineEdit *txtClientID);

    // What DispClientInfo copies into a grid row.
    struct RowCopy {
        QString address;
        QString tel1;
        QString tel2;
    };

    // Shows a customer; code <= 0 leaves the panel as it is (false). True
    // when the panel was refilled; copy then holds the address and first
    // two telephones (empty when the customer is gone).
    bool DispClientInfo(int code, RowCopy *copy = nullptr);
    void ClearClientInfo();
    void ClearBalancePoint();
    // Re-reads only the balance and the points.
    void DispClientInfo_Dynamic(int code);
    // The code shown, 0 for none.
    int ShownClient() const;

private:
    // The customer could not be read: the figures show nothing.
    void showUnread();
    QLabel *field(const QString &name);

    QFrame *m_panel;
    QLineEdit *m_txtClientID;
    QLabel *m_name[2] = {nullptr, nullptr};
    QLabel *m_balance = nullptr;
    QLabel *m_point = nullptr;
    QLabel *m_tel[6] = {};
    QLabel *m_post = nullptr;
    QLabel *m_addr = nullptr;
    QLabel *m_memo = nullptr;
    QLabel *m_birthDay = nullptr;
    QLabel *m_memoDay = nullptr;
};

// "#,##0 " of a caption panel.
QString PanelAmount(double value);
