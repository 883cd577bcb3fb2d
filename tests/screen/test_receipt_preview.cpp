// The receipt preview on the real display: a receipt longer than the window
// scrolls, by keys through the X server, and the preview's own keys stay.

#include "tests/screen/ScreenFixture.h"

#include "counter/FrmPreviewRcv.h"
#include "counter/ReceiptLayout.h"
#include "platform/PrintPreview.h"
#include "records/modOption.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/MsgResponder.h"
#include "tests/testkit/ScreenHelpers.h"

#include <QComboBox>
#include <QImage>
#include <QPageLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace {

class ReceiptPreviewScreen : public CounterScreenTest
{
protected:
    // Where a text of the preview's drawing stands in the window's view:
    // whether all of it is inside the part of the drawing that shows.
    static bool shown(FrmPreviewRcv *preview, const QString &text)
    {
        PrintPreview *view = preview->picView();
        for (const PrintOp &op : view->ops()) {
            if (op.kind != PrintOp::Text || op.text != text)
                continue;
            const double dpi = view->logicalDpiY();
            const QRect box(QPoint(int(op.rect.left() * view->logicalDpiX()), int(op.rect.top() * dpi)),
                            QSize(1, int(PrintTarget::textHeight(op.font) * dpi)));
            const QRect visible = view->visibleRegion().boundingRect();
            return visible.contains(box);
        }
        return false;
    }
};

} // namespace

// A thirty-line order in the roll layout: the total, the customer block and
// the shop's lines come into view with PageDown, Ctrl+End and Ctrl+Home
// bring back the ends, and F5 and Esc still do what they did.
TEST_F(ReceiptPreviewScreen, ALongReceiptScrollsByKeys)
{
    for (int i = 0; i < 30; ++i)
        line(u"2026-03-15"_s, u"09:%1"_s.arg(QString::number(i).rightJustified(2, u'0')), jane, 1000 + i);
    ASSERT_TRUE(SetOption(u"영수증양식"_s, u"1"_s));
    openMain();
    list()->SetActiveCell(SalesCol::ClientName, 1);
    list()->setFocus();
    SettleEvents();

    bool seen = false;
    OnNextModal([&](QWidget *w) {
        seen = true;
        auto *preview = qobject_cast<FrmPreviewRcv *>(w);
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(WaitExposedAndActive(preview));
        auto *form = preview->findChild<QComboBox *>(u"cmbForm"_s);
        EXPECT_EQ(form->currentIndex(), 1);
        auto *area = preview->findChild<QScrollArea *>();
        ASSERT_NE(area, nullptr) << "the drawing lies in a scroll area";
        QScrollBar *bar = area->verticalScrollBar();
        const QString thanks = u"*이용해 주셔서 감사합니다."_s;

        EXPECT_TRUE(shown(preview, u"영 수 증"_s));
        EXPECT_FALSE(shown(preview, thanks)) << "thirty lines reach past the window";
        EXPECT_GT(bar->maximum(), 0) << "the view scrolls";

        // PageDown, with the focus in the layout list, until the end shows.
        ASSERT_TRUE(form->hasFocus());
        int presses = 0;
        while (!shown(preview, thanks) && presses < 20) {
            ASSERT_TRUE(RealKeys::click(Qt::Key_PageDown));
            SettleEvents(2);
            ++presses;
        }
        EXPECT_TRUE(shown(preview, thanks)) << "after " << presses << " PageDown";
        EXPECT_TRUE(shown(preview, u"*발행일시: 2026.03.15 10:30"_s));
        EXPECT_EQ(form->currentIndex(), 1) << "the keys scroll, the layout stays";

        ASSERT_TRUE(RealKeys::click(Qt::Key_Home, Qt::ControlModifier));
        SettleEvents(2);
        EXPECT_EQ(bar->value(), 0);
        EXPECT_TRUE(shown(preview, u"영 수 증"_s));
        ASSERT_TRUE(RealKeys::click(Qt::Key_End, Qt::ControlModifier));
        SettleEvents(2);
        EXPECT_EQ(bar->value(), bar->maximum());
        EXPECT_TRUE(shown(preview, thanks));
        ASSERT_TRUE(RealKeys::click(Qt::Key_PageUp));
        SettleEvents(2);
        EXPECT_LT(bar->value(), bar->maximum());

        // The preview's own keys: F5 draws again (the customer as stored
        // now), Esc leaves it open.
        ASSERT_TRUE(recordtest::exec(u"UPDATE 고객 SET 전화번호1 = '010-5555-6666' WHERE 고객코드 = ?"_s, {jane}));
        ASSERT_TRUE(RealKeys::click(Qt::Key_F5));
        SettleEvents(2);
        bool redrawn = false;
        for (const PrintOp &op : preview->picView()->ops())
            redrawn |= op.kind == PrintOp::Text && op.text == u"*전화번호: 010-5555-6666"_s;
        EXPECT_TRUE(redrawn);
        ASSERT_TRUE(RealKeys::click(Qt::Key_Escape));
        SettleEvents(2);
        EXPECT_TRUE(preview->isVisible()) << "Esc does not close the preview";
        preview->findChild<QPushButton *>(u"btnClose"_s)->click();
    });
    ASSERT_TRUE(RealKeys::click(Qt::Key_F9));
    ASSERT_TRUE(seen) << "F9 opened no preview";
}

// An order that fills its A4 page exactly (45 lines): the page's last row,
// the thanks and the date, shows whole in the preview, inside the page's
// frame, as paper holds it whole inside the page's printable area. Read as
// the screen shows it: the texts' ink above the frame's bottom line.
TEST_F(ReceiptPreviewScreen, AFullA4PageShowsItsLastRowWhole)
{
    for (int i = 0; i < 45; ++i)
        line(u"2026-03-15"_s, QTime(9, 0).addSecs(60 * i).toString(u"HH:mm"_s), jane, 1000);
    ASSERT_TRUE(SetOption(u"영수증양식"_s, u"0"_s));
    openMain();
    list()->SetActiveCell(SalesCol::ClientName, 1);
    list()->setFocus();
    SettleEvents();

    bool seen = false;
    OnNextModal([&](QWidget *w) {
        seen = true;
        auto *preview = qobject_cast<FrmPreviewRcv *>(w);
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(WaitExposedAndActive(preview));
        PrintPreview *view = preview->picView();
        ASSERT_EQ(view->pageCount(), 1) << "the order fills one page";
        ASSERT_TRUE(RealKeys::click(Qt::Key_End, Qt::ControlModifier));
        SettleEvents(2);

        const double dpiX = view->logicalDpiX(), dpiY = view->logicalDpiY();
        const double printable = A4ReceiptPage().paintRect(QPageLayout::Inch).height();
        QRectF frame;
        double framePen = 0;
        for (const PrintOp &op : view->ops()) {
            if (op.kind == PrintOp::Box) {
                frame = op.rect.normalized();
                framePen = op.lineWidth / PrintTarget::kPixelsPerInch;
            }
        }
        ASSERT_FALSE(frame.isNull()) << "the page's frame";
        const QImage shown = view->grab().toImage();
        const QRect visible = view->visibleRegion().boundingRect();
        for (const QString &last : {u"*이용해 주셔서 감사합니다."_s, u"*발행일시: 2026.03.15 10:30"_s}) {
            SCOPED_TRACE(last.toStdString());
            const PrintOp *text = nullptr;
            for (const PrintOp &op : view->ops()) {
                if (op.kind == PrintOp::Text && op.text == last)
                    text = &op;
            }
            ASSERT_NE(text, nullptr);
            const QRectF box(text->rect.topLeft(),
                             QSizeF(PrintTarget::textWidth(last, text->font), PrintTarget::textHeight(text->font)));
            EXPECT_DOUBLE_EQ(text->rect.top(), 64 / 6.0) << "the page's last row";
            // Paper: the row inside the page's printable area.
            EXPECT_LE(box.bottom(), printable);
            // The frame runs below the row, inside the page.
            EXPECT_LT(box.bottom(), frame.bottom()) << "the frame crosses the row";
            EXPECT_LE(frame.bottom() + framePen, printable + 1e-9);
            // On the screen: the row in view, its ink above the frame's
            // bottom line, nothing of the line through it.
            const QRect pixels =
                QRectF(box.left() * dpiX, box.top() * dpiY, box.width() * dpiX, box.height() * dpiY).toAlignedRect();
            EXPECT_TRUE(visible.contains(pixels)) << "scrolled to the end, the row shows";
            int inkBottom = -1, frameLine = -1;
            const int frameY = int(frame.bottom() * dpiY);
            for (int y = std::max(0, pixels.top()); y < std::min(shown.height(), frameY + 4); ++y) {
                for (int x = pixels.left(); x < std::min(shown.width(), pixels.right()); ++x) {
                    const QColor c = shown.pixelColor(x, y);
                    if (qGray(c.rgb()) < 100)
                        inkBottom = std::max(inkBottom, y);
                    else if (frameLine < 0 && std::abs(c.red() - 180) < 30 && std::abs(c.green() - 180) < 30
                             && std::abs(c.blue() - 180) < 30 && y >= frameY - 2)
                        frameLine = y;
                }
            }
            ASSERT_GE(inkBottom, 0) << "the row is drawn";
            ASSERT_GE(frameLine, 0) << "the frame's bottom line is drawn";
            EXPECT_LT(inkBottom, frameLine) << "the row's letters stand above the frame's line";
        }
        preview->findChild<QPushButton *>(u"btnClose"_s)->click();
    });
    ASSERT_TRUE(RealKeys::click(Qt::Key_F9));
    ASSERT_TRUE(seen) << "F9 opened no preview";
}
