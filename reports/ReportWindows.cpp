/*
 * Registers each report window's factory under its window name. A window is created only when none
 * of its type is alive, and while it lives every request returns the same one.
 */
#include "reports/ReportWindows.h"

#include "reports/FrmListBalance.h"
#include "reports/FrmListBuyByDate.h"
#include "reports/FrmListAnniversary.h"
#include "reports/FrmListBuySum.h"
#include "reports/FrmListChart.h"
#include "reports/FrmListProfit.h"
#include "reports/FrmListDailyClosing.h"
#include "reports/FrmListLedger.h"
#include "reports/FrmListPoints.h"
#include "reports/FrmListReceiveSum.h"
#include "reports/FrmListSaleByDate.h"
#include "reports/FrmListSaleSum.h"
#include "reports/FrmListStockByPeriod.h"
#include "reports/FrmListStockLedger.h"
#include "screenkit/WindowRegistry.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

template<class Window>
void registerSingle(const QString &name)
{
    SetWindowFactory(name, [](QWidget *parent) -> QWidget * {
        // The static belongs to the lambda of one registerSingle instantiation, so each Window
        // type keeps its own pointer. QPointer turns null when that window is destroyed, and the
        // next request then builds a new one. While a window exists, the parent passed in is not
        // used.
        static QPointer<QWidget> open;
        if (!open)
            open = new Window(parent);
        return open.data();
    });
}

}

void RegisterReportWindows()
{
    registerSingle<FrmListSaleByDate>(u"FrmList기간매출"_s);
    registerSingle<FrmListSaleSum>(u"FrmList매출집계"_s);
    registerSingle<FrmListReceiveSum>(u"FrmList입금집계"_s);
    registerSingle<FrmListBuyByDate>(u"FrmList기간매입"_s);
    registerSingle<FrmListBuySum>(u"FrmList매입집계"_s);
    registerSingle<FrmListChart>(u"FrmList매출그래프"_s);
    registerSingle<FrmListProfit>(u"FrmList이익분석"_s);
    registerSingle<FrmListStockLedger>(u"FrmList상품수불"_s);
    registerSingle<FrmListStockByPeriod>(u"FrmList기간재고"_s);
    registerSingle<FrmListAnniversary>(u"FrmList고객기념일"_s);
    registerSingle<FrmListLedger>(u"FrmList거래처원장"_s);
    registerSingle<FrmListBalance>(u"FrmList미수금"_s);
    registerSingle<FrmListPoints>(u"FrmList포인트"_s);
    registerSingle<FrmListDailyClosing>(u"FrmList일일결산"_s);
}
