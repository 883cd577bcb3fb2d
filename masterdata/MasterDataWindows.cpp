/*
 * Gives the window registry one factory lambda for each master-data window. Code that knows only a
 * picker kind, an edit-dialog kind or a window name can then create the concrete class under a
 * given parent. Nothing is built here: each lambda creates a new object only when the registry
 * calls it, so every call yields a fresh instance.
 */
#include "masterdata/MasterDataWindows.h"

#include "masterdata/CodeTableAdmin.h"
#include "masterdata/FrmClient.h"
#include "masterdata/FrmClientSearch.h"
#include "masterdata/FrmClientSub.h"
#include "masterdata/FrmCreditCard.h"
#include "masterdata/FrmCreditCardSearch.h"
#include "masterdata/FrmCreditCardSub.h"
#include "masterdata/FrmEmploye.h"
#include "masterdata/FrmEmployeSearch.h"
#include "masterdata/FrmEmployeSub.h"
#include "masterdata/FrmPost.h"
#include "masterdata/FrmProduct.h"
#include "masterdata/FrmProductSearch.h"
#include "masterdata/FrmProductSub.h"
#include "screenkit/WindowRegistry.h"

using namespace Qt::StringLiterals;

void RegisterMasterDataWindows()
{
    // Client group: its picker, its edit dialog and the list window opened by the name
    // "FrmClient". The postal search is also set here, as a single factory with no kind.
    SetPickerFactory(PickerKind::Client, [](QWidget *parent) { return new FrmClientSearch(parent); });
    SetEditDialogFactory(EditDialogKind::Client, [](QWidget *parent) { return new FrmClientSub(parent); });
    SetPostSearchFactory([](QWidget *parent) { return new FrmPost(parent); });
    SetWindowFactory(u"FrmClient"_s, [](QWidget *parent) { return new FrmClient(parent); });

    SetPickerFactory(PickerKind::Product, [](QWidget *parent) { return new FrmProductSearch(parent); });
    // FrmProductSub is the dialog the registry creates for EditDialogKind::Product, whether it is
    // opened from a list, a picker or a quick add.
    SetEditDialogFactory(EditDialogKind::Product, [](QWidget *parent) { return new FrmProductSub(parent); });
    SetWindowFactory(u"FrmProduct"_s, [](QWidget *parent) { return new FrmProduct(parent); });

    SetPickerFactory(PickerKind::Employe, [](QWidget *parent) { return new FrmEmployeSearch(parent); });
    SetEditDialogFactory(EditDialogKind::Employe, [](QWidget *parent) { return new FrmEmployeSub(parent); });
    SetWindowFactory(u"FrmEmploye"_s, [](QWidget *parent) { return new FrmEmploye(parent); });

    SetPickerFactory(PickerKind::CreditCard, [](QWidget *parent) { return new FrmCreditCardSearch(parent); });
    SetEditDialogFactory(EditDialogKind::CreditCard, [](QWidget *parent) { return new FrmCreditCardSub(parent); });
    SetWindowFactory(u"FrmCreditCard"_s, [](QWidget *parent) { return new FrmCreditCard(parent); });

    // One class, CodeTableAdmin, serves two code tables. Sale types get their own factory, and
    // client levels get the window named "FrmCLevelAdmin". The Kind passed to each instance picks
    // which table it edits.
    SetSaleTypeAdminFactory(
        [](QWidget *parent) { return new CodeTableAdmin(CodeTableAdmin::Kind::SaleType, parent); });
    SetWindowFactory(u"FrmCLevelAdmin"_s,
                     [](QWidget *parent) { return new CodeTableAdmin(CodeTableAdmin::Kind::ClientLevel, parent); });
}
