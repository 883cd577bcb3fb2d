/*
 * Both pickers build a QFileDialog, set its mode and share run(), which forces Qt's own dialog so
 * that its file model can be wrapped. The proxy rewrites the date column in the default locale,
 * and the detail view widens that column to fit. The chosen path comes back, or an empty text when
 * the user cancels.
 */
#include "platform/FilePicker.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

using namespace Qt::StringLiterals;

namespace {

// The column in which QFileSystemModel shows the modification date.
constexpr int kDateColumn = 3;

// Qt's file model writes its dates in the desktop's language: they are
// written again in the program's.
class ProgramDates : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DisplayRole && index.column() == kDateColumn) {
            if (auto *files = qobject_cast<QFileSystemModel *>(sourceModel()))
                return QLocale().toString(files->lastModified(mapToSource(index)), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }
};

QString run(QFileDialog &dialog)
{
    // The proxy model and the tree view exist only in Qt's own dialog, so this must be set before
    // either is touched.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new ProgramDates(&dialog));
    dialog.setViewMode(QFileDialog::Detail);
    // The view is found by its object name; when none is found, the column keeps its default
    // width.
    if (auto *tree = dialog.findChild<QTreeView *>(u"treeView"_s))
        tree->header()->setSectionResizeMode(kDateColumn, QHeaderView::ResizeToContents);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // value(0) gives the empty text should the selection be empty.
    return dialog.selectedFiles().value(0);
}

}

QString ChooseFolder(QWidget *parent, const QString &title, const QString &start)
{
    QFileDialog dialog(parent, title, start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return run(dialog);
}

QString ChooseFile(QWidget *parent, const QString &title, const QString &start, const QString &filter)
{
    QFileDialog dialog(parent, title, start, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return run(dialog);
}
