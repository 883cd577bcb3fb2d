#pragma once

#include "counter/ReceiptLayout.h"

#include <QDialog>

class PrintPreview;
class PrintTarget;
class QCheckBox;
class QComboBox;
class QFrame;
class QPushButton;
class QScrollArea;
class SpreadGrid;

// The customer receipt's preview: the lines of one customer from the sales
// grid, starting at the grid's active row, in the A4 or the roll layout,
// with or without the customer block. Both choices are shop options and are
// stored the moment they change. F5 draws again; F8 or "인쇄(F8)" prints on
// the program's printer and closes the window once the receipt reached a
// printer; one kept as a PDF in place of paper (the user told why) leaves
// the window open to print again. A receipt longer (or wider)
// than the window scrolls: the wheel, the scroll bars, PageUp/PageDown and
// Ctrl+Home/Ctrl+End wherever the focus is, the arrows in the view.
class FrmPreviewRcv : public QDialog
{
    Q_OBJECT
public:
    FrmPreviewRcv(SpreadGrid *list, QWidget *parent = nullptr);

    // The receipt button of the main window: chooses the first line from
    // the cursor of the sales grid (refusing where there is none) and shows
    // the preview modally; the cursor returns to the entry row when it
    // stood there.
    static void IssueReceipt(SpreadGrid *list, QWidget *parent);

    // Draws the receipt on the preview box, or with nullptr on the
    // program's printer (ending the document), in the chosen layout.
    void DrawReceipt(PrintTarget *target);
    // What the receipt prints now (lines from the grid, shop, customer).
    ReceiptContent Content() const;

    PrintPreview *picView() const { return m_picView; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Form_Load();
    void ArrangeControls();
    void cmbForm_Click();
    void chkSkipCInfo_Click();
    void btnPrint_Click();

    SpreadGrid *m_list;
    ReceiptShop m_shop;
    QFrame *m_fraTop = nullptr;
    QComboBox *m_cmbForm = nullptr;
    QCheckBox *m_chkSkipCInfo = nullptr;
    QPushButton *m_btnPrint = nullptr;
    QPushButton *m_btnClose = nullptr;
    QScrollArea *m_viewArea = nullptr;   // scrolls picView when the receipt is longer than the window
    PrintPreview *m_picView = nullptr;
};
