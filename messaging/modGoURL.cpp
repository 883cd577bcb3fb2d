#include "messaging/modGoURL.h"

#include "platform/MsgBoxRouting.h"
#include "platform/Shell.h"
#include "shell/modOptions.h"

using namespace Qt::StringLiterals;

namespace {

void askAndOpen(const QString &question, const QString &addressKey)
{
    if (MsgYesNo(question, QString(), true) != vbYes)
        return;
    const QString address = GetAppSetting(addressKey);
    if (!address.isEmpty())
        ShellOpen(address);
}

} // namespace

void GoHomePage()
{
    askAndOpen(u"고객지원센터 홈페이지로 이동하시겠습니까?"_s, kHomePageUrlKey);
}

void GoRemoteSupport()
{
    askAndOpen(u"원격지원서비스를 실행하시겠습니까?"_s, kRemoteSupportUrlKey);
}
