// A picker that opens under the typing, on the real display: a product or a
// customer typed into an entry grid and left with Enter matches several
// records, so 상품 검색 or 고객 검색 comes up while the user types on as if the
// name had been unique: the next product, a quantity, and Enter, one key
// every 20 to 300 ms. Nobody saw the picker when those keys were typed: the
// Enter among them never chooses its first row (a line given a product, a
// customer or a quantity nobody saw chosen), and what was typed is not lost
// either - it stands in the picker's find box, where it went, and the picker
// waits for the user. Typed on as well: Down, Down and Enter, as for a row
// further down the list (`샴푸 Enter Down Down Enter` at 150 and 200 ms):
// the arrows, of the run of typing that began before the picker came up,
// move nothing in it, nor does the Enter choose (screenkit/keys/KeysAhead.h).
// Every case with the keys straight from the X server (Keyboard/) and
// through ibus with its Hangul engine (InputMethod/).

#include "tests/screen/ScreenFixture.h"

#include "tests/testkit/LedgerTestData.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/KeyReleasesRead.h"
#include "tests/testkit/RealDisplay.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <ostream>

#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

namespace {

// Where the picker comes up: the product cell of the sales grid's entry row
// under a line of Jane's (a new line of her order), of a stored purchase
// line, of a stored reservation; the customer cell of the sales grid's
// entry row. What is typed on: the next product, or a quantity.
enum class Path { SalesNextProduct, SalesQuantity, PurchaseQuantity, ReservationQuantity, CustomerThenProduct };

struct Case {
    const char *name;
    Path path;
    int paceMs;
    bool arrows = false;   // Down, Down typed on in place of the text
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

const Case kCases[] = {
    {"SalesNextProduct20", Path::SalesNextProduct, 20},
    {"SalesNextProduct150", Path::SalesNextProduct, 150},
    {"SalesNextProduct300", Path::SalesNextProduct, 300},
    {"SalesQuantity60", Path::SalesQuantity, 60},
    {"SalesQuantity150", Path::SalesQuantity, 150},
    {"PurchaseQuantity20", Path::PurchaseQuantity, 20},
    {"PurchaseQuantity60", Path::PurchaseQuantity, 60},
    {"PurchaseQuantity150", Path::PurchaseQuantity, 150},
    {"ReservationQuantity60", Path::ReservationQuantity, 60},
    {"ReservationQuantity300", Path::ReservationQuantity, 300},
    {"CustomerThenProduct150", Path::CustomerThenProduct, 150},
    {"CustomerThenProduct300", Path::CustomerThenProduct, 300},
    {"SalesArrows150", Path::SalesNextProduct, 150, true},
    {"PurchaseArrows150", Path::PurchaseQuantity, 150, true},
    {"PurchaseArrows200", Path::PurchaseQuantity, 200, true},
    {"ReservationArrows200", Path::ReservationQuantity, 200, true},
};

// The products and customers of the run: Hangul names typed through the
// input method (their 2-beolsik keys), Latin ones straight from the X
// server.
struct Names {
    QString shampooKeys;   // matches the two shampoos
    QString cutKeys;       // the next product
    QString cut;           // ... as the find box shows it
    QString kimKeys;       // matches three customers
};

Names namesOfRun()
{
    if (InputMethodRun())
        return {u"tiavn"_s, u"zjxm"_s, u"커트"_s, u"rla"_s};
    return {u"Shampoo"_s, u"Cut"_s, u"Cut"_s, u"Kim"_s};
}

// The keys one at a time, each paceMs after the one before.
QStringList oneByOne(const QString &keys)
{
    QStringList each;
    for (QChar c : keys)
        each << QString(c);
    return each;
}


class PickerUnderTyping : public EntryWindowTest, public ::testing::WithParamInterface<Case>
{
protected:
    void SetUp() override
    {
        EntryWindowTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // Two products match the shampoo's keys, one the next product's
        // (커트 is the fixture's); three customers the customer's.
        if (InputMethodRun()) {
            ASSERT_TRUE(recordtest::insertProduct(kShampoo, u"샴푸"_s, true, 0, 0));
            ASSERT_TRUE(recordtest::insertProduct(kRinse, u"샴푸린스"_s, true, 0, 0));
            for (const QString &name : {u"김하늘"_s, u"김수진"_s})
                ASSERT_GT(recordtest::insertParty(name), 0);
        } else {
            ASSERT_TRUE(recordtest::exec(u"UPDATE 상품 SET 상품코드 = ? WHERE 상품코드 = 3"_s, {kShampoo}));
            ASSERT_TRUE(recordtest::insertProduct(kRinse, u"ShampooRinse"_s, true, 0, 0));
            ASSERT_TRUE(recordtest::insertProduct(kCut, u"Cut"_s, true, 0, 0));
            for (const QString &name : {u"Kim Minji"_s, u"Kim Haneul"_s, u"Kim Sujin"_s})
                ASSERT_GT(recordtest::insertParty(name), 0);
        }
    }

    // The lines stored with either shampoo, in every table of lines.
    static int shampooLines()
    {
        int count = 0;
        for (const char *table : {"매출", "매입", "예약"})
            count += recordtest::scalar(u"SELECT COUNT(*) FROM "_s + QString::fromUtf8(table)
                                            + u" WHERE 상품코드 IN (?, ?)"_s,
                                        {kShampoo, kRinse})
                         .toInt();
        return count;
    }

    static int salesLines() { return recordtest::scalar(u"SELECT COUNT(*) FROM 매출"_s).toInt(); }

    static constexpr int kShampoo = 6;
    static constexpr int kRinse = 7;
    static constexpr int kCut = 5;
};

} // namespace

TEST_P(PickerUnderTyping, TheEnterTypedOnNeverChoosesAndWhatWasTypedStandsInTheFindBox)
{
    const Case &c = GetParam();
    const Names names = namesOfRun();
    int stored = 0;
    QString typedOn;     // what is typed after the picker's Enter
    QString findShows;   // ... and what the find box must show of it
    QString first;       // what brings up the picker
    switch (c.path) {
    case Path::SalesNextProduct:
    case Path::SalesQuantity: {
        ASSERT_GT(line(u"2026-03-15"_s, u"09:00"_s, jane, 20000), 0);
        ASSERT_NO_FATAL_FAILURE(openEntryWindow(EntryWindow::Sales, *this, 2));
        ASSERT_TRUE(clickCellOf(grid, SalesCol::ProductName, grid->MaxRows()));
        first = names.shampooKeys;
        break;
    }
    case Path::PurchaseQuantity: {
        const int supplier = recordtest::insertParty(u"Hanbit"_s, 1);
        stored = ledgertest::AddPurchaseLine(supplier, 1, 2, 200, u"2026-03-15"_s);
        ASSERT_GT(stored, 0);
        ASSERT_NO_FATAL_FAILURE(openEntryWindow(EntryWindow::Purchases, *this));
        ASSERT_TRUE(clickCellOf(grid, PurchaseCol::ProductName, rowOfLine(stored)));
        first = names.shampooKeys;
        break;
    }
    case Path::ReservationQuantity: {
        stored = storedReservation(jane, 1);
        ASSERT_GT(stored, 0);
        ASSERT_NO_FATAL_FAILURE(openEntryWindow(EntryWindow::Reservations, *this));
        ASSERT_TRUE(clickCellOf(grid, ResCol::ProductName, rowOfLine(stored)));
        first = names.shampooKeys;
        break;
    }
    case Path::CustomerThenProduct:
        ASSERT_NO_FATAL_FAILURE(openEntryWindow(EntryWindow::Sales, *this, 1));
        ASSERT_TRUE(clickCellOf(grid, SalesCol::ClientName, grid->MaxRows()));
        first = names.kimKeys;
        break;
    }
    switch (c.path) {
    case Path::SalesNextProduct:
    case Path::CustomerThenProduct:
        typedOn = names.cutKeys;
        findShows = names.cut;
        break;
    case Path::SalesQuantity:
        typedOn = findShows = u"2"_s;
        break;
    case Path::PurchaseQuantity:
    case Path::ReservationQuantity:
        typedOn = findShows = u"10"_s;
        break;
    }
    ASSERT_TRUE(WaitFor([this] { return grid->IsEditing(); }));
    const int salesBefore = salesLines();
    const QStringList storedBefore = stored > 0 ? storedLine(stored) : QStringList();

    // The picker as the keys left it: still up, and its find box; looked at
    // from a timer (its own loop runs a search the Enter may have set off).
    bool pickerCame = false;
    bool leftOpen = false;
    QString findBox;
    KeyReleasesRead enters(Qt::Key_Return);
    OnNextModal([&](QWidget *picker) {
        pickerCame = true;
        // Typed on with arrows, the find box keeps what the picker came with.
        if (QLineEdit *box = picker->findChild<QLineEdit *>(u"TxtFind"_s); box && c.arrows)
            findShows = box->text();
        auto *look = new QTimer(picker);
        auto since = std::make_shared<QElapsedTimer>();
        since->start();
        QObject::connect(look, &QTimer::timeout, picker, [&, look, since, picker] {
            // Both Enters read, and a moment for what they set off.
            if (enters.count < 2 && since->elapsed() < 20000)
                return;
            if (!picker->isVisible())
                return;
            look->stop();
            SettleEvents();
            if (!picker->isVisible())
                return;
            leftOpen = true;
            // An input method gives the last syllable once it has the Enter
            // behind it, on its own time.
            if (QPointer<QLineEdit> box = picker->findChild<QLineEdit *>(u"TxtFind"_s)) {
                WaitFor([&] { return !box || box->text() == findShows; }, 5000);
                findBox = box ? box->text() : u"(the picker is gone)"_s;
            }
            EXPECT_TRUE(RealKeys::click(Qt::Key_Escape));
        });
        look->start(50);
    }, 10000, 40000);
    if (c.arrows) {
        QList<RealKeys::Chord> keys = RealKeys::chordsOf(first + u"\r"_s, c.paceMs);
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return})
            keys << RealKeys::Chord{key, Qt::NoModifier, c.paceMs};
        ASSERT_TRUE(RealKeys::typeTimed(keys));
    } else {
        ASSERT_TRUE(RealKeys::typeAtPace(oneByOne(first + u"\r"_s + typedOn + u"\r"_s), c.paceMs));
    }
    ASSERT_TRUE(WaitFor([&] { return pickerCame && enters.count >= 2 && !QApplication::activeModalWidget(); }, 40000))
        << enters.count << " Enters read";
    SettleEvents();

    EXPECT_TRUE(leftOpen) << "the Enter typed on chose in the picker nobody had seen";
    EXPECT_EQ(findBox, findShows) << "what was typed after the picker came is not where it went";
    EXPECT_EQ(shampooLines(), 0) << "a line took a product nobody saw chosen";
    if (stored > 0) {
        EXPECT_EQ(storedLine(stored), storedBefore);
    }
    if (c.path == Path::CustomerThenProduct) {
        EXPECT_EQ(salesLines(), salesBefore) << "a line was made for a customer nobody saw chosen";
    }
}

INSTANTIATE_TEST_SUITE_P(Keyboard, PickerUnderTyping, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(InputMethod, PickerUnderTyping, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {

// A name nobody has, left with Enter and Enter again at the end of a burst,
// then a product and Enter as for the line's next cell, one key every 10
// to 60 ms: the question that offers to register the name comes up under
// the typing.
class QuestionUnderTyping : public EntryWindowTest, public ::testing::WithParamInterface<int>
{
};

} // namespace

TEST_P(QuestionUnderTyping, TheKeysTypedOnNeverAnswerIt)
{
    const int paceMs = GetParam();
    ASSERT_NO_FATAL_FAILURE(openEntryWindow(EntryWindow::Sales, *this, 1));
    ASSERT_TRUE(clickCellOf(grid, SalesCol::ClientName, grid->MaxRows()));
    ASSERT_TRUE(WaitFor([this] { return grid->IsEditing(); }));
    const int parties = recordtest::scalar(u"SELECT COUNT(*) FROM 고객"_s).toInt();
    const int lines = recordtest::scalar(u"SELECT COUNT(*) FROM 매출"_s).toInt();

    // Once every key has been read, the window then up (the question, or
    // what its answer opened) is noted and closed; looked at from a timer,
    // as the program may be in the loop of any window.
    KeyReleasesRead enters(Qt::Key_Return);
    QStringList upWhenTyped;
    bool done = false;
    QTimer look;
    QElapsedTimer since;
    since.start();
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (enters.count < 3 && since.elapsed() < 20000)
            return;
        look.stop();
        SettleEvents();
        while (QWidget *modal = QApplication::activeModalWidget()) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            upWhenTyped << (box ? box->text() : modal->objectName());
            QPointer<QWidget> closing = modal;
            EXPECT_TRUE(RealKeys::click(Qt::Key_Escape));
            if (!WaitFor([&] { return !closing || !closing->isVisible(); }))
                break;
            SettleEvents();
        }
        done = true;
    });
    look.start(50);
    ASSERT_TRUE(RealKeys::typeAtPace(oneByOne(u"wjdgh\r\rvkak\r"_s), paceMs));
    ASSERT_TRUE(WaitFor([&] { return done; }, 60000));
    SettleEvents();

    ASSERT_EQ(upWhenTyped.size(), 1) << upWhenTyped.join(u", "_s).toStdString();
    EXPECT_TRUE(upWhenTyped.first().contains(u"등록하시겠습니까"_s))
        << "the question was answered by keys typed before anyone saw it: " << upWhenTyped.first().toStdString();
    EXPECT_EQ(recordtest::scalar(u"SELECT COUNT(*) FROM 고객"_s).toInt(), parties);
    EXPECT_EQ(recordtest::scalar(u"SELECT COUNT(*) FROM 매출"_s).toInt(), lines);
}

INSTANTIATE_TEST_SUITE_P(Keyboard, QuestionUnderTyping, ::testing::Values(10, 30, 60));
INSTANTIATE_TEST_SUITE_P(InputMethod, QuestionUnderTyping, ::testing::Values(10, 30, 60));
