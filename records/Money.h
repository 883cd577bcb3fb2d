#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

// A currency amount in ten-thousandths, 64 bits, as the database keeps
// money. Sums across rows are made in this type, never in double.
//
// Every sum and difference is checked: one that goes past the currency's
// range (±922,337,203,685,477.5807) is no amount. It stays so through every
// later step (isHeld() is false), its text is empty and it binds as Null, so
// that it can never be shown, printed or stored as another figure; whoever
// shows a sum tells the user when it is not held (SumPastRangeText).
class Money
{
public:
    constexpr Money() = default;

    static constexpr Money fromUnits(std::int64_t tenThousandths) { Money m; m.m_units = tenThousandths; return m; }
    static constexpr Money fromWon(std::int64_t won) { return fromUnits(won * kScale); }
    // Rounds half away from zero to a ten-thousandth; nullopt for a value
    // that is not finite or lies past the currency's range.
    static std::optional<Money> fromDouble(double value);
    // Reads what the database holds, whole ten-thousandths: an integer, a
    // real (from an expression that mixed in a real; rounded half away from
    // zero to a unit) or a number as text. A Null or unreadable value is 0.
    static Money fromVariant(const QVariant &value);
    // As fromVariant, but nullopt for a value that is not a number or lies
    // past the currency's range.
    static std::optional<Money> fromStored(const QVariant &value);
    // Parses a decimal text ("-1,234.5" is accepted); nullopt when it is not
    // a number or lies past the currency's range (then *overflow is set).
    static std::optional<Money> parse(const QString &text, bool *overflow = nullptr);

    // The ten-thousandths of a held amount (0 for one past the range).
    constexpr std::int64_t units() const { return m_units; }
    // Whether this is an amount: false for a sum or difference past the
    // currency's range, or one worked out from such.
    constexpr bool isHeld() const { return !m_past; }
    // What stands for a sum past the range.
    static constexpr Money pastRange() { Money m; m.m_past = true; return m; }
    // Not a number past the range.
    double toDouble() const;
    // The value to bind into SQL: the whole ten-thousandths as an integer
    // (1,500 won is 15000000), so the engine adds and sums money exactly;
    // Null past the range.
    QVariant toVariant() const;

    // Rounded half away from zero to whole won.
    Money roundedToWon() const;
    std::int64_t wholeWon() const { return roundedToWon().m_units / kScale; }

    // Plain decimal text with a point and no grouping ("1500", "-12.5");
    // empty past the range.
    QString toString() const;

    // Sums that stay within the currency's range; nullopt past it.
    std::optional<Money> plus(Money o) const;
    std::optional<Money> minus(Money o) const;

    static constexpr Money max() { return fromUnits(INT64_MAX); }
    static constexpr Money min() { return fromUnits(INT64_MIN); }

    // Checked: past the range, or from a value past it, the result is
    // pastRange().
    constexpr Money operator+(Money o) const
    {
        std::int64_t sum = 0;
        if (m_past || o.m_past || __builtin_add_overflow(m_units, o.m_units, &sum))
            return pastRange();
        return fromUnits(sum);
    }
    constexpr Money operator-(Money o) const
    {
        std::int64_t difference = 0;
        if (m_past || o.m_past || __builtin_sub_overflow(m_units, o.m_units, &difference))
            return pastRange();
        return fromUnits(difference);
    }
    constexpr Money operator-() const { return Money() - *this; }
    Money &operator+=(Money o) { return *this = *this + o; }
    Money &operator-=(Money o) { return *this = *this - o; }
    constexpr auto operator<=>(const Money &) const = default;
    constexpr bool isZero() const { return !m_past && m_units == 0; }

    static constexpr std::int64_t kScale = 10000;

private:
    static std::optional<Money> unitsFromDouble(double units);

    std::int64_t m_units = 0;
    bool m_past = false;
};

// A whole amount as "#,##0"; empty for a sum past the range.
QString FormatWholeAmount(Money amount);

// What the user is told, once, where a sum that cannot be held would be
// shown.
QString SumPastRangeText();

