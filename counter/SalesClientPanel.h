#pragma once

#include <QObject>
#include <QString>

class QFrame;
class QLabel;
class QLineEdit;

// The customer panel above the sales grid: the customer of the active line
// with his stored balance and points, telephones, address, memo and days.
// It shows what was stored at the last refresh and computes nothing.
//
// It shows a customer's name together with his figures, or nothing: one
// routine fills every field from one read of the customer, so the name and
// the figures can never be those of two reads (or of two customers). A
// customer who could not be read is shown as nothing (his code stays, for
// the next refresh to read him); no customer shows no figures at all, not
// zeros (nor does anyone while the server is away, when no figure can be
// read).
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
    // two telephones (empty when the customer is gone or not read).
    bool DispClientInfo(int code, RowCopy *copy = nullptr);
    // No customer.
    void ClearClientInfo();
    // Shows the customer again after his figures may have moved: the whole
    // panel from a new read, as DispClientInfo.
    void DispClientInfo_Dynamic(int code);
    // The code shown, 0 for none.
    int ShownClient() const;

private:
    // Every field empty but the code, the figures too.
    void showNothing();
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
