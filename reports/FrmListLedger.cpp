#include "reports/FrmListLedger.h"

#include "frames/SumShowing.h"
#include "reportdata/LedgerRows.h"
#include "screenkit/SpreadGrid.h"
#include "screenkit/modMsgBox.h"
#include "screenkit/modSpread60.h"
#include "shell/Globals.h"

#include <QComboBox>
#include <QDate>

using namespace Qt::StringLiterals;

namespace {

ReportFrame::Config config()
{
    ReportFrame::Config c;
    c.name = u"FrmList거래처원장"_s;
    c.caption = u"거래처 원장"_s;
    c.printPrefix = u"( 거래기간: "_s;
    c.orientation = 2;
    c.margins[0] = 0.8;
    c.margins[1] = 0.25;
    c.workTable = LedgerReport::kWorkTable;
    c.clientSize = {13845 / 15, 9570 / 15};
    return c;
}

const QColor kCarriedColour(0, 80, 250);
const QColor kReceiptColour(250, 80, 0);

// An empty cell or a 0 (the ledger's number columns keep numbers in plain form).
bool isZero(const SpreadGrid *grid, int col, int row)
{
    return grid->GetFloat(col, row) == 0;
}

// Whether the text is a "YYYY-MM-DD" date; the rows of a party mostly
// repeat the date above, so the last answer is kept.
class DateCheck
{
public:
    bool operator()(const QString &text)
    {
        if (text.size() != 10 && text.size() != 11)
            return false;   // no text of another length reads as such a date
        if (text != m_last) {
            m_last = text;
            m_valid = QDate::fromString(text, u"yyyy-MM-dd"_s).isValid();
        }
        return m_valid;
    }

private:
    QString m_last;
    bool m_valid = false;
};

}

FrmListLedger::FrmListLedger(QWidget *parent)
    : ReportFrame(config(), parent)
{
    m_client = addFilter(FilterKind::Client, u"cmbClient"_s, u"고객"_s, 0);
    setLabelColumn(2);
    loadFrame();
}

void FrmListLedger::setupGrid()
{
    showColumns(m_report.columns(), true);
    setMergedColumns({2, 3});
}

void FrmListLedger::setFormType(short formType)
{
    if (formType != 0 && formType != 1) {
        MsgInfo(u"코딩누락"_s);
        return;
    }
    m_report = LedgerReport(formType);
    setWindowTitle(m_report.caption());
    setFilterLabel(m_client, m_report.partyLabel());
    showColumns(m_report.columns(), false);
    setMergedColumns({2, 3});
    spList()->SetMaxRows(0);
    setPartyKind(formType);
}

void FrmListLedger::RefreshSheet()
{
    ReportFilters filters;
    if (!readFilters(filters))
        return;
    {
        RefreshGuard guard(this);
        LedgerReport::Totals totals;
        LedgerRows rows;
        if (!m_report.CreateReport(period(), filters, objectName(), &totals, &rows))
            return;
        // The rows and the totals beside them are one showing: a figure
        // that cannot be held shows none, and the view tells so once.
        SumShowing showing;
        showing.notePast(totals.sumsPast);
        // The rows as the work table holds them, without reading it back.
        bindRows(rows.reader(), 1, int(rows.size()), showing);
        styleRows(totals, showing);
    }
    focusGridIfFilled();
}

void FrmListLedger::styleRows(const LedgerReport::Totals &totals, SumShowing &showing)
{
    SpreadGrid *grid = spList();
    const int rows = grid->MaxRows();
    DateCheck isDate;
    for (int row = 1; row <= rows; ++row) {
        const QString label = grid->GetText(2, row);
        if (label == kSubTotalLabel) {
            // A party's subtotal carries its ending balance.
            grid->SetText(10, row, grid->GetText(10, row - 1));
            continue;
        }
        if (row == rows && label == kTotalLabel) {
            grid->SetText(4, row, u"이월: "_s + showing.whole(totals.carried));
            grid->SetText(10, row, showing.plain(totals.ending));
            continue;
        }
        const bool dated = isDate(grid->GetText(3, row));
        const bool receipt = dated && !isZero(grid, 9, row);
        if (dated && !receipt)
            continue;
        grid->SetForeColor(-1, row, dated ? kReceiptColour : kCarriedColour);
        for (int col = 5; col <= 9; ++col) {
            if (isZero(grid, col, row))
                grid->SetText(col, row, QString());
        }
    }
}
