/*
 * Loads Qt's Korean catalogue from Qt's translations folder into a translator owned by the
 * application. InstallKoreanLocale also makes Korean (South Korea) the default locale before doing
 * so.
 */
#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

QTranslator *InstallQtTranslations()
{
    // Parented to the application instance so that the application deletes it.
    auto *translator = new QTranslator(QCoreApplication::instance());
    // "qt_ko" gathers the catalogues of every Qt module.
    if (!translator->load(QLocale(QLocale::Korean, QLocale::SouthKorea), u"qt"_s, u"_"_s,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        // If loading or installing fails, the translator is deleted here and callers get nullptr.
        delete translator;
        return nullptr;
    }
    return translator;
}

QTranslator *InstallKoreanLocale()
{
    // Set first, so that locales created afterwards with QLocale() are Korean.
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    return InstallQtTranslations();
}
