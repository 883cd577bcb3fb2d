#pragma once

#include "records/Money.h"

#include <QString>

#include <functional>
#include <QVariant>

// One row of 고객: a sales customer (고객구분 0) or a supplier (1).
// Also the owner of the party's running totals: every transaction moves
// 현재미수금 and 현재포인트 only through UpdateBalance and UpdatePoint.
class CClient
{
public:
    CClient();

    int fldCode() const { return m_code; }
    void setFldCode(int v) { m_code = v; }
    int fldSection() const { return m_section; }
    void setFldSection(int v) { m_section = v; }
    QString fldBcode() const { return m_bcode; }
    void setFldBcode(const QString &v) { m_bcode = v; }
    QString fldName() const { return m_name; }
    void setFldName(const QString &v) { m_name = v; }
    QString fldShortName() const { return m_shortName; }
    void setFldShortName(const QString &v) { m_shortName = v; }
    Money fldMoneyLeftBegin() const { return m_moneyLeftBegin; }
    // Moves the current balance by the same difference.
    void setFldMoneyLeftBegin(Money v);
    int fldPointBegin() const { return m_pointBegin; }
    // Moves the current points by the same difference.
    void setFldPointBegin(int v);
    QString fldTel1() const { return m_tel[0]; }
    void setFldTel1(const QString &v) { m_tel[0] = v; }
    QString fldTel2() const { return m_tel[1]; }
    void setFldTel2(const QString &v) { m_tel[1] = v; }
    QString fldTel3() const { return m_tel[2]; }
    void setFldTel3(const QString &v) { m_tel[2] = v; }
    QString fldTel4() const { return m_tel[3]; }
    void setFldTel4(const QString &v) { m_tel[3] = v; }
    QString fldTel5() const { return m_tel[4]; }
    void setFldTel5(const QString &v) { m_tel[4] = v; }
    QString fldTel6() const { return m_tel[5]; }
    void setFldTel6(const QString &v) { m_tel[5] = v; }
    QString fldZipCode() const { return m_zipCode; }
    void setFldZipCode(const QString &v) { m_zipCode = v; }
    QString fldAddr1() const { return m_addr1; }
    void setFldAddr1(const QString &v) { m_addr1 = v; }
    QString fldAddr2() const { return m_addr2; }
    void setFldAddr2(const QString &v) { m_addr2 = v; }
    QString fldBirthDay() const { return m_birthDay; }
    // Eight characters YYYYMMDD are stored as "YYYY-MM-DD".
    void setFldBirthDay(const QString &v);
    bool fldIsMDay() const { return m_isMDay; }
    void setFldIsMDay(bool v) { m_isMDay = v; }
    int fldLevel() const { return m_level; }
    void setFldLevel(int v) { m_level = v; }
    QString fldMemoDay() const { return m_memoDay; }
    // Eight characters YYYYMMDD are stored as "YYYY-MM-DD".
    void setFldMemoDay(const QString &v);
    QString fldCEOName() const { return m_ceoName; }
    void setFldCEOName(const QString &v) { m_ceoName = v; }
    QString fldSerialNum() const { return m_serialNum; }
    void setFldSerialNum(const QString &v) { m_serialNum = v; }
    QString fldStatus() const { return m_status; }
    void setFldStatus(const QString &v) { m_status = v; }
    QString fldItem() const { return m_item; }
    void setFldItem(const QString &v) { m_item = v; }
    QString fldMemo() const { return m_memo; }
    void setFldMemo(const QString &v) { m_memo = v; }
    int fldPointCurrent() const { return m_pointCurrent; }
    // Changes the value held; a rewrite moves the stored points only by the
    // change of the opening points, so postings made meanwhile survive.
    void setFldPointCurrent(int v) { m_pointCurrent = v; }

    void ClearField();
    // 현재미수금 of row code += cValue, in one write unit.
    bool UpdateBalance(int code, Money cValue);
    // 현재포인트 of row code += lValue, in one write unit.
    bool UpdatePoint(int code, int lValue);
    // Inserts (bNew) or rewrites the row fldCode.
    bool Save(bool bNew);
    bool Delete();

    Money fldMoneyLeftCurrent() const { return m_moneyLeftCurrent; }

    // Loads the row fldCode; false without a message when there is none.
    bool Find();
    // 고객명 of a code (-1: fldCode); "0" when there is none.
    QString GetClientName(int ClientCode = -1);
    // 현재미수금 of a code (-1: fldCode); 0 when there is none.
    Money GetBalance(int ClientCode = -1);

private:
    bool postTotal(const QString &column, int code, const QVariant &change,
                   const std::function<bool(const QVariant &)> &fits);

    int m_code = -1;
    int m_section = 0;
    QString m_bcode;
    QString m_name;
    QString m_shortName;
    Money m_moneyLeftBegin;
    int m_pointBegin = 0;
    QString m_tel[6];
    QString m_zipCode;
    QString m_addr1;
    QString m_addr2;
    QString m_birthDay;
    bool m_isMDay = false;
    int m_level = 0;
    QString m_memoDay;
    QString m_ceoName;
    QString m_serialNum;
    QString m_status;
    QString m_item;
    QString m_memo;
    int m_pointCurrent = 0;
    Money m_moneyLeftCurrent;
    QString m_regDate;
    // An opening value moved a current value past its range.
    bool m_outOfRange = false;
};
