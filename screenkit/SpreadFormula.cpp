/*
 * Parses a row-and-column formula into a flat vector of nodes, evaluates it for a given cell
 * against a value source, shifts its absolute row references as rows are inserted or deleted, and
 * prints it back in canonical form. The nested Parser is a recursive-descent reader (expression,
 * then term, then factor) that appends each node to m_nodes and links children by index, so a
 * child always sits before its parent. m_root stays -1 when nothing parsed. Evaluation and
 * printing walk the tree from m_root and resolve relative references against the cell passed in.
 */
#include "screenkit/SpreadFormula.h"

#include "platform/PlainText.h"
#include "records/Money.h"

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

QString SpreadFormula::plainNumber(double value)
{
    // Infinity and NaN have no text, which matches the grid's "no figure".
    if (!std::isfinite(value))
        return QString();
    // Whole numbers below 1e15 in magnitude print through qint64, so 3.0 gives "3", never "3.0" or
    // an exponent.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    // Fifteen significant digits round off binary noise: 0.1 + 0.2 (0.30000000000000004) prints as
    // "0.3".
    const QString text = QString::number(value, 'g', 15);
    // 'g' falls back to exponent form for very small or very large values (1e-7 gives "1e-07").
    // Those go through DecimalText with 10 as its second argument instead.
    if (!text.contains(u'e'))
        return text;
    return DecimalText(value, 10);
}

class SpreadFormula::Parser
{
public:
    // The parser writes straight into the formula's m_nodes and m_root. m_text is held by
    // reference, so the text must outlive the parser.
    Parser(SpreadFormula &f, const QString &text) : m_f(f), m_text(text) {}

    bool run()
    {
        m_f.m_root = expression();
        skipBlanks();
        // The whole input must be used up: "1 2" parses the 1 and then fails on the leftover "2".
        return m_ok && m_f.m_root >= 0 && m_pos == m_text.size();
    }

private:
    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }
    QChar peek()
    {
        skipBlanks();
        // The character is uppercased, so 'r' and 'R' both start a reference. A null QChar marks
        // the end of the text.
        return m_pos < m_text.size() ? m_text.at(m_pos).toUpper() : QChar();
    }
    int add(Node node)
    {
        m_f.m_nodes.push_back(std::move(node));
        // A node's index is its position in m_nodes. Children are always added before the parent
        // that refers to them.
        return int(m_f.m_nodes.size()) - 1;
    }
    int fail()
    {
        // fail only clears m_ok. Every caller checks m_ok and returns -1, so a single failure
        // sinks the whole parse.
        m_ok = false;
        return -1;
    }

    int expression()
    {
        // Left associative: "8-3-2" folds each new term onto the left and builds (8-3)-2.
        int left = term();
        while (m_ok) {
            const QChar c = peek();
            if (c != u'+' && c != u'-')
                break;
            ++m_pos;
            const int right = term();
            Node n;
            n.kind = c == u'+' ? Kind::Add : Kind::Subtract;
            n.lhs = left;
            n.rhs = right;
            left = add(n);
        }
        return m_ok ? left : -1;
    }

    int term()
    {
        // Called from expression, so * and / bind tighter than + and -.
        int left = factor();
        while (m_ok) {
            const QChar c = peek();
            if (c != u'*' && c != u'/')
                break;
            ++m_pos;
            const int right = factor();
            Node n;
            n.kind = c == u'*' ? Kind::Multiply : Kind::Divide;
            n.lhs = left;
            n.rhs = right;
            left = add(n);
        }
        return m_ok ? left : -1;
    }

    int factor()
    {
        const QChar c = peek();
        if (c.isNull())
            return fail();
        // Unary signs nest through recursion: "--2" becomes Negate(Negate(2)). A plus adds no
        // node.
        if (c == u'-' || c == u'+') {
            ++m_pos;
            const int inner = factor();
            if (c == u'+')
                return inner;
            Node n;
            n.kind = Kind::Negate;
            n.lhs = inner;
            return m_ok ? add(n) : -1;
        }
        if (c == u'(') {
            ++m_pos;
            // Parentheses add no node of their own; the index of the inner expression is returned
            // as it is.
            const int inner = expression();
            if (peek() != u')')
                return fail();
            ++m_pos;
            return inner;
        }
        if (c.isDigit() || c == u'.')
            return number();
        // peek has already skipped blanks, so m_pos points at c. "sum(" also matches, and "SUM()"
        // with no arguments is accepted and sums to 0.
        if (m_text.mid(m_pos, 4).compare(u"SUM("_s, Qt::CaseInsensitive) == 0) {
            m_pos += 4;
            Node n;
            n.kind = Kind::Sum;
            if (peek() != u')') {
                for (;;) {
                    const int arg = rangeOrExpression();
                    if (!m_ok)
                        return -1;
                    n.args.push_back(arg);
                    if (peek() == u',') {
                        ++m_pos;
                        continue;
                    }
                    break;
                }
            }
            if (peek() != u')')
                return fail();
            ++m_pos;
            return add(n);
        }
        if (c == u'R') {
            Ref ref;
            if (!reference(ref))
                return fail();
            // reference has consumed the first end, so the colon is what follows it.
            if (peek() == u':')
                return fail();   // a range stands only inside SUM
            Node n;
            n.kind = Kind::Cell;
            n.a = ref;
            return add(n);
        }
        return fail();
    }

    int rangeOrExpression()
    {
        // A range is tried first. reference leaves m_ok alone, so for "R1C5+1" the position goes
        // back to start and the text is read again as an expression.
        if (peek() == u'R') {
            const qsizetype start = m_pos;
            Ref a;
            if (reference(a) && peek() == u':') {
                ++m_pos;
                skipBlanks();
                Ref b;
                if (!reference(b))
                    return fail();
                Node n;
                n.kind = Kind::Range;
                n.a = a;
                n.b = b;
                return add(n);
            }
            m_pos = start;
        }
        return expression();
    }

    int number()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && (m_text.at(m_pos).isDigit() || m_text.at(m_pos) == u'.'))
            ++m_pos;
        bool ok = false;
        const double value = m_text.mid(start, m_pos - start).toDouble(&ok);
        if (!ok)
            return fail();
        Node n;
        n.kind = Kind::Number;
        n.number = value;
        return add(n);
    }

    // R, R5, R[-1] followed by C, C5, C[2].
    bool reference(Ref &ref)
    {
        skipBlanks();
        // Blanks are skipped only before R, so "R5 C2" is not a reference.
        if (m_pos >= m_text.size() || m_text.at(m_pos).toUpper() != u'R')
            return false;
        ++m_pos;
        if (!part(ref.row, ref.rowRelative))
            return false;
        if (m_pos >= m_text.size() || m_text.at(m_pos).toUpper() != u'C')
            return false;
        ++m_pos;
        return part(ref.col, ref.colRelative);
    }

    bool part(int &value, bool &relative)
    {
        // A bracketed offset is trimmed and may be negative: "[ -1 ]" gives a relative offset of
        // -1.
        if (m_pos < m_text.size() && m_text.at(m_pos) == u'[') {
            const qsizetype close = m_text.indexOf(u']', m_pos);
            if (close < 0)
                return false;
            bool ok = false;
            value = m_text.mid(m_pos + 1, close - m_pos - 1).trimmed().toInt(&ok);
            relative = true;
            m_pos = close + 1;
            return ok;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && m_text.at(m_pos).isDigit())
            ++m_pos;
        // No digits means a relative offset of 0, so "RC10" is column 10 of the formula's own row.
        if (m_pos == start) {
            value = 0;
            relative = true;
            return true;
        }
        // Plain digits give an absolute row or column.
        value = m_text.mid(start, m_pos - start).toInt();
        relative = false;
        return value >= 0;
    }

    SpreadFormula &m_f;
    const QString &m_text;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

SpreadFormula::SpreadFormula() = default;

std::shared_ptr<SpreadFormula> SpreadFormula::parse(const QString &text)
{
    // The constructor is private, so std::make_shared cannot call it; new is used inside this
    // member instead.
    std::shared_ptr<SpreadFormula> f(new SpreadFormula);
    QString body = text.trimmed();
    // The leading "=" is optional. "=" alone, or blank text, gives nullptr.
    if (body.startsWith(u'='))
        body.remove(0, 1);
    if (body.isEmpty())
        return nullptr;
    Parser parser(*f, body);
    if (!parser.run())
        return nullptr;
    return f;
}

int SpreadFormula::resolveRow(const Ref &ref, int row)
{
    // Example: R[-1] at row 7 resolves to row 6, while R3 gives row 3 from any row.
    return ref.rowRelative ? row + ref.row : ref.row;
}

int SpreadFormula::resolveCol(const Ref &ref, int col)
{
    return ref.colRelative ? col + ref.col : ref.col;
}

double SpreadFormula::evaluate(const SpreadValueSource &source, int col, int row) const
{
    if (m_root < 0)
        return 0;
    const double value = eval(m_root, source, col, row);
    // Infinities are turned into NaN too, so any non-finite result reads as no figure.
    return std::isfinite(value) ? value : std::numeric_limits<double>::quiet_NaN();
}

double SpreadFormula::eval(int index, const SpreadValueSource &source, int col, int row) const
{
    const Node &n = m_nodes[size_t(index)];
    switch (n.kind) {
    case Kind::Number:
        return n.number;
    case Kind::Cell:
        if (!n.a.valid)
            return 0;
        return source.cellNumber(resolveCol(n.a, col), resolveRow(n.a, row));
    case Kind::Range:
        // A range only reaches eval as a SUM argument, and there it is expanded in the Sum case
        // instead.
        return 0;   // only meaningful inside SUM
    case Kind::Negate:
        return -eval(n.lhs, source, col, row);
    case Kind::Add:
        return eval(n.lhs, source, col, row) + eval(n.rhs, source, col, row);
    case Kind::Subtract:
        return eval(n.lhs, source, col, row) - eval(n.rhs, source, col, row);
    case Kind::Multiply:
        return eval(n.lhs, source, col, row) * eval(n.rhs, source, col, row);
    case Kind::Divide: {
        const double d = eval(n.rhs, source, col, row);
        // The divisor is evaluated first. A zero divisor gives 0 and the left side is then never
        // evaluated.
        return d == 0 ? 0 : eval(n.lhs, source, col, row) / d;
    }
    case Kind::Sum: {
        // Summed in fixed point, so that a column of amounts adds up exactly.
        // A value money cannot hold (no figure, or past its range) and a
        // total past the range make the sum no figure.
        Money total;
        const auto add = [&total](double value) {
            const std::optional<Money> amount = Money::fromDouble(value);
            total += amount ? *amount : Money::pastRange();
        };
        for (int arg : n.args) {
            const Node &a = m_nodes[size_t(arg)];
            if (a.kind != Kind::Range) {
                add(eval(arg, source, col, row));
                continue;
            }
            if (!a.a.valid || !a.b.valid)
                continue;
            // Both ends are resolved against the formula's cell and then put in order. Example:
            // R[-3]C:R[-1]C in row 10, column 5 covers rows 7 to 9 of column 5.
            int r1 = resolveRow(a.a, row), r2 = resolveRow(a.b, row);
            int c1 = resolveCol(a.a, col), c2 = resolveCol(a.b, col);
            if (r1 > r2)
                std::swap(r1, r2);
            if (c1 > c2)
                std::swap(c1, c2);
            // Rows and columns below 1 (the headers) are skipped. The upper ends are passed to the
            // source as they stand.
            for (int r = std::max(r1, 1); r <= r2; ++r) {
                for (int c = std::max(c1, 1); c <= c2; ++c)
                    add(source.cellNumber(c, r));
            }
        }
        return total.toDouble();
    }
    }
    return 0;
}

void SpreadFormula::adjustForInsert(int row, int count)
{
    auto shift = [row, count](Ref &r) {
        // Relative rows are left alone. Absolute rows at or below the insertion point shift:
        // R1C5:R9C5 with 2 rows inserted at row 5 becomes R1C5:R11C5, so the range grows.
        if (!r.rowRelative && r.row >= row)
            r.row += count;
    };
    for (Node &n : m_nodes) {
        if (n.kind == Kind::Cell) {
            shift(n.a);
        } else if (n.kind == Kind::Range) {
            shift(n.a);
            shift(n.b);
        }
    }
}

void SpreadFormula::adjustForDelete(int row, int count)
{
    // last is the final deleted row: row 3 with count 2 deletes rows 3 and 4.
    const int last = row + count - 1;
    for (Node &n : m_nodes) {
        if (n.kind == Kind::Cell && !n.a.rowRelative) {
            if (n.a.row > last)
                n.a.row -= count;
            else if (n.a.row >= row)
                n.a.valid = false;
        } else if (n.kind == Kind::Range) {
            // a is the upper end and b the lower one, whichever order they were written in.
            Ref &a = n.a.row <= n.b.row ? n.a : n.b;
            Ref &b = n.a.row <= n.b.row ? n.b : n.a;
            // An end inside the deleted block moves to the nearest surviving row. The upper end
            // takes the first row after the block (now numbered row) and the lower end the row
            // before it. Example: R2:R6 with rows 3–4 deleted gives R2:R4.
            if (!a.rowRelative) {
                if (a.row > last)
                    a.row -= count;
                else if (a.row >= row)
                    a.row = row;
            }
            if (!b.rowRelative) {
                if (b.row > last)
                    b.row -= count;
                else if (b.row >= row)
                    b.row = row - 1;
            }
            // A range that lay wholly in the block crosses over (R3:R4 with rows 3–4 deleted gives
            // R3:R2) and becomes invalid; it then prints as #REF.
            if (!a.rowRelative && !b.rowRelative && b.row < a.row) {
                a.valid = false;
                b.valid = false;
            }
        }
    }
}

QString SpreadFormula::refText(const Ref &ref)
{
    auto part = [](int value, bool relative) {
        if (!relative)
            return QString::number(value);
        // A zero relative offset prints as nothing and other offsets go in brackets: row -1,
        // column 0 prints "R[-1]C".
        return value == 0 ? QString() : u"["_s + QString::number(value) + u"]"_s;
    };
    return u"R"_s + part(ref.row, ref.rowRelative) + u"C"_s + part(ref.col, ref.colRelative);
}

QString SpreadFormula::nodeText(int index) const
{
    const Node &n = m_nodes[size_t(index)];
    // wrapped adds parentheses only around a + or - child, and only when the caller asks for them.
    auto wrapped = [this](int child, bool lowPrecedenceNeedsParens) {
        const Kind k = m_nodes[size_t(child)].kind;
        const bool low = k == Kind::Add || k == Kind::Subtract;
        const QString t = nodeText(child);
        return lowPrecedenceNeedsParens && low ? u"("_s + t + u")"_s : t;
    };
    switch (n.kind) {
    case Kind::Number:
        return plainNumber(n.number);
    case Kind::Cell:
        return n.a.valid ? refText(n.a) : u"#REF"_s;
    case Kind::Range:
        return n.a.valid && n.b.valid ? refText(n.a) + u":"_s + refText(n.b) : u"#REF"_s;
    case Kind::Negate:
        return u"-"_s + wrapped(n.lhs, true);
    case Kind::Add:
        // Both sides of + print bare. A parenthesized sum on the right, as in 1+(2+3), comes back
        // as 1+2+3 with the same value.
        return nodeText(n.lhs) + u"+"_s + nodeText(n.rhs);
    case Kind::Subtract:
        // A sum or difference on the right of - keeps its parentheses: a-(b+c) differs from a-b+c.
        return nodeText(n.lhs) + u"-"_s + wrapped(n.rhs, true);
    case Kind::Multiply:
        return wrapped(n.lhs, true) + u"*"_s + wrapped(n.rhs, true);
    case Kind::Divide: {
        const Kind rk = m_nodes[size_t(n.rhs)].kind;
        // On the right of /, products and quotients keep their parentheses too, since a/(b*c)
        // differs from a/b*c.
        const bool paren = rk == Kind::Add || rk == Kind::Subtract || rk == Kind::Multiply
                           || rk == Kind::Divide;
        return wrapped(n.lhs, true) + u"/"_s
               + (paren ? u"("_s + nodeText(n.rhs) + u")"_s : nodeText(n.rhs));
    }
    case Kind::Sum: {
        QStringList parts;
        for (int arg : n.args)
            parts << nodeText(arg);
        return u"SUM("_s + parts.join(u',') + u")"_s;
    }
    }
    return QString();
}

QString SpreadFormula::text() const
{
    // With no parsed tree the text is empty.
    return m_root < 0 ? QString() : nodeText(m_root);
}
