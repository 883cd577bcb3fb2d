#pragma once

#include "records/Money.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// One sale line of 매출. Every insert, column edit and delete keeps the
// customer's 현재미수금 and 현재포인트 and the product's 현재재고 in step
// through their owners (CClient, CProduct). Each of these operations is one
// write unit: the line and every posting it causes land together or not at
// all, so a refused posting never leaves a line half posted.
class CSale
{
public:
    QString fldSaleDay() const { return m_saleDay; }
    // Eight characters YYYYMMDD are stored as "YYYY-MM-DD".
    void setFldSaleDay(const QString &v);
    QString fldSaleTime() const { return m_saleTime; }
    void setFldSaleTime(const QString &v) { m_saleTime = v; }
    int fldCCode() const { return m_cCode; }
    void setFldCCode(int v) { m_cCode = v; }
    int fldPCode() const { return m_pCode; }
    void setFldPCode(int v) { m_pCode = v; }
    double fldQuantity() const { return m_quantity; }
    void setFldQuantity(double v) { m_quantity = v; }
    double fldPrice() const { return m_price; }
    void setFldPrice(double v) { m_price = v; }
    Money fldDC() const { return m_dc; }
    void setFldDC(Money v) { m_dc = v; }
    Money fldTotal() const { return m_total; }
    // Rounded half away from zero to a whole amount.
    void setFldTotal(Money v);
    int fldSaleType() const { return m_saleType; }
    void setFldSaleType(int v) { m_saleType = v; }
    int fldECode() const { return m_eCode; }
    void setFldECode(int v) { m_eCode = v; }
    bool fldComplete() const { return m_complete; }
    void setFldComplete(bool v) { m_complete = v; }
    int fldPoint() const { return m_point; }
    void setFldPoint(int v) { m_point = v; }
    int fldCode() const { return m_code; }
    void setFldCode(int v) { m_code = v; }
    QString fldMemo() const { return m_memo; }
    void setFldMemo(const QString &v) { m_memo = v; }

    void ClearField();

    // Inserts a new line from the properties (whatever bNew says: lines are
    // only ever inserted here, and changed through EditCol), posting its
    // points, total and quantity. Afterwards fldCode holds the new number
    // and an empty fldSaleTime the current "HH:MM".
    bool Save(bool bNew);

    // What becomes of a receipt linked to a line whose customer changes: it
    // goes with the line to the new customer, its postings with it, or it
    // stays with the customer it has, no longer linked (as a delete's "No"
    // leaves it).
    enum class LinkedReceipt { Stays, Follows };
    // The answer to the question below: what becomes of the receipts it
    // was about (asked, by their codes).
    struct ReceiptAnswer {
        LinkedReceipt way = LinkedReceipt::Stays;
        QList<int> asked;
    };
    // The question asked before a line's customer changes, before any
    // write unit: when receipts of another customer than newClient are
    // linked to the line, Yes makes them follow and No lets them stay;
    // Cancel, or a read that failed (or stopped part-way), gives nothing
    // and the change is not to be made. Without such a receipt nothing is
    // asked.
    static std::optional<ReceiptAnswer> AskLinkedReceipt(int code, int newClient);

    // Writes one column of the stored line `code` with the postings that
    // its change requires, and stamps 최종수정일. For "합계금액" the value is
    // first rounded to a whole amount and handed back through vNewValue; a
    // "할인금액" is taken in the line's own direction and handed back too,
    // and a "수량" or "단가" that makes a sale a return, or a return a
    // sale, turns the discount with it (LineTable::EditCol).
    // Only the line's data columns can be written. A change of 고객코드
    // settles, in the same unit, every receipt linked to the line that
    // another customer holds, so no receipt is ever left linked to another
    // customer's line: those the question was about as receipts says, and
    // one linked since (money taken at another workstation while the
    // question was open) only unlinked, kept with its customer.
    bool EditCol(int code, const QString &sColName, QVariant &vNewValue, const ReceiptAnswer &receipts);
    // The same with nothing asked: a receipt linked to the line that
    // another customer holds stays with him, unlinked.
    bool EditCol(int code, const QString &sColName, QVariant &vNewValue)
    {
        return EditCol(code, sColName, vNewValue, ReceiptAnswer());
    }

    // Writes 합계금액 of the line as quantity x unit price - the discount the
    // line carries, rounded to a whole amount, with its postings; total
    // receives it and discount (when given) that discount, which a change
    // of the line's direction may have turned. An amount past the range
    // the money columns hold is refused with the overflow error, a
    // discount past the amount with its message, before anything is
    // written (LineTable::EditAmount).
    bool EditAmount(int code, double quantity, double price, Money &total, Money *discount = nullptr);

    // Deletes the line fldCode and takes back its postings. The receipts
    // linked to it are deleted or unlinked, as the user answers; the
    // question comes before anything is written, and only the receipts it
    // was about go with the answer (one linked since is unlinked and kept).
    bool Delete();

    // Loads the line fldCode; false without a message when there is none.
    bool Find();

    // 메모 of a line (-1: fldCode); "0" when there is no such line.
    QString GetMemo(int lSaleCode = -1);

private:
    QString m_saleDay;
    QString m_saleTime;
    int m_cCode = 0;
    int m_pCode = 0;
    double m_quantity = 0;
    double m_price = 0;
    Money m_dc;
    Money m_total;
    int m_saleType = 0;
    int m_eCode = 0;
    bool m_complete = false;
    int m_point = 0;
    int m_code = 0;
    QString m_memo;
    QString m_regDate;
};
