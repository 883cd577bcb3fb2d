/*
 * Holds the main window's menu table, built on first use into a static list so that pointers to
 * its entries stay valid for the program's life. It also holds the short-cut button list and a map
 * of the commands that other code sets for Command items. The table is flat: each menu entry is
 * followed by the entries naming it as parent, and entries with an empty parent sit on the bar
 * itself. The helpers below fill an entry's fields in declaration order: parent, name, caption,
 * action, window, modal, formType.
 */
#include "counter/MainMenuTable.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

// Unlike the other helpers, this one takes the parent last and defaults it to empty, which puts
// the menu on the bar.
MainMenuEntry menu(const QString &name, const QString &caption, const QString &parent = {})
{
    return {parent, name, caption, MenuAction::Menu, {}, false, -1};
}

MainMenuEntry separator(const QString &parent)
{
    // A separator has no name, so FindMainMenuEntry never returns it; its caption is a dash.
    return {parent, {}, u"-"_s, MenuAction::Separator, {}, false, -1};
}

MainMenuEntry action(const QString &parent, const QString &name, const QString &caption, MenuAction what)
{
    return {parent, name, caption, what, {}, false, -1};
}

MainMenuEntry window(const QString &parent, const QString &name, const QString &caption, const QString &form,
                     bool modal, short formType = -1, MenuAction what = MenuAction::Window)
{
    // formType defaults to -1, and the last parameter lets a window entry carry another action
    // (Options, Network, About) while still naming the form it opens.
    return {parent, name, caption, what, form, modal, formType};
}

} // namespace

const QList<MainMenuEntry> &MainMenuEntries()
{
    // The lambda runs only on the first call; under C++11 rules the initialization of a
    // function-local static is thread-safe.
    static const QList<MainMenuEntry> entries = [] {
        QList<MainMenuEntry> e;
        const QString file = u"mnuFile"_s;
        e << menu(file, u"  파일(&F)  "_s)
          << action(file, u"mnuFile_BackUp"_s, u"데이터 백업 및 서버보관(&B)"_s, MenuAction::BackUp)
          << action(file, u"mnuFile_Restore"_s, u"데이터 가져오기(&R)"_s, MenuAction::Restore)
          << action(file, u"mnuFile_DBAS"_s, u"데이터 A/S접수(&A)"_s, MenuAction::AfterService)
          << separator(file)
          << window(file, u"mnuFile_Verify"_s, u"데이터 오류검사 및 복구(&V)"_s, u"FrmVerify"_s, true)
          << separator(file)
          << window(file, u"mnuFile_NetWork"_s, u"네트워크 설정"_s, u"FrmNTSetup"_s, true, -1,
                    MenuAction::Network)
          << separator(file)
          << action(file, u"mnuFile_Exit"_s, u"종료(&X)"_s, MenuAction::Exit);

        const QString basic = u"mnuBasic"_s;
        e << menu(basic, u"  자료등록(&I)  "_s)
          << window(basic, u"mnuBasic_Purchase"_s, u"매  입  등  록  관  리(&B)"_s, u"frmPurchase"_s, false)
          << separator(basic)
          << window(basic, u"mnuBasic_Client"_s, u"고  객  등  록  관  리(&C)"_s, u"FrmClient"_s, true)
          << window(basic, u"mnuBasic_Product"_s, u"상  품  등  록  관  리(&P)"_s, u"FrmProduct"_s, true)
          << window(basic, u"mnuBasic_Employe"_s, u"직  원  등  록  관  리(&E)"_s, u"FrmEmploye"_s, true)
          << separator(basic)
          << window(basic, u"mnuBasic_CreditCard"_s, u"카 드 수 수 료  설 정(&D)"_s, u"FrmCreditCard"_s, true)
          << separator(basic)
          << window(basic, u"mnuBasic_Reserve"_s, u"예 약 관 리(&R)"_s, u"frmReserve"_s, false)
          << separator(basic)
          << window(basic, u"mnuBasic_Option"_s, u"사용자등록/환경설정(&O)"_s, u"frmOptions"_s, true, -1,
                    MenuAction::Options);

        const QString list = u"mnuList"_s;
        e << menu(list, u"  판매현황(&S)  "_s)
          << window(list, u"mnuList_SalebyDate"_s, u"기 간  매 출 현 황(&1)"_s, u"FrmList기간매출"_s, false)
          << window(list, u"mnuList_ReceiveList"_s, u"기 간  입 금 현 황(&2)"_s, u"FrmRcvList"_s, false)
          << separator(list)
          << window(list, u"mnuList_SaleReceive"_s, u"고 객 별   원 장(&3)"_s, u"FrmList거래처원장"_s, false, 0)
          << separator(list)
          << window(list, u"mnuList_Balance"_s, u"미 수  고  객   현 황(&4)"_s, u"FrmList미수금"_s, false, 0)
          << window(list, u"mnuList_Point"_s, u"고 객  점  수   현 황(&5)"_s, u"FrmList포인트"_s, false)
          << separator(list)
          << window(list, u"mnuList_SaleSum"_s, u"기 간  매 출 집 계(&6)"_s, u"FrmList매출집계"_s, false)
          << window(list, u"mnuList_ReceiveSum"_s, u"기 간  입 금 집 계(&7)"_s, u"FrmList입금집계"_s, false, 0)
          << separator(list)
          << window(list, u"mnuList_AnalyGraph"_s, u"매 출  분 석(&8)"_s, u"FrmList매출그래프"_s, false, 0)
          << window(list, u"mnuList_SaleAnalysis"_s, u"영업 이익 분석 현황(&9)"_s, u"FrmList이익분석"_s, false)
          << separator(list)
          << window(list, u"mnuList_Settle"_s, u"일 일  결 산(&A)"_s, u"FrmList일일결산"_s, true);

        const QString listIn = u"mnuListIn"_s;
        e << menu(listIn, u"  구매현황(&B)  "_s)
          << window(listIn, u"mnuList_BuybyDate"_s, u"기 간  매 입 현 황(&1)"_s, u"FrmList기간매입"_s, false)
          << window(listIn, u"mnuList_PayList"_s, u"기 간  출 금 현 황(&2)"_s, u"FrmPayList"_s, false)
          << separator(listIn)
          << window(listIn, u"mnuList_BuyPay"_s, u"매 입 처   원 장(&3)"_s, u"FrmList거래처원장"_s, false, 1)
          << separator(listIn)
          << window(listIn, u"mnuList_BalancePay"_s, u"업체별   미 불 현 황(&4)"_s, u"FrmList미수금"_s, false, 1)
          << separator(listIn)
          << window(listIn, u"mnuList_BuySum"_s, u"기 간  매 입 집 계(&5)"_s, u"FrmList매입집계"_s, false)
          << window(listIn, u"mnuList_PaySum"_s, u"기 간  출 금 집 계(&6)"_s, u"FrmList입금집계"_s, false, 1)
          << separator(listIn)
          << window(listIn, u"mnuList_AnalyGraphBuy"_s, u"매 입  분 석(&7)"_s, u"FrmList매출그래프"_s, false, 1);

        const QString stock = u"mnuStock"_s;
        e << menu(stock, u"  재고현황(&G)  "_s)
          << window(stock, u"mnuStock_List"_s, u"기 간  재 고 현 황(&1)"_s, u"FrmList기간재고"_s, false)
          << window(stock, u"mnuStock_SuBul"_s, u"상 품  수 불 현 황(&2)"_s, u"FrmList상품수불"_s, false);

        const QString etc = u"mnuETC"_s;
        // The caller-ID set-up is a sub-menu of the etc menu: its menu entry names etc as parent,
        // and its own items name it.
        const QString ringvu = u"mnu_RingvuSetUp"_s;
        e << menu(etc, u"  기타현황(&T)  "_s)
          << window(etc, u"mnuETC_ClientBirthDay"_s, u"고객 기념일 조회(&1)"_s, u"FrmList고객기념일"_s, false)
          << window(etc, u"mnuETC_SMS"_s, u"문자 메시지 전송(&2)"_s, u"FrmSMS"_s, false)
          << action(etc, u"mnuSchedule"_s, u"스케줄        관리(&3)"_s, MenuAction::Command)
          << action(etc, u"mnuMoneylog"_s, u"현   금     출납장(&4)"_s, MenuAction::Command)
          << menu(ringvu, u"발신번호 환경설정(&S)"_s, etc)
          << action(ringvu, u"mnu_RingvuEnabled"_s, u"자동 발신번호 사용"_s, MenuAction::RingvuEnabled)
          << window(ringvu, u"mnu_RingvuComPort"_s, u"사용 COM포트 설정"_s, u"FrmRingvuOptions"_s, true)
          // Present but never shown: the waiting list is opened from code.
          << action(ringvu, u"mnu_RingvuStanbyList"_s, u"발신번호 처리 대기 목록"_s, MenuAction::Command);

        // These two Command items have no parent and so sit directly on the bar beside the menus,
        // as does the exit at the end.
        e << action({}, u"mnuHomePage"_s, u"  홈페이지(&P)  "_s, MenuAction::Command)
          << action({}, u"mnuSupport"_s, u"  원격지원(&R)  "_s, MenuAction::Command);

        const QString help = u"mnuHelp"_s;
        e << menu(help, u"  도움말(&H)  "_s)
          << action(help, u"mnuHelp_HanDoc"_s, u"누리빗 도움말"_s, MenuAction::Help)
          << window(help, u"mnuHelp_About"_s, u"누리빗에 대하여..."_s, u"frmAbout"_s, true, -1, MenuAction::About);

        e << action({}, u"mnuExit"_s, u"  종료(&X)"_s, MenuAction::Exit);
        return e;
    }();
    return entries;
}

const MainMenuEntry *FindMainMenuEntry(const QString &name)
{
    for (const MainMenuEntry &entry : MainMenuEntries()) {
        // An empty name never matches, so separators are never found; when several entries share a
        // name, the first one wins.
        if (!name.isEmpty() && entry.name == name)
            return &entry;
    }
    return nullptr;
}

// index is the button's number in its control array, not its position in the column: 예약관리 has
// index 8 but stands fourth.
const QList<ShortCutButton> &ShortCutButtons()
{
    // In the column's order, top to bottom.
    static const QList<ShortCutButton> buttons = {
        {0, u"고객관리"_s, u"mnuBasic_Client"_s}, {1, u"상품관리"_s, u"mnuBasic_Product"_s},
        {2, u"직원관리"_s, u"mnuBasic_Employe"_s}, {8, u"예약관리"_s, u"mnuBasic_Reserve"_s},
        {3, u"문자전송"_s, u"mnuETC_SMS"_s},       {4, u"스 케 줄"_s, u"mnuSchedule"_s},
        {5, u"현금출납"_s, u"mnuMoneylog"_s},      {6, u"자료백업"_s, u"mnuFile_BackUp"_s},
    };
    return buttons;
}

bool IsBuiltInWindow(const QString &name)
{
    // These are exact, case-sensitive names: the forms of the verify, network, options and about
    // entries.
    return name == u"frmOptions"_s || name == u"FrmVerify"_s || name == u"FrmNTSetup"_s || name == u"frmAbout"_s;
}

namespace {
QHash<QString, MainMenuCommand> &commands()
{
    // There is one map for the whole program, and it starts empty, so every Command item is
    // unavailable until a command is set for it.
    static QHash<QString, MainMenuCommand> map;
    return map;
}
} // namespace

void SetMainMenuCommand(const QString &item, MainMenuCommand command)
{
    // An empty function removes the entry, so GetMainMenuCommand then reports none; insert
    // replaces any command already set for the item.
    if (command)
        commands().insert(item, std::move(command));
    else
        commands().remove(item);
}

MainMenuCommand GetMainMenuCommand(const QString &item)
{
    // value returns an empty function for an unknown item, and an empty function converts to
    // false.
    return commands().value(item);
}
