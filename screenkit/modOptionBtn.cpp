/*
 * Reads an option-button group by scanning its buttons in index order for the first ticked one;
 * both public readers share that scan and differ only in what they give back when none is ticked
 * or an entry is null.
 */
#include "screenkit/modOptionBtn.h"

#include "screenkit/RuntimeErrors.h"
#include "screenkit/modMsgBox.h"

#include <QAbstractButton>

using namespace Qt::StringLiterals;

namespace {

// The first ticked button; -1 when none is, -2 (after the error box) when
// the array has a hole.
int firstTicked(const QList<QAbstractButton *> &options, const QString &procedure)
{
    for (int i = 0; i < options.size(); ++i) {
        if (!options.at(i)) {
            ShowUnexpectedError(kErrNoObject, procedure,
                                u"modOptionBtn"_s);
            return -2;
        }
        if (options.at(i)->isChecked())
            return i;
    }
    return -1;
}

} // namespace

int GetSelOptionIdx(const QList<QAbstractButton *> &options)
{
    // std::max folds -1 (none ticked) and -2 (a null entry, already reported) into index 0.
    return std::max(firstTicked(options, u"GetSelOptionIdx"_s), 0);
}

QString GetSelOptionCaption(const QList<QAbstractButton *> &options)
{
    const int index = firstTicked(options, u"GetSelOptionCaption"_s);
    return index >= 0 ? options.at(index)->text() : QString();
}
