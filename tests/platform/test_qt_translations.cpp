// Qt's own standard texts in Korean.

#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(QtTranslations, StandardButtonsSpeakKorean)
{
    // Read before any translator is installed, so it holds Qt's untranslated button text as a
    // baseline.
    const QString english = QDialogButtonBox(QDialogButtonBox::Yes).button(QDialogButtonBox::Yes)->text();
    QTranslator *translator = InstallQtTranslations();
    ASSERT_NE(translator, nullptr) << "Qt's translations are missing: run scripts/install-deps";
    // Asks for the translation directly, in the context Qt's standard buttons use, so the check on
    // the next button's text shows the button really takes it.
    const QString yes = QCoreApplication::translate("QPlatformTheme", "&Yes");
    const QString button = QDialogButtonBox(QDialogButtonBox::Yes).button(QDialogButtonBox::Yes)->text();
    const QString cancel = QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text();
    // The other tests of this program see Qt's texts as before.
    QCoreApplication::removeTranslator(translator);
    // The translator is removed before it is deleted, so the application never holds a deleted
    // translator.
    delete translator;

    EXPECT_EQ(english, u"&Yes"_s);
    EXPECT_TRUE(yes.contains(u"예"_s)) << yes.toStdString();
    EXPECT_EQ(button, yes);
    EXPECT_TRUE(cancel.contains(u"취소"_s)) << cancel.toStdString();
}
