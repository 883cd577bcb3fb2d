/*
 * Lists staff members that EmployeSearchQuery finds for the text in m_txtFind, in a four-column
 * grid. A staff member saved in the edit dialog comes back through LinkUpdateEmploye and is
 * written into the row that rowForUpdate picks.
 */
#include "masterdata/FrmEmployeSearch.h"

#include "masterdata/RecordDelete.h"
#include "records/CEmploye.h"
#include "records/MasterQueries.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/WindowRegistry.h"
#include "screenkit/modSpreadCols.h"
#include "shell/Globals.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {
// The column numbers start at 1 and follow the order of defineColumns; they are shorter than the
// staff list's enum.
enum Col { colCode = 1, colName, colTel, colMemo };
}

FrmEmployeSearch::FrmEmployeSearch(QWidget *parent)
    : MasterPickerWindow(parent, u"FrmEmployeSearch"_s, u"담당자 검색"_s, u"직원"_s, 6330, 4845)
{
    defineColumns({
        {u"코드"_s, u"직원코드"_s, DaoField::Long},
        {u"직원이름"_s, u"직원명"_s, DaoField::Text},
        {u"전화번호"_s, u"전화번호1"_s, DaoField::Text},
        {u"메모"_s, u"메모"_s, DaoField::Text},
    });
    m_spList->SetColWidth(colName, 12);
    finishLoading();
}

std::optional<QList<QStringList>> FrmEmployeSearch::loadRows()
{
    // The query is built from the find box as it stands each time the rows load.
    return LoadListRows(g_cnMain, EmployeSearchQuery(m_txtFind->text()));
}

bool FrmEmployeSearch::deleteRecord(int code)
{
    return DeleteRecordByCode<CEmploye>(code);
}

void FrmEmployeSearch::LinkUpdateEmploye(CEmploye &record, bool bAdd)
{
    const int row = rowForUpdate(bAdd);
    // A row below 1 means no row is written.
    if (row < 1)
        return;
    m_spList->SetText(colCode, row, QString::number(record.fldCode()));
    m_spList->SetText(colName, row, record.fldName());
    m_spList->SetText(colTel, row, record.fldTel1());
    m_spList->SetText(colMemo, row, record.fldMemo());
    finishRowUpdate(row);
}
