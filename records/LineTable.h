#pragma once

#include "records/ColumnValue.h"
#include "records/Money.h"
#include "records/writeunit/ShownLine.h"
#include "records/writeunit/WriteUnit.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class WriteUnit;

// What sale lines (매출) and purchase lines (매입) share: the columns a
// line's cell edits may write, and the running-total postings of each
// column's change. A line adds its 합계금액 to its party's 현재미수금 and
// moves its product's 현재재고 by its 수량 - off the stock for a sale, onto
// it for a purchase - and a sale line also credits its 포인트 to the
// customer. Each operation is one write unit: the line and every posting it
// causes land together or not at all.
class LineTable
{
public:
    static const LineTable &Sales();
    static const LineTable &Purchases();
    // The purchase side when purchases, else the sales side.
    static const LineTable &Side(bool purchases);

    // The side's table, its key and its date column, as the queries that
    // read the lines name them.
    const QString &table() const { return m_table; }
    const QString &key() const { return m_key; }
    const QString &dateColumn() const { return m_dateColumn; }
    // How a line's 수량 moves its product's stock: +1 onto it (a purchase),
    // -1 off it (a sale).
    double stockSign() const { return m_stockSign; }
    // The line credits its 포인트 to its customer (a sale line).
    bool carriesPoints() const { return m_points; }

    // Writes one column of the stored line `code` with the postings that its
    // change requires, and stamps 최종수정일. For "합계금액" the value is
    // first rounded to a whole amount (half away from zero) and handed back
    // through vNewValue; a "할인금액" is taken in the line's own direction
    // (TypedDiscount) and handed back the same way. A "수량" or "단가" that
    // turns the line's direction writes the discount turned with it
    // (CarriedDiscount). Only the line's data columns can be written.
    // settle, when given, runs inside the unit once the column is written,
    // with the value written (what else the change moves, such as a sale
    // line's linked receipts); false from it dooms the unit.
    using Settle = std::function<bool(WriteUnit &, const QVariant &written)>;
    bool EditCol(int code, const QString &sColName, QVariant &vNewValue, const Settle &settle = {}) const;

    // A line's amount: quantity x unit price - discount, rounded half away
    // from zero to a whole amount; nullopt when it lies past the range the
    // money columns hold.
    static std::optional<Money> LineAmount(double quantity, double price, Money discount);

    // The direction a line moves its party's balance: +1 a sale or a
    // purchase, -1 a return (quantity x unit price below 0), 0 a line
    // without an amount.
    static int Direction(double quantity, double price);
    // A discount typed for a line of quantity x unit price, as the line
    // takes it: in the line's own direction. On a return it always lowers
    // the credit (a negative amount, whichever sign it was typed with); on
    // a sale it stays as typed (a negative one adds to the sale).
    static Money TypedDiscount(double quantity, double price, Money typed);
    // The discount a line carries when its quantity or unit price changes:
    // when the line's direction turns (a sale made a return, or a return a
    // sale) the discount turns with it, so that it goes on lowering, or
    // adding to, what the line moves as it did; when quantity x unit price
    // becomes 0 the discount goes to 0 with it, so that the line's total is
    // 0 and a return's credit never comes back as a surcharge on a sale.
    static Money CarriedDiscount(double oldQuantity, double oldPrice, double quantity, double price,
                                 Money discount);

    // Why a line of quantity x unit price cannot carry the discount, or an
    // empty text: a discount takes the line's amount at most to 0, never
    // past it - a sale never becomes a credit, a return (a negative
    // quantity) never a sale - and a return never gives back more than
    // quantity x unit price. An amount added to a sale (a negative
    // discount) stays as it is given; a line of quantity x unit price 0 is
    // no sale, and takes no discount of either sign.
    static QString DiscountRefusal(double quantity, double price, Money discount);
    // Why a discount typed as a percentage of quantity x unit price cannot
    // be taken, or an empty text: more than 100 %.
    static QString PercentRefusal(double percent);

    // Writes 합계금액 of the stored line `code` as LineAmount of the quantity
    // and unit price the line shows and the discount it carries (as stored,
    // read under the unit's lock), with its balance posting, and hands the
    // amount back through total and the discount through discount. Every
    // action that changes a line's quantity, unit price or discount ends
    // here, so the line's figures are checked here: an amount past the
    // range fails the unit with the overflow error, and a discount past the
    // amount (DiscountRefusal) with its information box, so that the action
    // that brought it is refused whole. Made for a row (ShownLineScope),
    // the quantity and unit price are the row's: they are the line's as
    // stored under the unit's lock, or nothing is written (the row is older
    // than its line).
    bool EditAmount(int code, double quantity, double price, Money &total, Money *discount = nullptr) const;

    // Deletes the stored line `code` and takes back its postings. settle,
    // when given, runs first inside the unit (a sale line's linked receipts);
    // false from it dooms the unit (it has told the user, or kept its
    // failure in the unit).
    bool Delete(int code, const std::function<bool(WriteUnit &)> &settle = {}) const;

    // What a grid row shows of the stored line code: its party and product.
    ShownLine Shown(int code, int party, int product) const { return {m_table, m_key, code, party, product, {}}; }
    // ... and the figures an action takes from the row: its quantity, unit
    // price and discount.
    ShownLine Shown(int code, int party, int product, double quantity, double price, Money discount) const;

    // "매출코드 정의 오류입니다." and the text for a line that is not there.
    QString BadCodeText() const;
    QString NotFoundText(int code) const;

    // The kind of value a column holds, as a cell value is converted to it.
    using ColumnKind = ::ColumnKind;

private:

    // What the postings of a stored line are taken against.
    struct Stored {
        int client = 0;
        int product = 0;
        double quantity = 0;
        double price = 0;
        Money discount;
        Money total;
        int point = 0;
    };

    // What a column write puts into the line, made from the line as stored
    // under the unit's lock: the value, or the error or refusal that keeps
    // it from being written, and a discount written with it.
    struct Value {
        std::optional<QVariant> bound;
        ErrInfo error;
        QString refusal;
        std::optional<Money> discount;
    };
    using MakeValue = std::function<Value(const Stored &)>;

    LineTable(QString table, QString key, QString dateColumn, QHash<QString, ColumnKind> columns, double stockSign,
              bool points);

    bool writeColumn(int code, const QString &sColName, const MakeValue &make, const Settle &settle = {},
                     Value *written = nullptr) const;
    bool readStored(int code, Stored &line, bool &found, WriteUnit &unit, std::optional<bool> *held = nullptr) const;
    bool postColumn(const QString &column, const QVariant &bound, const Stored &old, WriteUnit &unit) const;

    QString m_table;
    QString m_key;
    QString m_dateColumn;
    QHash<QString, ColumnKind> m_columns;
    double m_stockSign;     // how a line's quantity moves its product's stock
    bool m_points;          // the line carries 포인트
};
