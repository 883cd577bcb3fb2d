#include "records/RecordText.h"

#include "platform/EntryText.h"
#include "records/modSchema.h"

#include <QHash>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

using Sizes = QHash<QString, QHash<QString, int>>;

// A text longer than its field holds: the number of the engine's "field
// too small"; the description names the field.
constexpr long kErrFieldTooSmall = 3163;

// Read once from the statements that build the main database, so that
// the sizes checked are the sizes declared.
const Sizes &sizes()
{
    static const Sizes all = [] {
        Sizes found;
        static const QRegularExpression table(u"^CREATE TABLE (\\S+) \\("_s);
        static const QRegularExpression column(u"(?:\\(|,)\\s*(\\S+) TEXT\\((\\d+)\\)"_s);
        for (const QString &sql : Schema::mainDatabaseStatements()) {
            const QRegularExpressionMatch t = table.match(sql);
            if (!t.hasMatch())
                continue;
            QHash<QString, int> &columns = found[t.captured(1)];
            for (auto it = column.globalMatch(sql); it.hasNext();) {
                const QRegularExpressionMatch c = it.next();
                columns.insert(c.captured(1), c.captured(2).toInt());
            }
        }
        for (const Schema::TextSize &t : Schema::undeclaredTextSizes())
            found[t.table].insert(t.column, t.size);
        return found;
    }();
    return all;
}

}

namespace RecordText {

int ColumnSize(const QString &table, const QString &column)
{
    return sizes().value(table).value(column, 0);
}

int ColumnSizeOfName(const QString &column)
{
    int size = 0;
    for (const QHash<QString, int> &columns : sizes())
        size = qMax(size, columns.value(column, 0));
    return size;
}

std::optional<ErrInfo> Refusal(const QString &table, const QString &column, const QString &text)
{
    // What a value from a box of several lines holds is kept: the engines
    // store line breaks alike.
    if (const TextFault fault = FindTextFault(text, TextLines::Several); fault != TextFault::None)
        return ErrInfo{kErrInvalidCall.number, FieldFaultText(column, fault)};
    const int size = ColumnSize(table, column);
    if (size > 0 && text.size() > size)
        return ErrInfo{kErrFieldTooSmall, FieldTooLongText(column, text.size(), size)};
    return std::nullopt;
}

std::optional<ErrInfo> Refusal(const QString &table, const QStringList &columns, const QVariantList &values)
{
    const qsizetype n = qMin(columns.size(), values.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (values.at(i).typeId() != QMetaType::QString)
            continue;
        if (auto refusal = Refusal(table, columns.at(i), values.at(i).toString()))
            return refusal;
    }
    return std::nullopt;
}

std::optional<ErrInfo> CharacterRefusal(const QVariantList &values)
{
    for (const QVariant &value : values) {
        if (value.typeId() != QMetaType::QString)
            continue;
        if (const TextFault fault = FindTextFault(value.toString(), TextLines::Several); fault != TextFault::None)
            return ErrInfo{kErrInvalidCall.number, EntryRefusalText(fault).section(u"\r\n"_s, 0, 0)};
    }
    return std::nullopt;
}

}
