#pragma once

#include <QList>
#include <QString>

// One product chosen in the product picker's multi-select mode, with the
// quantity typed for it (plain decimal text, empty when none was typed).
struct ProductPick {
    int code = -1;
    QString name;
    QString quantity;

    bool operator==(const ProductPick &) const = default;
};

// The text form in which a multi-select result travels between windows:
// per pick the character 0, the code, the character 0, the name, the
// character 0 and the quantity; no terminator.
QString FormatProductPicks(const QList<ProductPick> &picks);

// The picks of that text form, in order. A text that is not of that form
// (it does not begin with the character 0, or its fields do not come in
// threes) gives no picks.
QList<ProductPick> ParseProductPicks(const QString &text);
