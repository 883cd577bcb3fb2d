// Qt's own windows speak Korean in both programs whatever the desktop's
// language: the backup program's folder picker shows Korean dates, whole.

#include "platform/QtTranslations.h"
#include "tools/backup/BackupToolUi.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/RealDisplay.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QTemporaryDir>
#include <QTranslator>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(KoreanPickers, TheBackupFolderPickerShowsKoreanDatesWhole)
{
    // The starting default locale is kept so it can be restored once the picker has closed,
    // leaving later tests the locale they began with.
    const QLocale saved;
    // With English as the default, any Korean in the picker must come from the installed
    // translations rather than from the test machine's desktop.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));   // the desktop's language
    QTranslator *translator = InstallKoreanLocale();
    ASSERT_NE(translator, nullptr);
    QTemporaryDir folder;
    // The Korean-named subfolder gives the picker's view at least one row, so there is a date to
    // read.
    ASSERT_TRUE(QDir(folder.path()).mkpath(u"백업"_s));

    QStringList dates;
    QStringList faults;
    OnNextModal([&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(WaitExposedAndActive(dialog));
        dialog->setViewMode(QFileDialog::Detail);
        auto *tree = dialog->findChild<QTreeView *>(u"treeView"_s);
        ASSERT_NE(tree, nullptr);
        // Rows appear only once the dialog's model has read the folder, so the loop below waits
        // until at least one is there.
        ASSERT_TRUE(WaitFor([tree] { return tree->model()->rowCount(tree->rootIndex()) > 0; }));
        QApplication::processEvents();
        const int dateColumn = 3;
        for (int row = 0; row < tree->model()->rowCount(tree->rootIndex()); ++row) {
            const QModelIndex index = tree->model()->index(row, dateColumn, tree->rootIndex());
            const QString text = index.data().toString();
            dates << text;
            // A date counts as cut when its width in the tree's font is larger than the header
            // section's width. Each such date is noted with its text, the width it needs and the
            // width it has.
            const int need = tree->fontMetrics().horizontalAdvance(text);
            if (need > tree->header()->sectionSize(dateColumn))
                faults << u"%1 needs %2 px in %3"_s.arg(text).arg(need).arg(tree->header()->sectionSize(dateColumn));
        }
        dialog->reject();
    });
    BackupToolUi::desktop().chooseFolder(folder.path());

    QCoreApplication::removeTranslator(translator);
    delete translator;
    QLocale::setDefault(saved);

    // An empty list would let the checks below pass with nothing tested.
    ASSERT_FALSE(dates.isEmpty());
    // English month names or AM/PM would show a date formatted in the English default locale
    // instead of Korean.
    const QStringList english{u"Jan"_s, u"Feb"_s, u"Mar"_s, u"Apr"_s, u"May"_s, u"Jun"_s, u"Jul"_s, u"Aug"_s,
                              u"Sep"_s, u"Oct"_s, u"Nov"_s, u"Dec"_s, u"AM"_s, u"PM"_s};
    for (const QString &date : dates) {
        for (const QString &word : english)
            EXPECT_FALSE(date.contains(word)) << date.toStdString();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}
