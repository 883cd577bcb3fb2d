/*
 * Copies a string value, replacing each UTF-16 surrogate without its partner by U+FFFD and
 * stepping over valid high-low pairs. Non-strings and strings that needed no change are returned
 * as they came.
 */
#include "engine/BindableValue.h"

#include <QString>

QVariant BindableValue(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return value;
    QString text = value.toString();
    bool changed = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            text[i] = QChar::ReplacementCharacter;
            changed = true;
        }
    }
    return changed ? QVariant(text) : value;
}
