#pragma once

#include "frames/MasterEditDialog.h"
#include "records/Money.h"

#include <optional>

class HCText;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;
class SpreadGrid;

// The entry dialog of money that changes hands outside a sale line: a
// receipt from a customer or a payment to a supplier. The two are twins;
// this holds what they share (date, party with its balance, kind, card,
// amount, discount, the balance after, memo, the list button and the
// checks before a save), and each adds its record and, for a receipt, the
// card fee and the points.
class SettlementDialog : public MasterEditDialog, public IPartyDialog, public IListButtonDialog
{
    Q_OBJECT
public:
    struct Texts {
        QString name;             // objectName
        QString caption;          // window caption
        QString continueCaption;  // ChkContinueAdd
        QString listCaption;      // btnList
        QString listWindow;       // the list the list button opens
        QString dateLabel, partyLabel, typeLabel, prevLabel, amountLabel;
        QString amountBox;        // objectName of the amount box
        QString typeRequired;     // required-field caption of the kind
        QStringList kinds;
        int partyKind = 0;
    };
    ~SettlementDialog() override;

    // Puts the party's code and name into the party box and shows its balance.
    void setClientID(int code) override;
    void showListButton() override;

    QComboBox *cmbClient() const { return m_cmbClient; }
    QComboBox *cmbType() const { return m_cmbType; }
    HCText *amountBox() const { return m_txtAmount; }

    // The party code of the party box: the number before its first blank,
    // 0 when it holds no blank.
    int GetClientCode() const;

protected:
    SettlementDialog(QWidget *parent, const Texts &texts);

    // The receipt's fee and points; the payment has none.
    virtual void onKindShown(int kind) { Q_UNUSED(kind); }
    virtual void afterAmountChanged() {}
    // A card was set with its fee to be computed again.
    virtual void afterCardSet() {}
    virtual bool detailIsZero() const { return true; }
    // Checks of the receipt beyond the shared ones (the points question).
    virtual bool checkOwnInputs() { return true; }
    // The party's points; nothing when they could not be read.
    virtual void showPartyPoints(std::optional<int> points) { Q_UNUSED(points); }
    virtual void clearOwnInputs() {}

    // The shared parts of loading a stored record and of the save.
    void loadCommon(const QString &date, int client, int kind, int card, const QString &memo, Money amount,
                    Money dc);
    bool checkRequiredInputs() override;
    void clearInput() override;
    bool afterLeave(QObject *watched) override;
    bool previewKey(QObject *watched, QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

    // The edit layout: the balance rows go.
    virtual void editLayout();

    void DispBalance(int code);
    // The party could not be read: its balance and points show no figure.
    void showPartyUnread();
    void CalcBalanceNow();
    void SetCard(int code, bool recalc);
    void findCard();
    void onKindChanged(int kind);

    QString dateText() const;
    QString partyName() const;
    QString cardName() const;
    Money amount() const;
    Money discount() const;
    static Money boxMoney(const HCText *box);
    static void setBoxMoney(HCText *box, Money value);

    const Texts m_texts;
    QGridLayout *m_grid = nullptr;
    SpreadGrid *m_spDate = nullptr;
    QComboBox *m_cmbClient = nullptr;
    QToolButton *m_btnFindClient = nullptr;
    QComboBox *m_cmbType = nullptr;
    QLabel *m_pnlCardName = nullptr;
    QToolButton *m_btnFindCard = nullptr;
    HCText *m_txtBalancePrev = nullptr;
    HCText *m_txtAmount = nullptr;
    HCText *m_txtDC = nullptr;
    HCText *m_txtBalanceNow = nullptr;
    HCText *m_txtMemo = nullptr;
    QLabel *m_lblPrev = nullptr;
    QLabel *m_lblNow = nullptr;
    QPushButton *m_btnList = nullptr;
    int m_cardCode = 0;
    double m_cardRate = 0;

private:
    void stepDate(int days);
    void pickDate();
    void findClient();
    // Enter in the party box and leaving it: a search word is looked up.
    // False when it matched nothing (the user has been told).
    bool resolveParty();
    void openList();
    bool m_shownOnce = false;
    bool m_resolving = false;
};
