/*
 * Lists staff members from EmployeListQuery in a seven-column grid through the MasterListWindow
 * hooks. It opens the staff edit dialog to add and edit, and writes each saved record back into
 * its row through LinkUpdateEmploye.
 */
#include "masterdata/FrmEmploye.h"

#include "frames/MasterEditDialog.h"
#include "masterdata/RecordDelete.h"
#include "records/CEmploye.h"
#include "records/MasterQueries.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/WindowRegistry.h"
#include "screenkit/modSpreadCols.h"
#include "shell/Globals.h"

using namespace Qt::StringLiterals;

namespace {
// Grid columns count from 1, in the same order as defineColumns lists them.
enum Col { colCode = 1, colName, colJoinDay, colTel, colAddress, colBirthDay, colMemo };
}

FrmEmploye::FrmEmploye(QWidget *parent)
    : MasterListWindow(parent, u"FrmEmploye"_s, u"직원 관리"_s, u"직원"_s)
{
    resize(13380 / 15, 9600 / 15);
    defineColumns({
        {u"직원코드"_s, u"직원코드"_s, DaoField::Long},
        {u"직원이름"_s, u"직원명"_s, DaoField::Text},
        {u"입사일자"_s, u"입사일자"_s, DaoField::Text},
        {u"전화번호"_s, u"전화번호1"_s, DaoField::Text},
        {u"주소"_s, u"주소"_s, DaoField::Text},
        {u"생일"_s, u"생일"_s, DaoField::Text},
        {u"메모"_s, u"메모"_s, DaoField::Text},
    });
    m_spList->SetColWidth(colName, 12);
    m_spList->SetColWidth(colAddress, 36);
    finishLoading();
}

std::optional<QList<QStringList>> FrmEmploye::loadRows()
{
    return LoadListRows(g_cnMain, EmployeListQuery());
}

void FrmEmploye::prepareEditDialog(QDialog *dialog, int mode)
{
    // Continue-add is switched on only for mode 1.
    if (auto *edit = dynamic_cast<MasterEditDialog *>(dialog); edit && mode == 1)
        edit->setContinueAdd(true);
}

bool FrmEmploye::deleteRecord(int code)
{
    return DeleteRecordByCode<CEmploye>(code);
}

void FrmEmploye::LinkUpdateEmploye(CEmploye &record, bool bAdd)
{
    const int row = rowForUpdate(bAdd);
    // A row below 1 from rowForUpdate means nothing is written.
    if (row < 1)
        return;
    m_spList->SetText(colCode, row, QString::number(record.fldCode()));
    m_spList->SetText(colName, row, record.fldName());
    m_spList->SetText(colJoinDay, row, record.fldJoinDay());
    m_spList->SetText(colTel, row, record.fldTel1());
    // Both address lines are joined with a space, so an empty second line leaves a trailing space
    // in the cell.
    m_spList->SetText(colAddress, row, record.fldAddr1() + u' ' + record.fldAddr2());
    m_spList->SetText(colBirthDay, row, record.fldBirthDay());
    m_spList->SetText(colMemo, row, record.fldMemo());
    finishRowUpdate(row);
}
