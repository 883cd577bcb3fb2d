#pragma once

#include <QString>

// One row of 상품, a product or a service item. 현재재고 of a stock-managed
// item moves through the ledger's stock posting (Ledger::UpdateStock in
// LedgerPosting, which UpdateQuantity and the postings of a sale or
// purchase line call), through Save when the opening stock changes, and
// through the data verification's repair (DataChecks::Check_Stock); the
// shop move copies it as it stands.
class CProduct
{
public:
    bool fldNotManage() const { return m_notManage; }
    void setFldNotManage(bool v) { m_notManage = v; }
    double fldNowQuantity() const { return m_nowQuantity; }
    double fldBeginQuantity() const { return m_beginQuantity; }
    void setFldBeginQuantity(double v) { m_beginQuantity = v; }
    double fldBuyPrice() const { return m_buyPrice; }
    void setFldBuyPrice(double v) { m_buyPrice = v; }
    int fldPoint() const { return m_point; }
    void setFldPoint(int v) { m_point = v; }
    QString fldUnitName() const { return m_unitName; }
    void setFldUnitName(const QString &v) { m_unitName = v; }
    double fldSalePrice() const { return m_salePrice; }
    void setFldSalePrice(double v) { m_salePrice = v; }
    int fldCode() const { return m_code; }
    void setFldCode(int v) { m_code = v; }
    void setFldBcode(const QString &v) { m_bcode = v; }
    QString fldBcode() const { return m_bcode; }
    QString fldName() const { return m_name; }
    void setFldName(const QString &v) { m_name = v; }
    QString fldMemo() const { return m_memo; }
    void setFldMemo(const QString &v) { m_memo = v; }

    void ClearField();
    // Inserts (bNew, under a new code) or rewrites the row fldCode.
    bool Save(bool bNew);
    bool Delete();
    // Loads the row fldCode; false without a message when there is none.
    bool Find();
    // 판매단가 (bSale) or 매입단가 of a code (-1: fldCode); 0 when none.
    double GetPrice(int code, bool bSale);
    // 포인트 of a code (-1: fldCode); 0 when none.
    int GetPoint(int code);
    // 상품명 of a code (-1: fldCode); "" when none.
    QString GetProductName(int code);
    // Adds cValue to 현재재고 of a stock-managed item, in one write unit.
    bool UpdateQuantity(int code, double cValue);

private:
    // Highest stored code plus one (1 in an empty table); -1 when it cannot
    // be read. Reports its own failure.
    int NewCode();
    // Opening stock + all purchased - all sold. ok is false when a query
    // failed (already reported); the result is then 0 and must not be used.
    double CalcStock(int code, bool *ok = nullptr);

    // A new object starts with every number 0 and fldNotManage False;
    // ClearField gives the cleared state instead.
    bool m_notManage = false;
    double m_nowQuantity = 0;
    double m_beginQuantity = 0;
    double m_buyPrice = 0;
    int m_point = 0;
    QString m_unitName;
    double m_salePrice = 0;
    int m_code = 0;
    QString m_bcode;
    QString m_name;
    QString m_memo;
    QString m_regDate;
};
