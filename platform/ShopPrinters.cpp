/*
 * Keeps each workstation printer choice as a per-user text setting in one printer section, keyed
 * by its use, under the running title's settings.
 */
#include "platform/ShopPrinters.h"

#include "platform/ProgramTitle.h"
#include "platform/Registry.h"

using namespace Qt::StringLiterals;

namespace {

// Per-user settings of this workstation, beside the program's others.
const QString kSection = u"프린터"_s;

QString appName()
{
    // Falls back to kAppTitle while g_sAppTitle is still empty, before start-up sets it.
    return g_sAppTitle.isEmpty() ? kAppTitle : g_sAppTitle;
}

QString keyOf(PrinterUse use)
{
    return use == PrinterUse::Roll ? u"영수증프린터"_s : u"A4프린터"_s;
}

} // namespace

QString ShopPrinter(PrinterUse use)
{
    // Trimmed so that a blank stored name reads as empty, meaning the system's default printer.
    return GetSetting(appName(), kSection, keyOf(use)).trimmed();
}

bool SetShopPrinter(PrinterUse use, const QString &deviceName)
{
    return SaveSetting(appName(), kSection, keyOf(use), deviceName.trimmed());
}
