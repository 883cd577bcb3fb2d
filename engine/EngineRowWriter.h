#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSqlDatabase>
#include <QSqlError>
#include <QVariantList>
#include <vector>

struct sqlite3_stmt;

// Many rows' INSERT stepped on the engine's own statement of a SQLite
// connection, for fills of hundreds of thousands of rows: Qt's binding
// costs more per value than the insert itself. Any other engine goes
// through Qt's binding (available() tells).
class EngineRowWriter
{
public:
    // A value of a row without a QVariant: a whole number, a fractional
    // one, or a text's UTF-8 bytes (kept alive by the caller until run).
    struct Cell {
        enum Kind : char { Whole, Number, Text } kind;
        qint64 whole;
        double number;
        const char *text;
        int bytes;

        static Cell ofWhole(qint64 value) { return {Whole, value, 0, nullptr, 0}; }
        static Cell ofNumber(double value) { return {Number, 0, value, nullptr, 0}; }
        static Cell ofText(QByteArrayView utf8)
        {
            return {Text, 0, 0, utf8.data() ? utf8.data() : "", int(utf8.size())};
        }
        QVariant toVariant() const;
    };

    EngineRowWriter() = default;
    ~EngineRowWriter();
    EngineRowWriter(const EngineRowWriter &) = delete;
    EngineRowWriter &operator=(const EngineRowWriter &) = delete;

    // True when cn is a SQLite connection this writes on.
    static bool available(const QSqlDatabase &cn);

    // Runs sql (an INSERT with a placeholder for each cell and then each
    // value) once on cn: the cells bound first, then the values
    // (BindableValue). With keep, the statement stays prepared for the
    // next run of the same SQL with keep (the full statement of a fill);
    // one is kept at a time. False with the engine's error.
    bool run(const QSqlDatabase &cn, const QByteArray &sql, bool keep, const std::vector<Cell> &cells,
             const QVariantList &values, QSqlError *error);

private:
    sqlite3_stmt *m_kept = nullptr;
    QByteArray m_keptSql;
};
