/*
 * Registers the five purchase, receipt and payment windows by name, each with a factory that
 * creates it under the given parent, so that other code can open them by name alone.
 */
#include "transactions/TransactionWindows.h"

#include "screenkit/WindowRegistry.h"
#include "transactions/FrmPayList.h"
#include "transactions/FrmPaySub.h"
#include "transactions/FrmRcvList.h"
#include "transactions/FrmRcvSub.h"
#include "transactions/frmPurchase.h"

using namespace Qt::StringLiterals;

void RegisterTransactionWindows()
{
    // Called with the parent widget each time a window of that name is asked for.
    SetWindowFactory(u"FrmRcvSub"_s, [](QWidget *parent) -> QWidget * { return new FrmRcvSub(parent); });
    SetWindowFactory(u"FrmPaySub"_s, [](QWidget *parent) -> QWidget * { return new FrmPaySub(parent); });
    SetWindowFactory(u"FrmRcvList"_s, [](QWidget *parent) -> QWidget * { return new FrmRcvList(parent); });
    SetWindowFactory(u"FrmPayList"_s, [](QWidget *parent) -> QWidget * { return new FrmPayList(parent); });
    SetWindowFactory(u"frmPurchase"_s, [](QWidget *parent) -> QWidget * { return new frmPurchase(parent); });
}
