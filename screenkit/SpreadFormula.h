#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>

// Where a formula reads the numbers of the cells it refers to.
class SpreadValueSource
{
public:
    virtual ~SpreadValueSource() = default;
    virtual double cellNumber(int col, int row) const = 0;
};

// A grid formula in row-and-column reference style, as the grid routines
// write them: numbers, + - * /, parentheses, unary minus, SUM(...) and cell
// references. A reference is R<row>C<col> (absolute), R[<n>]C[<m>]
// (relative to the formula's cell), or with the number left out (RC10 is
// column 10 of the formula's own row). Ranges (R1C5:R9C5) appear inside SUM.
//
// Absolute row references follow rows inserted or deleted above them, and a
// range grows when rows are inserted inside it, so a total row keeps
// summing exactly the rows it summed.
//
// A formula may give no figure (NaN): a SUM that money cannot hold (past
// ±922,337,203,685,477, or of a cell that holds no figure), or a value no
// number holds; so does every formula worked out from one. The grid shows
// and keeps no text for it, never 0 nor another figure.
class SpreadFormula
{
public:
    // A number as the grid keeps it: "." as the point, no grouping, no
    // exponent, at most 15 significant digits (0.1 + 0.2 is "0.3"); no
    // text for no figure (a value that is not finite).
    static QString plainNumber(double value);

    // nullptr when the text is not a formula of this form.
    static std::shared_ptr<SpreadFormula> parse(const QString &text);

    // The formula in canonical form ("SUM(R1C5:R9C5)", "RC10*RC11-RC12").
    QString text() const;

    // The formula's value; NaN when it gives no figure.
    double evaluate(const SpreadValueSource &source, int col, int row) const;

    // Row numbers shift as the grid inserts or deletes rows. A reference to
    // a deleted row becomes invalid and reads 0.
    void adjustForInsert(int row, int count);
    void adjustForDelete(int row, int count);

    // Evaluation cache of a cell's own formula (the grid owns it).
    mutable quint64 cacheGeneration = 0;
    mutable double cacheValue = 0;
    mutable bool evaluating = false;
    // Last value the grid reported as changed (none: never reported; NaN:
    // no figure).
    std::optional<double> lastReported;

private:
    SpreadFormula();

    struct Ref {
        int row = 0;
        bool rowRelative = true;
        int col = 0;
        bool colRelative = true;
        bool valid = true;
    };
    enum class Kind { Number, Cell, Range, Negate, Add, Subtract, Multiply, Divide, Sum };
    struct Node {
        Kind kind = Kind::Number;
        double number = 0;
        Ref a, b;
        int lhs = -1, rhs = -1;
        std::vector<int> args;
    };

    class Parser;
    friend class Parser;

    double eval(int node, const SpreadValueSource &source, int col, int row) const;
    QString nodeText(int node) const;
    static QString refText(const Ref &ref);
    static int resolveRow(const Ref &ref, int row);
    static int resolveCol(const Ref &ref, int col);

    std::vector<Node> m_nodes;
    int m_root = -1;
};
