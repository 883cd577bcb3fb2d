#pragma once

#include <QString>

// One card company with its fee rate in percent, a row of 신용카드. Code 0
// is the built-in row that stands for "no card"; it is never edited or
// deleted, and its name reads empty on the object.
class CCreditCard
{
public:
    double fldCharge() const { return m_charge; }
    void setFldCharge(double v) { m_charge = v; }
    int fldCode() const { return m_code; }
    void setFldCode(int v) { m_code = v; }
    // Empty while fldCode is 0, whatever is stored: card 0 means no card.
    QString fldName() const { return m_code == 0 ? QString() : m_name; }
    void setFldName(const QString &v) { m_name = v; }
    QString fldMemo() const { return m_memo; }
    void setFldMemo(const QString &v) { m_memo = v; }

    void ClearField();
    // Inserts (bNew, under a new code) or rewrites the row fldCode.
    bool Save(bool bNew);
    bool Delete();
    // Loads the row fldCode; false without a message when there is none.
    bool Find();
    // 카드이름 of a code (-1: fldCode); "0" when there is none. Code 0 gives
    // the stored name of the built-in row.
    QString GetCardName(int cardcode = -1);
    // 수수료율 of a code (-1: fldCode); 0 when there is none.
    double GetCharge(int cardcode = -1);

private:
    double m_charge = 0;
    int m_code = 0;
    QString m_name;
    QString m_memo;
};
