#include "messaging/modGoURL.h"

#include "platform/MsgBoxRouting.h"
#include "platform/Shell.h"
#include "shell/modOptions.h"

using namespace Qt::StringLiterals;

namespace {

// What the user answered 예 to is done, or they are told why not: no
// address set in the options, or no program on this desktop to open it.
void askAndOpen(const QString &question, const QString &addressKey, const QString &what)
{
    if (MsgYesNo(question, QString(), true) != vbYes)
        return;
    const QString address = GetAppSetting(addressKey);
    if (address.isEmpty()) {
        MsgInfo(what + u" 주소가 설정되어 있지 않습니다."_s);
        return;
    }
    if (!ShellOpen(address))
        MsgInfo(what + u"를 열 프로그램이 없습니다.\r\n주소: "_s + address);
}

} // namespace

void GoHomePage()
{
    askAndOpen(u"고객지원센터 홈페이지로 이동하시겠습니까?"_s, kHomePageUrlKey, u"고객지원센터 홈페이지"_s);
}

void GoRemoteSupport()
{
    askAndOpen(u"원격지원서비스를 실행하시겠습니까?"_s, kRemoteSupportUrlKey, u"원격지원서비스"_s);
}
