// The counter on the real display while its server is away (a cluster of
// the test's own, halted and started again): after the one notice the main
// window shows the outage in its title and in a line at its foot that
// covers nothing of the window, a name typed into the sales grid stays in
// its cell, the refused action says so briefly, the customer panel shows no
// figures; once the server is back the line says that work was not saved
// until its 확인 is clicked, and the same name starts a line.

#include "tests/screen/ServerAwayScreen.h"

#include "engine/ServerOutage.h"
#include "tests/testkit/RealDisplay.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>


using namespace Qt::StringLiterals;
using namespace SalesCol;

namespace {

class ScreenServerAway : public ServerAwayScreenTest
{
protected:
    // The cursor into the client cell of the entry row, and a name typed
    // there and left with Enter, through the X server.
    void typeClient(const QString &name)
    {
        ASSERT_TRUE(ShowAndActivate(main));
        const int row = list()->MaxRows();
        list()->SetActiveCell(ClientName, row);
        list()->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(WaitFor([this] {
            QWidget *focus = QApplication::focusWidget();
            return focus && (focus == list() || list()->isAncestorOf(focus));
        }));
        SettleEvents();
        ASSERT_TRUE(RealKeys::type(name));
        ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
        SettleEvents();
    }

    QLabel *awayLine() const { return main->findChild<QLabel *>(u"lblServerAway"_s); }
    QString panelText(const QString &name) const { return main->findChild<QLabel *>(name)->text(); }

    // Whether the label is on the screen as painted: its background colour
    // past the end of its text (near its right edge, half way down).
    static bool paintedRed(QLabel *label)
    {
        const QImage shot = label->screen()->grabWindow(label->window()->winId()).toImage();
        const QPoint middle = label->mapTo(label->window(), QPoint(label->width() - 4, label->height() / 2));
        const QColor seen = shot.isNull() ? QColor() : shot.pixelColor(middle);
        return seen.red() > 150 && seen.green() < 60 && seen.blue() < 60;
    }

};

} // namespace

TEST_F(ScreenServerAway, TheWindowShowsTheOutageUntilTheServerIsBackAndKeepsWhatWasTyped)
{
    line(u"2026-03-15"_s, u"09:00"_s, kim, 12000);
    open();
    ASSERT_TRUE(ShowAndActivate(main));
    const QString caption = main->windowTitle();
    auto *detail = main->findChild<QWidget *>(u"pnlListDetail"_s);
    ASSERT_NE(detail, nullptr);
    const QRect detailBefore = detail->geometry();

    halt();
    msg.expect(u"MsgWarn"_s, u"서버와의 연결이 끊어졌습니다"_s);
    ASSERT_TRUE(RealKeys::click(Qt::Key_F5));
    SettleEvents();
    EXPECT_EQ(msg.pending(), 0) << "the one notice of the outage";
    EXPECT_TRUE(main->windowTitle().contains(u"서버 연결 끊김"_s)) << main->windowTitle().toStdString();
    QLabel *line = awayLine();
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(WaitFor([line] { return line->isVisible() && paintedRed(line); }));
    EXPECT_EQ(line->text(), ServerOutage::awayLine());
    // The line sits below every region of the window, which gave it room.
    const QRect lineRect(line->mapTo(main, QPoint(0, 0)), line->size());
    for (QWidget *region : {static_cast<QWidget *>(list()), detail}) {
        const QRect r(region->mapTo(main, QPoint(0, 0)), region->size());
        EXPECT_LE(r.bottom(), lineRect.top()) << region->objectName().toStdString();
    }
    EXPECT_LT(detail->geometry().top(), detailBefore.top()) << "the regions moved up for the line";
    SaveScreenPicture(main, u"server-away"_s);

    // A known name typed while the server is away stays where it was typed;
    // the refused look-up says so briefly; the panel shows no figures.
    const int entryRow = list()->MaxRows();
    typeClient(u"Jane"_s);
    EXPECT_EQ(msg.boxes().size(), 1) << "nothing more than the one notice";
    EXPECT_TRUE(msg.floatMessages().contains(ServerOutage::refusedText()));
    EXPECT_EQ(list()->GetText(ClientName, entryRow), u"Jane"_s);
    EXPECT_TRUE(list()->GetText(ClientCode, entryRow).isEmpty());
    EXPECT_EQ(panelText(u"pnlBalance"_s), QString());
    EXPECT_EQ(panelText(u"pnlPoint"_s), QString());

    // The name was not saved: the line says so.
    EXPECT_TRUE(WaitFor([line] { return line->text().contains(u"저장되지 않은 작업이 있습니다"_s); }))
        << line->text().toStdString();

    resume();
    ASSERT_TRUE(ShowAndActivate(main));
    ASSERT_TRUE(RealKeys::click(Qt::Key_F5));
    SettleEvents();
    EXPECT_EQ(msg.boxes().size(), 1);
    // Back: the title says so, the line keeps saying that work was not
    // saved until its 확인 is clicked.
    EXPECT_TRUE(WaitFor([&] { return main->windowTitle() == caption; }));
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->text(), ServerOutage::unsavedLine());
    auto *seen = main->findChild<QPushButton *>(u"btnUnsavedSeen"_s);
    ASSERT_NE(seen, nullptr);
    ASSERT_TRUE(seen->isVisible());
    EXPECT_EQ(seen->focusPolicy(), Qt::NoFocus) << "no key typed on reaches it";
    ASSERT_TRUE(RealMouse::click(seen, seen->rect().center()));
    EXPECT_TRUE(WaitFor([&] { return !line->isVisible() && !seen->isVisible(); }));
    EXPECT_EQ(detail->geometry(), detailBefore) << "the regions take the room back";

    typeClient(u"Jane"_s);
    const int row = list()->MaxRows() - 1;
    EXPECT_EQ(list()->GetText(ClientCode, row).toInt(), jane);
    EXPECT_EQ(list()->GetText(ClientName, row), u"Jane"_s);
    EXPECT_EQ(msg.boxes().size(), 1);
}
