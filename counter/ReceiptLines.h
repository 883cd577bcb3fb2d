#pragma once

#include "records/Money.h"

#include <QList>
#include <QString>
#include <functional>

// Which rows of the sales grid a customer receipt prints, and what it reads
// from them. Works on the grid's texts through two readers (raw value and
// shown text of a cell, 1-based column and row), so it needs no window.
// The grid's last row is its entry row and never a line of a receipt.

using GridText = std::function<QString(int col, int row)>;

struct ReceiptStart {
    enum Status {
        Ok,
        NothingToPrint,   // "영수증을 발행할 내역이 없습니다."
        NotALine,         // "영수증을 발행 할 첫라인에 커서를 두고 클릭하세요."
    };
    Status status = NothingToPrint;
    int firstRow = 0;          // the receipt's first line
    bool fromEntryRow = false; // the cursor stood on the entry row
};

// The first line of the receipt for the cursor at activeRow. On the entry
// row: the topmost line of the nearest run above it with one customer code,
// "[소 계]" rows (no customer code) passed over until it. On a line: that
// line. On a row without a sale code: NotALine.
ReceiptStart ChooseReceiptStart(int rowCount, int activeRow, const GridText &raw);

struct ReceiptLine {
    QString productName;
    QString quantity;      // as the grid shows them
    QString price;
    QString total;
};

struct ReceiptLines {
    int clientCode = 0;
    QList<ReceiptLine> lines;
    Money total;           // sum of the lines' amounts (their raw values)
};

// The lines from firstRow down while the customer code (compared as a
// number) stays that of firstRow; the entry row ends the run.
ReceiptLines CollectReceiptLines(int rowCount, int firstRow, const GridText &raw, const GridText &shown);
