#include "masterdata/MasterDataWindows.h"

#include "masterdata/FrmClient.h"
#include "masterdata/FrmClientSearch.h"
#include "masterdata/FrmClientSub.h"
#include "masterdata/FrmPost.h"
#include "screenkit/WindowRegistry.h"

using namespace Qt::StringLiterals;

void RegisterMasterDataWindows()
{
    SetPickerFactory(PickerKind::Client, [](QWidget *parent) { return new FrmClientSearch(parent); });
    SetEditDialogFactory(EditDialogKind::Client, [](QWidget *parent) { return new FrmClientSub(parent); });
    SetPostSearchFactory([](QWidget *parent) { return new FrmPost(parent); });
    SetWindowFactory(u"FrmClient"_s, [](QWidget *parent) { return new FrmClient(parent); });
}
