#include "platform/PrintPreview.h"

#include <QPainter>

PrintPreview::PrintPreview(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

QSizeF PrintPreview::pageSize() const
{
    return QSizeF(width() / double(logicalDpiX()), height() / double(logicalDpiY()));
}

void PrintPreview::newPage()
{
    setCurrentPage(currentPage() + 1);
}

void PrintPreview::clear()
{
    m_ops.clear();
    m_shownPage = 1;
    setCurrentPage(1);
    update();
}

void PrintPreview::showPage(int page)
{
    m_shownPage = page;
    update();
}

void PrintPreview::output(const PrintOp &op)
{
    m_ops << op;
    if (op.page == m_shownPage)
        update();
}

void PrintPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const PrintOp &op : std::as_const(m_ops)) {
        if (op.page == m_shownPage)
            PrintTarget::paint(painter, op, logicalDpiX(), logicalDpiY());
    }
}
