/*
 * Lists the card companies that CreditCardSearchQuery finds for the text held in m_txtFind, using
 * the same fee column and row writer as the card list window. Records saved in the edit dialog
 * come back through LinkUpdateCreditCard.
 */
#include "masterdata/FrmCreditCardSearch.h"

#include "masterdata/CreditCardGrid.h"
#include "masterdata/RecordDelete.h"
#include "records/CCreditCard.h"
#include "records/MasterQueries.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modSpreadCols.h"
#include "shell/Globals.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

FrmCreditCardSearch::FrmCreditCardSearch(QWidget *parent)
    : MasterPickerWindow(parent, u"FrmCreditCardSearch"_s, u"신용카드 검색"_s, u"카드"_s, 6330, 4845)
{
    defineColumns({
        {u"코드"_s, u"카드코드"_s, DaoField::Long},
        {u"카드이름"_s, u"카드이름"_s, DaoField::Text},
        {u"수수료"_s, u"수수료율"_s, DaoField::Text},
        {u"메모"_s, u"메모"_s, DaoField::Text},
    });
    CreditCardGrid::SetFeeColumn(m_spList);
    m_spList->SetColWidth(1, 4.12);
    m_spList->SetColWidth(2, 16.87);
    m_spList->SetColWidth(3, 5.87);
    m_spList->SetColWidth(4, 5.12);
    hideFindBox();
    finishLoading();
}

std::optional<QList<QStringList>> FrmCreditCardSearch::loadRows()
{
    // The find box is hidden, so its text can only come from whatever set it before the rows load.
    return LoadListRows(g_cnMain, CreditCardSearchQuery(m_txtFind->text()));
}

bool FrmCreditCardSearch::deleteRecord(int code)
{
    return DeleteRecordByCode<CCreditCard>(code);
}

void FrmCreditCardSearch::LinkUpdateCreditCard(CCreditCard &record, bool bAdd)
{
    const int row = rowForUpdate(bAdd);
    // Rows below 1 are skipped, so no grid row is written for them.
    if (row < 1)
        return;
    CreditCardGrid::WriteRow(m_spList, row, record);
    finishRowUpdate(row);
}
