/*
 * Lists products in a MasterListWindow and keeps that list in step with the product edit dialog.
 * The constructor defines the columns in the order of Col, loadRows supplies the rows from the
 * main connection, and deleteRecord removes a product by its code. After the edit dialog saves,
 * LinkUpdateProduct writes the record into the row that rowForUpdate picks and then calls
 * finishRowUpdate.
 */
#include "masterdata/FrmProduct.h"

#include "frames/MasterEditDialog.h"
#include "masterdata/RecordDelete.h"
#include "records/CProduct.h"
#include "records/MasterQueries.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/WindowRegistry.h"
#include "screenkit/modSpreadCols.h"
#include "shell/Globals.h"

using namespace Qt::StringLiterals;

namespace {
// The enumerators must follow the order of the defineColumns entries. colCode is 1 because grid
// columns count from 1.
enum Col { colCode = 1, colName, colSalePrice, colBuyPrice, colNotManage, colBeginQty, colNowQty, colUnit, colPoint, colMemo };
}

FrmProduct::FrmProduct(QWidget *parent)
    : MasterListWindow(parent, u"FrmProduct"_s, u"상품 관리"_s, u"상품"_s)
{
    resize(12120 / 15, 9315 / 15);
    defineColumns({
        {u"코드"_s, u"상품코드"_s, DaoField::Long},
        {u"상품명"_s, u"상품명"_s, DaoField::Text},
        {u"판매단가"_s, u"판매단가"_s, DaoField::Double},
        {u"매입단가"_s, u"매입단가"_s, DaoField::Double},
        {u"비재고"_s, u"비재고여부"_s, DaoField::Boolean},
        {u"초기재고"_s, u"초기재고"_s, DaoField::Double},
        {u"현재재고"_s, u"현재재고"_s, DaoField::Double},
        {u"단위"_s, u"단위"_s, DaoField::Text},
        {u"포인트"_s, u"포인트"_s, DaoField::Long},
        {u"메모"_s, u"메모"_s, DaoField::Text},
    });
    // A yes/no column shows a check box.
    m_spList->SetCheckCell(colNotManage, -1);
    // Locking the column keeps users from toggling the box in the list. Its value is set only by
    // loaded rows and LinkUpdateProduct.
    m_spList->Lock(colNotManage, -1, true);
    m_spList->SetColWidth(colName, 20);
    m_spList->SetColWidth(colMemo, 20);
    finishLoading();
}

std::optional<QList<QStringList>> FrmProduct::loadRows()
{
    return LoadListRows(g_cnMain, ProductListQuery());
}

void FrmProduct::prepareEditDialog(QDialog *dialog, int mode)
{
    // Only mode 1 turns on continued adding. Dialogs that are not MasterEditDialog are left
    // untouched.
    if (auto *edit = dynamic_cast<MasterEditDialog *>(dialog); edit && mode == 1)
        edit->setContinueAdd(true);
}

bool FrmProduct::deleteRecord(int code)
{
    return DeleteRecordByCode<CProduct>(code);
}

void FrmProduct::LinkUpdateProduct(CProduct &record, bool bAdd)
{
    const int row = rowForUpdate(bAdd);
    // A row number below 1 means there is no row to write, so nothing changes.
    if (row < 1)
        return;
    m_spList->SetText(colCode, row, QString::number(record.fldCode()));
    m_spList->SetText(colName, row, record.fldName());
    // With 'g' and 15 significant digits, 1500 shows as "1500" and 0.1 as "0.1", without the
    // default six-digit rounding.
    m_spList->SetText(colSalePrice, row, QString::number(record.fldSalePrice(), 'g', 15));
    m_spList->SetText(colBuyPrice, row, QString::number(record.fldBuyPrice(), 'g', 15));
    // The check cell takes "1" or "0".
    m_spList->SetText(colNotManage, row, record.fldNotManage() ? u"1"_s : u"0"_s);
    m_spList->SetText(colBeginQty, row, QString::number(record.fldBeginQuantity(), 'g', 15));
    m_spList->SetText(colNowQty, row, QString::number(record.fldNowQuantity(), 'g', 15));
    m_spList->SetText(colUnit, row, record.fldUnitName());
    m_spList->SetText(colPoint, row, QString::number(record.fldPoint()));
    m_spList->SetText(colMemo, row, record.fldMemo());
    finishRowUpdate(row);
}
