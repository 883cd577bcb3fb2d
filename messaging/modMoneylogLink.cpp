/*
 * Starts the cash-book program, whose file and settings application are both named Moneylog.
 */
#include "messaging/modMoneylogLink.h"

#include "messaging/SiblingLauncher.h"

using namespace Qt::StringLiterals;

void ShowMoneylog(const QString &dataFolder)
{
    StartSiblingWithDataFolder({u"Moneylog"_s, u"Moneylog"_s, u"General"_s},
                               u"현금출납장 실행파일을 찾을 수 없습니다."_s, dataFolder);
}
