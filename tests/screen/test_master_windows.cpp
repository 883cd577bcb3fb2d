// The master-data windows on the real display, driven with keys and clicks
// through the X server: the customer dialog's form after a save that goes on
// to the next record, the size a list window opens at from its settings
// file, and where a picker's grid stands when it opens.

#include "tests/screen/ScreenFixture.h"

#include "screenkit/HCText.h"
#include "screenkit/modFormIni.h"
#include "screenkit/modFormKeys.h"
#include "tests/testkit/RealDisplay.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QScreen>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace {

class MasterWindows : public CounterScreenTest
{
protected:
    // Runs the main menu's item as the user picks it.
    void menu(const QString &item)
    {
        QAction *action = main->menuItem(item);
        ASSERT_NE(action, nullptr) << item.toStdString();
        action->trigger();
    }

    // The party kind stored for the name; -1 when there is no such party.
    static int storedKind(const QString &name)
    {
        const QVariant kind = recordtest::scalar(u"SELECT 고객구분 FROM 고객 WHERE 고객명 = ?"_s, {name});
        return kind.isValid() && !kind.isNull() ? kind.toInt() : -1;
    }
};

// What the customer dialog's form shows of the party kind: the kind ticked,
// the name's and the opening balance's captions, and whether the opening
// points are offered.
struct KindForm {
    bool customerTicked = false;
    QString nameCaption;
    QString balanceCaption;
    bool pointsShown = false;

    static KindForm of(QWidget *dialog)
    {
        KindForm form;
        form.customerTicked = dialog->findChild<QRadioButton *>(u"optType0"_s)->isChecked();
        form.nameCaption = dialog->findChild<QLabel *>(u"SSPnlLabel0"_s)->text();
        form.balanceCaption = dialog->findChild<QLabel *>(u"SSPnlLabel12"_s)->text();
        form.pointsShown = dialog->findChild<HCText *>(u"HCTxtPoint"_s)->isVisible()
                           && dialog->findChild<QLabel *>(u"SSPnlLabel3"_s)->isVisible();
        return form;
    }
    bool operator==(const KindForm &) const = default;
};

void PrintTo(const KindForm &form, std::ostream *os)
{
    *os << (form.customerTicked ? "판매고객" : "매입처") << " ticked, \"" << form.nameCaption.toStdString()
        << "\", \"" << form.balanceCaption.toStdString() << "\", points " << (form.pointsShown ? "shown" : "hidden");
}

std::string sizeText(QSize size)
{
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// The middle of an option's round mark, where a click ticks it.
QPoint indicatorOf(QRadioButton *option)
{
    QStyleOptionButton style;
    style.initFrom(option);
    return option->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &style, option).center();
}

const KindForm kCustomerForm{true, u"*고  객  명"_s, u"기초 미수금"_s, true};
const KindForm kSupplierForm{false, u"*상       호"_s, u"기초 미불금"_s, false};

} // namespace

// In 고객/매입처 관리 a new record is added with "계속 등록하기" ticked: the
// user ticks 매입처 and saves a supplier. The next form is a new one, the
// kind the list gave it ticked (판매고객), and the form follows that kind:
// the customer's captions and the opening points, where it kept the
// supplier's while 판매고객 was ticked. The name typed next is saved as the
// customer the form shows; a supplier ticked again shows the supplier's
// form.
TEST_F(MasterWindows, TheFormAfterASaveThatGoesOnFollowsTheKindTicked)
{
    openMain();
    SetMsgBoxResponder({});
    bool dialogSeen = false;
    OnNextModal([&](QWidget *list) {
        ASSERT_TRUE(WaitExposedAndActive(list));
        OnNextModal([&](QWidget *dialog) {
            dialogSeen = true;
            ASSERT_TRUE(WaitExposedAndActive(dialog));
            ASSERT_TRUE(dialog->findChild<QCheckBox *>(u"ChkContinueAdd"_s)->isChecked());
            auto *supplier = dialog->findChild<QRadioButton *>(u"optType1"_s);
            auto *name = dialog->findChild<HCText *>(u"HCTxtName0"_s);
            ASSERT_TRUE(supplier && name);
            EXPECT_EQ(KindForm::of(dialog), kCustomerForm) << "the list's kind at first";

            // A supplier: ticked with a click, its name typed, F2.
            ASSERT_TRUE(RealMouse::click(supplier, indicatorOf(supplier)));
            ASSERT_TRUE(WaitFor([&] { return supplier->isChecked(); }));
            EXPECT_EQ(KindForm::of(dialog), kSupplierForm);
            ASSERT_TRUE(RealMouse::click(name, name->rect().center()));
            ASSERT_TRUE(WaitFor([&] { return name->isAncestorOf(QApplication::focusWidget()); }));
            ASSERT_TRUE(RealKeys::type(u"Hanbit Trading"_s));
            ASSERT_TRUE(RealKeys::click(Qt::Key_F2));
            ASSERT_TRUE(WaitFor([&] { return storedKind(u"Hanbit Trading"_s) >= 0 && name->text().isEmpty(); }))
                << "saved, and the form new";
            SettleEvents();
            EXPECT_EQ(KindForm::of(dialog), kCustomerForm) << "the new form follows the kind it ticks";

            // The next name, typed where the cursor is, and F2.
            ASSERT_TRUE(WaitFor([&] { return name->isAncestorOf(QApplication::focusWidget()); }));
            ASSERT_TRUE(RealKeys::type(u"Mina Park"_s));
            ASSERT_TRUE(RealKeys::click(Qt::Key_F2));
            ASSERT_TRUE(WaitFor([&] { return storedKind(u"Mina Park"_s) >= 0 && name->text().isEmpty(); }));
            SettleEvents();
            EXPECT_EQ(KindForm::of(dialog), kCustomerForm);

            // 매입처 ticked again: the supplier's form.
            ASSERT_TRUE(RealMouse::click(supplier, indicatorOf(supplier)));
            ASSERT_TRUE(WaitFor([&] { return supplier->isChecked(); }));
            EXPECT_EQ(KindForm::of(dialog), kSupplierForm);
            EXPECT_TRUE(RealKeys::click(Qt::Key_Escape));
        });
        list->findChild<QPushButton *>(u"btnAdd"_s)->click();
        ASSERT_TRUE(WaitExposedAndActive(list)) << "the list has the keys again";
        EXPECT_TRUE(RealKeys::click(Qt::Key_Escape));
    });
    menu(u"mnuBasic_Client"_s);
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(storedKind(u"Hanbit Trading"_s), 1) << "the supplier is a supplier";
    EXPECT_EQ(storedKind(u"Mina Park"_s), 0) << "the name typed into the customer's form is a customer";
}

// The list windows remember the size the user gave them. A size saved at
// another font or scale (811×591 on a 1024×768 screen at 120 dpi) can be
// less than what the window's controls need at the present font: it is not
// used, and the window opens at its own size with every control as large as
// its layout needs; a saved size that leaves them that room is used.
TEST_F(MasterWindows, AListWindowDoesNotTakeASavedSizeItsControlsDoNotFitIn)
{
    openMain();
    struct Opened {
        QSize size;
        QSize need;
        int findBoxWidth = 0;
        int findBoxNeed = 0;
    };
    // The list opened from the menu with that size in its settings file.
    auto openWithSaved = [&](const char *item, const QString &name, QSize saved, Opened &opened) {
        DelFormIni(name);
        if (saved.isValid()) {
            ASSERT_TRUE(WriteFormIni(name, u"FormPosition"_s, u"WindowState"_s, u"0"_s));
            ASSERT_TRUE(WriteFormIni(name, u"FormPosition"_s, u"Left"_s, FormIniNumber(40 * 15)));
            ASSERT_TRUE(WriteFormIni(name, u"FormPosition"_s, u"Top"_s, FormIniNumber(30 * 15)));
            ASSERT_TRUE(WriteFormIni(name, u"FormPosition"_s, u"Width"_s, FormIniNumber(saved.width() * 15)));
            ASSERT_TRUE(WriteFormIni(name, u"FormPosition"_s, u"Height"_s, FormIniNumber(saved.height() * 15)));
        }
        bool seen = false;
        OnNextModal([&](QWidget *list) {
            seen = true;
            EXPECT_TRUE(WaitExposedAndActive(list));
            EXPECT_TRUE(WaitPlacementSettled(list));
            SettleEvents();
            opened.size = list->size();
            opened.need = list->layout()->totalMinimumSize();
            auto *find = list->findChild<QLineEdit *>(u"TxtFind"_s);
            opened.findBoxWidth = find->width();
            opened.findBoxNeed = find->minimumSizeHint().width();
            static_cast<QDialog *>(list)->reject();
        });
        menu(QString::fromLatin1(item));
        ASSERT_TRUE(seen) << item;
    };
    for (const auto &[item, name] : {std::pair{"mnuBasic_Client", u"FrmClient"_s},
                                     std::pair{"mnuBasic_Product", u"FrmProduct"_s},
                                     std::pair{"mnuBasic_Employe", u"FrmEmploye"_s}}) {
        SCOPED_TRACE(name.toStdString());
        Opened own;
        ASSERT_NO_FATAL_FAILURE(openWithSaved(item, name, QSize(), own));
        ASSERT_GE(own.size.width(), own.need.width()) << "the window's own size fits its controls";
        ASSERT_GE(own.size.height(), own.need.height());

        // Too narrow (as 811×591 is for 고객/매입처 관리), or too low.
        const QSize tooSmall[] = {QSize(std::min(811, own.need.width() - 40), 591),
                                  QSize(own.size.width(), own.need.height() - 20)};
        for (const QSize &saved : tooSmall) {
            SCOPED_TRACE("saved " + sizeText(saved));
            Opened opened;
            ASSERT_NO_FATAL_FAILURE(openWithSaved(item, name, saved, opened));
            EXPECT_EQ(opened.size, own.size)
                << "the saved size is not used: opened at " << sizeText(opened.size) << ", its own "
                << sizeText(own.size) << ", its controls need " << sizeText(opened.need);
            EXPECT_GE(opened.size.width(), opened.need.width());
            EXPECT_GE(opened.size.height(), opened.need.height());
            EXPECT_GE(opened.findBoxWidth, opened.findBoxNeed) << "the search box as wide as it needs";
        }

        // A size that leaves the controls their room is the user's.
        Opened roomy;
        // (Wider than its own size where the screen has room; its own size
        // may already fill the screen, for its columns: then narrower.)
        QSize larger = own.need.expandedTo(own.size) + QSize(24, 16);
        const int room = QGuiApplication::primaryScreen()->availableGeometry().width() - kWindowFrameAllowance;
        if (larger.width() > room)
            larger.setWidth(own.need.width() + 24);
        ASSERT_NO_FATAL_FAILURE(openWithSaved(item, name, larger, roomy));
        EXPECT_EQ(roomy.size, larger) << "the saved size is used: opened at " << sizeText(roomy.size);
    }
}

// Enter in the entry row's empty product cell opens 상품 검색 on every
// product, several to pick with their quantities: it opens at its left,
// the product's code and name in sight, however far right the cell it
// starts in lies; so does every picker, and a search again in it.
TEST_F(MasterWindows, APickerOpensAtItsLeft)
{
    for (int code = 4; code <= 30; ++code)
        ASSERT_TRUE(recordtest::insertProduct(code, u"Product "_s + QString::number(code), true, 0, 0));
    openMain();
    SpreadGrid *sales = list();
    const int entry = sales->MaxRows();
    ASSERT_TRUE(WaitFor([&] { return sales->hasFocus() || sales->isAncestorOf(QApplication::focusWidget()); }));
    ASSERT_TRUE(RealKeys::type(u"Jane"_s));
    ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
    ASSERT_TRUE(WaitFor([&] { return sales->GetText(SalesCol::ClientName, entry) == u"Jane"_s; }));
    ASSERT_TRUE(WaitFor([&] { return sales->ActiveCol() == SalesCol::ProductName; }))
        << "the cursor goes on to the product, column " << sales->ActiveCol();
    bool seen = false;
    int scrolled = -1;
    int firstLeft = -1;
    int firstRight = -1;
    int viewWidth = 0;
    int scrolledAgain = -1;
    OnNextModal([&](QWidget *picker) {
        seen = true;
        ASSERT_TRUE(WaitExposedAndActive(picker));
        EXPECT_EQ(picker->objectName(), u"FrmProductSearch"_s);
        auto *rows = picker->findChild<SpreadGrid *>(u"spList"_s);
        ASSERT_NE(rows, nullptr);
        ASSERT_TRUE(WaitFor([rows] { return rows->MaxRows() > 20; }));
        SettleEvents();
        SaveScreenPicture(picker, u"ProductPickerOpened"_s);
        scrolled = rows->horizontalScrollBar()->value() - rows->horizontalScrollBar()->minimum();
        firstLeft = rows->columnViewportPosition(0);
        firstRight = firstLeft + rows->columnWidth(0) + rows->columnWidth(1);
        viewWidth = rows->viewport()->width();
        // A search again in the picker: its rows come back from their left.
        rows->horizontalScrollBar()->setValue(rows->horizontalScrollBar()->maximum());
        auto *find = picker->findChild<QLineEdit *>(u"TxtFind"_s);
        ASSERT_NE(find, nullptr);
        ASSERT_TRUE(RealKeys::click(Qt::Key_F6));
        ASSERT_TRUE(WaitFor([find] { return find->hasFocus(); })) << "F6 puts the cursor in the search box";
        ASSERT_TRUE(RealKeys::type(u"Product"_s));
        ASSERT_TRUE(WaitFor([find] { return find->text() == u"Product"_s; }));
        ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
        ASSERT_TRUE(WaitFor([rows] { return rows->MaxRows() > 20 && rows->hasFocus(); })) << "the search's rows";
        SettleEvents();
        scrolledAgain = rows->horizontalScrollBar()->value() - rows->horizontalScrollBar()->minimum();
        EXPECT_TRUE(RealKeys::click(Qt::Key_Escape));
    });
    RealKeys::click(Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return seen; })) << "the picker came";
    EXPECT_EQ(scrolled, 0) << "the picker's grid is scrolled to the right";
    EXPECT_EQ(firstLeft, 0) << "the code column lies at the grid's left";
    EXPECT_LE(firstRight, viewWidth) << "code and name in sight";
    EXPECT_EQ(scrolledAgain, 0) << "a search in the picker scrolls its grid to the right";
}

// 상품 검색 opened on every product, several to pick with their quantities,
// its cursor in the memo column past the grid's right edge: the arrow keys
// take the cursor from row to row and leave the codes and names in sight,
// the first key as every one after it (it scrolled the grid to the memo);
// a move across to the quantity scrolls to it, and the rows are then gone
// through with the quantity in sight. Every picker keeps its side so.
TEST_F(MasterWindows, ThePickersArrowKeysKeepCodesAndNamesInSight)
{
    for (int code = 4; code <= 30; ++code)
        ASSERT_TRUE(recordtest::insertProduct(code, u"Product "_s + QString::number(code), true, 0, 0));
    openMain();
    SpreadGrid *sales = list();
    const int entry = sales->MaxRows();
    ASSERT_TRUE(WaitFor([&] { return sales->hasFocus() || sales->isAncestorOf(QApplication::focusWidget()); }));
    ASSERT_TRUE(RealKeys::type(u"Jane"_s));
    ASSERT_TRUE(RealKeys::click(Qt::Key_Return));
    ASSERT_TRUE(WaitFor([&] { return sales->GetText(SalesCol::ClientName, entry) == u"Jane"_s; }));
    ASSERT_TRUE(WaitFor([&] { return sales->ActiveCol() == SalesCol::ProductName; }));
    const int memoCol = 7;
    const int quantityCol = 8;
    bool seen = false;
    OnNextModal([&](QWidget *picker) {
        seen = true;
        ASSERT_TRUE(WaitExposedAndActive(picker));
        auto *rows = picker->findChild<SpreadGrid *>(u"spList"_s);
        ASSERT_NE(rows, nullptr);
        ASSERT_TRUE(WaitFor([rows] { return rows->MaxRows() > 20 && rows->hasFocus(); }));
        SettleEvents();
        ASSERT_EQ(rows->ActiveCol(), memoCol);
        QScrollBar *across = rows->horizontalScrollBar();
        const auto namesInSight = [rows] {
            return rows->columnViewportPosition(0) == 0
                   && rows->columnWidth(0) + rows->columnWidth(1) <= rows->viewport()->width();
        };
        const auto cellInSight = [rows](int col, int row) {
            const QRect cell = rows->visualRect(rows->model()->index(row - 1, col - 1));
            return cell.left() >= 0 && cell.right() < rows->viewport()->width();
        };
        ASSERT_TRUE(namesInSight()) << "as it opened";
        const struct {
            const char *what;
            Qt::Key key;
            int row;
        } moves[] = {
            {"the first Down", Qt::Key_Down, 2},
            {"Down again", Qt::Key_Down, 3},
            {"Up", Qt::Key_Up, 2},
            {"Page Down", Qt::Key_PageDown, -1},
        };
        for (const auto &move : moves) {
            SCOPED_TRACE(move.what);
            const int before = rows->ActiveRow();
            ASSERT_TRUE(RealKeys::click(move.key));
            ASSERT_TRUE(WaitFor([&] { return rows->ActiveRow() != before; }));
            SettleEvents();
            if (move.row > 0) {
                EXPECT_EQ(rows->ActiveRow(), move.row);
            }
            EXPECT_EQ(rows->ActiveCol(), memoCol);
            EXPECT_EQ(across->value(), across->minimum()) << "scrolled across";
            EXPECT_TRUE(namesInSight());
        }

        // Across to the quantity: in sight; then down the rows with it.
        ASSERT_TRUE(RealKeys::click(Qt::Key_Right));
        ASSERT_TRUE(WaitFor([&] { return rows->ActiveCol() == quantityCol; }));
        SettleEvents();
        EXPECT_TRUE(cellInSight(quantityCol, rows->ActiveRow())) << "the quantity typed into out of sight";
        const int scrolled = across->value();
        const int row = rows->ActiveRow();
        ASSERT_TRUE(RealKeys::click(Qt::Key_Down));
        ASSERT_TRUE(WaitFor([&] { return rows->ActiveRow() == row + 1; }));
        SettleEvents();
        EXPECT_EQ(rows->ActiveCol(), quantityCol);
        EXPECT_EQ(across->value(), scrolled);
        EXPECT_TRUE(cellInSight(quantityCol, rows->ActiveRow()));
        EXPECT_TRUE(RealKeys::click(Qt::Key_Escape));
    });
    RealKeys::click(Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return seen; })) << "the picker came";
}
