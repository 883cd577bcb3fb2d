/*
 * Lists the card companies from CreditCardListQuery in a four-column grid through the
 * MasterListWindow hooks. It opens the credit card edit dialog to add and edit, and takes saved
 * records back through LinkUpdateCreditCard.
 */
#include "masterdata/FrmCreditCard.h"

#include "frames/MasterEditDialog.h"
#include "masterdata/CreditCardGrid.h"
#include "masterdata/RecordDelete.h"
#include "records/CCreditCard.h"
#include "records/MasterQueries.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modSpreadCols.h"
#include "shell/Globals.h"

using namespace Qt::StringLiterals;

FrmCreditCard::FrmCreditCard(QWidget *parent)
    : MasterListWindow(parent, u"FrmCreditCard"_s, u"신용카드 수수료 관리"_s, u"카드"_s)
{
    defineColumns({
        {u"코드"_s, u"카드코드"_s, DaoField::Long},
        {u"카드이름"_s, u"카드이름"_s, DaoField::Text},
        {u"수수료율"_s, u"수수료율"_s, DaoField::Text},
        {u"메모"_s, u"메모"_s, DaoField::Text},
    });
    // The fee column gets its own format from CreditCardGrid, shared with the card search window.
    CreditCardGrid::SetFeeColumn(m_spList);
    m_spList->SetColWidth(1, 4.12);
    m_spList->SetColWidth(2, 19.5);
    m_spList->SetColWidth(3, 7.37);
    m_spList->SetColWidth(4, 11.62);
    dropSearchAndTools();
    finishLoading();
}

std::optional<QList<QStringList>> FrmCreditCard::loadRows()
{
    return LoadListRows(g_cnMain, CreditCardListQuery());
}

void FrmCreditCard::prepareEditDialog(QDialog *dialog, int mode)
{
    // Continue-add is switched on only for mode 1; editing in any other mode saves a single card.
    if (auto *edit = dynamic_cast<MasterEditDialog *>(dialog); edit && mode == 1)
        edit->setContinueAdd(true);
}

bool FrmCreditCard::deleteRecord(int code)
{
    return DeleteRecordByCode<CCreditCard>(code);
}

QString FrmCreditCard::deleteQuestion(const QString &name) const
{
    return u"["_s + name + u"]를 정말로 삭제 하시겠습니까?"_s;
}

void FrmCreditCard::LinkUpdateCreditCard(CCreditCard &record, bool bAdd)
{
    const int row = rowForUpdate(bAdd);
    // A row below 1 from rowForUpdate means there is no grid row to write, so the record is not
    // shown.
    if (row < 1)
        return;
    CreditCardGrid::WriteRow(m_spList, row, record);
    finishRowUpdate(row);
}
