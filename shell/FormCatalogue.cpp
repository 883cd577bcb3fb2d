/*
 * Holds the fixed list of windows that rights are kept for: the name, the title shown, a flag of 0
 * or 1, and an optional parent name. FindCataloguedForm looks up an entry by name without regard
 * to letter case. The list is built once and returned by reference, so entries and pointers into
 * it stay valid for the whole run. When the fourth field is set, it names another entry in the
 * same list; for example, FrmClientSub points to FrmClient.
 */
#include "shell/FormCatalogue.h"

using namespace Qt::StringLiterals;

const QList<CataloguedForm> &FormCatalogue()
{
    // The reports and the receipt and payment lists start guarded, as they
    // always have; everything else opens freely until the owner ticks it.
    static const QList<CataloguedForm> forms = {
        {u"FrmClient"_s, u"고객/매입처 관리"_s, 0, {}},
        {u"FrmClientSub"_s, u"신규고객등록 및 수정"_s, 0, u"FrmClient"_s},
        {u"FrmCLevelAdmin"_s, u"고객등급 관리"_s, 1, {}},
        {u"FrmProduct"_s, u"상품 관리"_s, 0, {}},
        {u"FrmProductSub"_s, u"상품등록 및 수정"_s, 0, u"FrmProduct"_s},
        {u"FrmEmploye"_s, u"직원 관리"_s, 0, {}},
        {u"FrmEmployeSub"_s, u"직원등록 및 수정"_s, 0, u"FrmEmploye"_s},
        {u"FrmCreditCard"_s, u"신용카드 수수료 관리"_s, 0, {}},
        {u"FrmCreditCardSub"_s, u"신용카드등록 및 수정"_s, 0, u"FrmCreditCard"_s},
        {u"frmOptions"_s, u"옵션"_s, 0, {}},
        {u"FrmSTypeAdmin"_s, u"판매구분 관리"_s, 1, {}},
        {u"frmReserve"_s, u"예약관리"_s, 0, {}},
        {u"frmPurchase"_s, u"매입등록"_s, 0, {}},
        {u"FrmRcvSub"_s, u"입금등록"_s, 0, {}},
        {u"FrmPaySub"_s, u"출금등록"_s, 0, {}},
        {u"FrmRcvList"_s, u"입금 현황"_s, 1, {}},
        {u"FrmPayList"_s, u"출금 현황"_s, 1, {}},
        {u"FrmSMS"_s, u"문자 전송(SMS)"_s, 0, {}},
        {u"FrmRingvuOptions"_s, u"발신번호 표시기 포트설정"_s, 0, {}},
        {u"FrmNTSetup"_s, u"네트워크 설정"_s, 0, {}},
        {u"FrmVerify"_s, u"자료검증"_s, 0, {}},
        {kRestoreRightName, u"데이터 가져오기"_s, 0, {}},
        {u"FrmList고객기념일"_s, u"고객 기념일 조회"_s, 0, {}},
        {u"FrmList기간매출"_s, u"기간 매출현황"_s, 1, {}},
        {u"FrmList매출집계"_s, u"기간 매출집계"_s, 1, {}},
        {u"FrmList거래처원장"_s, u"거래처 원장"_s, 1, {}},
        {u"FrmList미수금"_s, u"고객별 미수,미불현황"_s, 1, {}},
        {u"FrmList입금집계"_s, u"기간 입금,출금집계"_s, 1, {}},
        {u"FrmList매출그래프"_s, u"매출 분석 그래프"_s, 1, {}},
        {u"FrmList포인트"_s, u"고객별 포인트현황"_s, 1, {}},
        {u"FrmList일일결산"_s, u"일일 결산"_s, 1, {}},
        {u"FrmList기간매입"_s, u"기간 매입현황"_s, 1, {}},
        {u"FrmList매입집계"_s, u"기간 매입집계"_s, 1, {}},
        {u"FrmList이익분석"_s, u"영업 이익 분석현황"_s, 1, {}},
        {u"FrmList기간재고"_s, u"기간 재고현황"_s, 1, {}},
        {u"FrmList상품수불"_s, u"상품 수불현황"_s, 1, {}},
    };
    return forms;
}

const CataloguedForm *FindCataloguedForm(const QString &name)
{
    // A linear scan. "frmclient" finds FrmClient, and the first match wins. An unknown name gives
    // nullptr.
    for (const CataloguedForm &form : FormCatalogue()) {
        if (form.name.compare(name, Qt::CaseInsensitive) == 0)
            return &form;
    }
    return nullptr;
}
