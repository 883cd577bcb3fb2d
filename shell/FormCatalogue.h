#pragma once

#include <QList>
#include <QString>

// Every window of the program that the administrator can keep for himself,
// and the restore: the lines of the rights editor from the first start,
// whether or not anybody has opened them yet. A window's stored row in
// 보안설정, once there is one, holds its right; until then the right below.
struct CataloguedForm {
    QString name;          // the window's objectName (폼이름)
    QString description;   // its caption, as the rights editor shows it
    int defaultRight = 0;  // before the owner set one
    // The list window of the records this window changes (an edit dialog):
    // its right guards the window too wherever it is opened from outside
    // that list, so that a record kept from the staff in its list is not
    // changed through a picker, a key of the main window or a registration
    // from a grid.
    QString guardedBy;
};

const QList<CataloguedForm> &FormCatalogue();
// The entry of a window (letter case does not count), or nullptr.
const CataloguedForm *FindCataloguedForm(const QString &name);

// The restore of a backup (파일 → 데이터 가져오기 and the offer after a
// damaged database was found): its line in the rights editor.
inline const QString kRestoreRightName = QStringLiteral("ExecRestore");
