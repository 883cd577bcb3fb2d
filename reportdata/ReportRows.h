#pragma once

#include <QStringList>
#include <QVariantList>
#include <functional>

// The rows of one report build in the display order, as its work table
// holds them: what the window shows, without reading the table back. Each
// report keeps its rows in its own compact form; the texts are shared.
class ReportRows
{
public:
    virtual ~ReportRows() = default;
    virtual qsizetype size() const = 0;
    // The row's values in the report's grid columns.
    virtual void values(qsizetype row, QVariantList &out) const = 0;
    // The rows one after another, for a grid's row source: each call fills
    // the next row's values, false after the last.
    std::function<bool(QVariantList &)> reader() const;

protected:
    QStringList m_texts;
};
