#pragma once

#include "counter/ReceiptLines.h"
#include "records/ReceiptInfo.h"

#include <QPageLayout>
#include <QString>

class PrintTarget;

// The customer receipt in its two layouts, drawn through the text print
// layer on any print target: the preview box, the program's printer
// (target nullptr), or a recorder in tests. On the printer the document is
// ended (the page goes out); on any other target a grey frame closes the
// drawing.

struct ReceiptContent {
    ReceiptLines lines;
    ReceiptShop shop;
    ReceiptClient client;
    bool skipClient = false;   // "고객정보 생략"
    QString issued;            // "YYYY.MM.DD HH:MM"
};

// Layouts by the item data of the layout list.
enum ReceiptForm : int { ReceiptFormA4 = 0, ReceiptFormRoll = 1 };

// On A4 pages (A4ReceiptPage): one page when the receipt fits on it;
// otherwise its lines go on over further pages, each beginning with the
// lines' headings again, the total and the closing lines after the last
// line, and every page numbered ("1 / 2") at its foot. The preview shows the
// pages as the printer prints them.
void DrawReceiptA4(const ReceiptContent &receipt, PrintTarget *target);
// The A4 receipt's page: A4 upright with margins of 10 mm, whatever page
// the printer has; and how many rows of text its printable height holds.
QPageLayout A4ReceiptPage();
int A4ReceiptPageRows();
// Roll paper 8 cm wide; on the printer the page is the roll, as long as the
// receipt.
void DrawReceiptRoll(const ReceiptContent &receipt, PrintTarget *target);
