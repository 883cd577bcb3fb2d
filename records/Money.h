#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

// A currency amount in ten-thousandths, 64 bits, as the database keeps
// money. Sums across rows are made in this type, never in double.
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

    constexpr std::int64_t units() const { return m_units; }
    double toDouble() const { return double(m_units) / kScale; }
    // The value to bind into SQL: the whole ten-thousandths as an integer
    // (1,500 won is 15000000), so the engine adds and sums money exactly.
    QVariant toVariant() const;

    // Rounded half away from zero to whole won.
    Money roundedToWon() const;
    std::int64_t wholeWon() const { return roundedToWon().m_units / kScale; }

    // Plain decimal text with a point and no grouping ("1500", "-12.5").
    QString toString() const;

    // Sums that stay within the currency's range; nullopt past it.
    std::optional<Money> plus(Money o) const;
    std::optional<Money> minus(Money o) const;

    static constexpr Money max() { return fromUnits(INT64_MAX); }
    static constexpr Money min() { return fromUnits(INT64_MIN); }

    // Unchecked: for amounts known to be far inside the range.
    constexpr Money operator+(Money o) const { return fromUnits(m_units + o.m_units); }
    constexpr Money operator-(Money o) const { return fromUnits(m_units - o.m_units); }
    constexpr Money operator-() const { return fromUnits(-m_units); }
    Money &operator+=(Money o) { m_units += o.m_units; return *this; }
    Money &operator-=(Money o) { m_units -= o.m_units; return *this; }
    constexpr auto operator<=>(const Money &) const = default;
    constexpr bool isZero() const { return m_units == 0; }

    static constexpr std::int64_t kScale = 10000;

private:
    static std::optional<Money> unitsFromDouble(double units);

    std::int64_t m_units = 0;
};

// A whole amount as "#,##0".
QString FormatWholeAmount(Money amount);

