// Coded combo boxes, record search through pickers and quick add through
// edit dialogs. The pickers and dialogs here are small stand-ins that keep
// the window contracts and search the real database, registered through
// the record-window registry as the master-data windows will be.

#include "records/modAdoDB.h"
#include "screenkit/WindowContracts.h"
#include "screenkit/WindowRegistry.h"
#include "screenkit/WindowContracts.h"
#include "screenkit/modBarCode.h"
#include "screenkit/modComboBox.h"
#include "screenkit/modRecordSearch.h"
#include "shell/Globals.h"
#include "tests/testkit/ModalHelper.h"
#include "tests/testkit/ProgramFixture.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// ---- stand-in windows -------------------------------------------------------

// What each kind of picker searches.
struct PickerTable {
    // Set on the dialog so that findChild and the logs can tell the kinds of picker apart; a
    // replacement factory may rename it afterwards.
    QString objectName;
    // Spliced as-is into the SQL text in FindRecords and never bound as a parameter, so each must
    // be a plain table or column name from the table builders below.
    QString table;
    QString codeColumn;
    QString nameColumn;
    // When set, FindRecords adds an equality on this column bound to m_filter; when empty,
    // m_filter is never read.
    QString kindColumn;     // empty: the picker takes no filter
};

// The only table with a kind column, so the customer picker filters by party kind and the other
// pickers do not.
PickerTable clientTable()
{
    return {u"FrmClientSearch"_s, u"고객"_s, u"고객코드"_s, u"고객명"_s, u"고객구분"_s};
}
// Product search has no kind column, so a product picker lists every kind.
PickerTable productTable()
{
    return {u"FrmProductSearch"_s, u"상품"_s, u"상품코드"_s, u"상품명"_s, QString()};
}
// Staff rows have a kind column (addEmploye fills it), but it is left out here, so a staff search
// with filter 1 still finds a kind-0 staff member.
PickerTable employeTable()
{
    return {u"FrmEmployeSearch"_s, u"직원"_s, u"직원코드"_s, u"직원명"_s, QString()};
}

// What the tests see of the pickers made during one test.
struct PickerLog {
    // Incremented in each picker constructor.
    int created = 0;
    // Incremented in the constructor and decremented in the destructor; zero after a call proves
    // that every picker made for it was destroyed.
    int alive = 0;
    // Counted in showEvent, so zero means the user was never shown a picker.
    int shown = 0;
    // Counted in setCFilter; only the customer picker has one.
    int filterCalls = 0;
    // Minus 99 marks that setCFilter was never called during the test.
    short lastFilter = -99;
    // Every search text passed to FindRecords, in order, as the picker received it after any
    // trimming by its caller.
    QStringList searches;
};
// Reset by the fixture's SetUp, so the counts belong to one test.
PickerLog g_pickers;

// A picker: lists the records whose name holds the search text, takes a
// single match at once, and lets the user choose with Enter, a double-click
// or the select button. Closing it any other way leaves ResultCode -1.
class TestPicker : public QDialog, public IPicker
{
public:
    // With deleteOnClose set, the picker is deleted after it closes, which lets a test check that
    // its choice is read before it goes. Both the list's activation and the select button route
    // through takeCurrent. The button's autoDefault is off so that Return in the list activates
    // the current item instead of pressing the button.
    TestPicker(PickerTable table, QWidget *parent, bool deleteOnClose = false)
        : QDialog(parent), m_table(std::move(table))
    {
        setObjectName(m_table.objectName);
        setAttribute(Qt::WA_DeleteOnClose, deleteOnClose);
        auto *layout = new QVBoxLayout(this);
        m_list = new QListWidget(this);
        m_list->setObjectName(u"spList"_s);
        auto *select = new QPushButton(u"선택"_s, this);
        select->setObjectName(u"btnSelect"_s);
        select->setAutoDefault(false);
        layout->addWidget(m_list);
        layout->addWidget(select);
        // Enter and a double-click both activate an item; either one chooses it and closes the
        // picker.
        connect(m_list, &QListWidget::itemActivated, this, [this] { takeCurrent(); });
        connect(select, &QPushButton::clicked, this, [this] { takeCurrent(); });
        ++g_pickers.created;
        ++g_pickers.alive;
    }
    ~TestPicker() override { --g_pickers.alive; }

    // Lists every record whose name contains the text and returns how many there are. Example: "김"
    // with filter 0 over the shop parties matches codes 3, 7 and 12; 20 is a supplier and 31 has
    // no 김, so 3 is returned. The text is bound as a parameter, so a quote such as "'하" is matched
    // literally.
    int FindRecords(const QString &sFindString) override
    {
        g_pickers.searches << sFindString;
        // The code above 0 condition keeps out the built-in record 0.
        QString sql = u"SELECT "_s + m_table.codeColumn + u", "_s + m_table.nameColumn + u" FROM "_s
                      + m_table.table + u" WHERE "_s + m_table.codeColumn + u" > 0 AND "_s
                      + m_table.nameColumn + u" LIKE ?"_s;
        QVariantList params{u"%"_s + sFindString + u"%"_s};
        // The kind condition is applied only for pickers that have a kind column, and it uses
        // whatever m_filter holds at search time. A filter therefore has to be set before the
        // search for it to count.
        if (!m_table.kindColumn.isEmpty()) {
            sql += u" AND "_s + m_table.kindColumn + u" = ?"_s;
            params << int(m_filter);
        }
        sql += u" ORDER BY "_s + m_table.codeColumn;
        QSqlQuery q;
        // EXPECT and not ASSERT, because a gtest ASSERT can only return from a void function and
        // this one returns an int.
        EXPECT_TRUE(ExecSql(g_cnMain, sql, params, nullptr, &q));
        m_list->clear();
        while (q.next()) {
            auto *item = new QListWidgetItem(q.value(1).toString(), m_list);
            item->setData(Qt::UserRole, q.value(0).toInt());
        }
        // Row 0 is current after a search, so Enter or the select button takes the first match at
        // once; a single Down key moves to the second one.
        if (m_list->count() > 0)
            m_list->setCurrentRow(0);
        // A single match is stored without accept(), so the caller can read it without the picker
        // ever being shown. With no match, the code stays -1.
        if (m_list->count() == 1)
            take(m_list->item(0));
        return m_list->count();
    }
    // Stays -1 until a record is taken, including after Escape or a search with no match.
    int ResultCode() const override { return m_code; }
    QString ResultName() const override { return m_name; }

protected:
    // Protected so that TestFilteredPicker can set it through setCFilter.
    short m_filter = 0;     // customers, as a new customer picker starts

    // Counts each showing so that tests can tell a silent look-up from one the user saw.
    void showEvent(QShowEvent *event) override
    {
        ++g_pickers.shown;
        QDialog::showEvent(event);
    }

private:
    // Copies the code kept in UserRole and the shown name; it does not close the dialog, so
    // FindRecords can use it for a single match.
    void take(QListWidgetItem *item)
    {
        m_code = item->data(Qt::UserRole).toInt();
        m_name = item->text();
    }
    // With no current item nothing happens and the picker stays open; otherwise accept() ends the
    // modal loop with the choice stored.
    void takeCurrent()
    {
        if (QListWidgetItem *item = m_list->currentItem()) {
            take(item);
            accept();
        }
    }

    // Held by value; its names are used to build each search.
    PickerTable m_table;
    // Owned by the dialog through Qt parenting.
    QListWidget *m_list = nullptr;
    // Minus 1 means nothing was chosen, as ResultCode reports.
    int m_code = -1;
    // Empty until a record is taken.
    QString m_name;
};

// The customer picker also takes the party kind.
class TestFilteredPicker : public TestPicker, public IFilteredPicker
{
public:
    using TestPicker::TestPicker;
    // Logs the call and stores the kind for the next FindRecords.
    // SearchPassesTheFilterBeforeSearching relies on this call coming before the search, since the
    // found code depends on it.
    void setCFilter(short filter) override
    {
        ++g_pickers.filterCalls;
        g_pickers.lastFilter = filter;
        m_filter = filter;
    }
};

// How an edit dialog tells its CallForm about a saved record; the real
// dialogs do it through LinkUpdateClient and its siblings.
class AddedRecordReceiver
{
public:
    // Virtual destructor so that a receiver can be deleted through this interface.
    virtual ~AddedRecordReceiver() = default;
    // Called by the edit dialog's save with the new record's code and the name as it was saved.
    virtual void recordAdded(int code, const QString &name) = 0;
};

// The window that asks for a quick add: the main window, the reservation
// book or the purchase window.
class TestOpener : public QWidget, public IOpener, public AddedRecordReceiver
{
public:
    // Stores into the IOpener fields that the quick-add tests read. The edit dialog finds this
    // method through a dynamic_cast on its CallForm.
    void recordAdded(int code, const QString &name) override
    {
        m_lNewAddedCode = code;
        m_sNewAddedName = name;
    }
};

// What the tests see of the edit dialog made during one test.
struct DialogLog {
    // Incremented in the edit dialog constructor and decremented in its destructor; zero after an
    // add proves the dialog was destroyed.
    int alive = 0;
    // The value passed to setMode; the quick-add tests expect 1.
    int mode = 0;
    // Set by setCFilter's counterpart setCallForm, so tests can check which window was passed.
    QWidget *callForm = nullptr;
    // The text given to setDefaultName, which tests compare with the typed name.
    QString defaultName;
    // Seen while the dialog was on screen.
    int openerCodeWhenShown = -99;
    QString openerNameWhenShown = u"(not shown)"_s;
};
// Reset in SetUp, and again inside loops that add more than once.
DialogLog g_dialog;

// An edit dialog in add mode: the name box, the continue-adding box, the
// party kind options (customer dialog only) and the save button, which
// writes the record and calls the CallForm back.
class TestEditDialog : public QDialog,
                       public IEditDialog,
                       public IDefaultNameDialog,
                       public IPartyKindDialog,
                       public IPartyKindLock
{
public:
    // The continue-adding box starts checked, so a test can see that setDefaultName both unchecks
    // and hides it. The button group makes the two kind options exclusive, with ids 0 and 1
    // matching the party kind stored in the table.
    TestEditDialog(EditDialogKind kind, QWidget *parent)
        : QDialog(parent), m_kind(kind)
    {
        auto *layout = new QVBoxLayout(this);
        txtName = new QLineEdit(this);
        txtName->setObjectName(u"txtName"_s);
        chkContinueAdd = new QCheckBox(u"계속 등록하기"_s, this);
        chkContinueAdd->setObjectName(u"ChkContinueAdd"_s);
        chkContinueAdd->setChecked(true);
        optType0 = new QRadioButton(u"판매고객"_s, this);
        optType0->setObjectName(u"optType_0"_s);
        optType1 = new QRadioButton(u"매입처"_s, this);
        optType1->setObjectName(u"optType_1"_s);
        optType0->setChecked(true);
        auto *group = new QButtonGroup(this);
        group->addButton(optType0, 0);
        group->addButton(optType1, 1);
        btnSave = new QPushButton(u"저장"_s, this);
        btnSave->setObjectName(u"btnSave"_s);
        btnSave->setAutoDefault(false);
        // Each element is cast to QWidget* so that the initializer list has a single element type.
        for (QWidget *w : {static_cast<QWidget *>(txtName), static_cast<QWidget *>(chkContinueAdd),
                           static_cast<QWidget *>(optType0), static_cast<QWidget *>(optType1),
                           static_cast<QWidget *>(btnSave)})
            layout->addWidget(w);
        // Save is the only path that writes a record; Escape rejects the dialog through QDialog
        // and writes nothing.
        connect(btnSave, &QPushButton::clicked, this, [this] { save(); });
        ++g_dialog.alive;
    }
    ~TestEditDialog() override { --g_dialog.alive; }

    // Kept in the member for showEvent and save, and copied to the log for the tests.
    void setCallForm(QWidget *callForm) override { g_dialog.callForm = m_callForm = callForm; }
    // Only logged; the dialog behaves the same in every mode.
    void setMode(int mode) override { g_dialog.mode = mode; }
    // Ignored, because add mode has no existing code to load.
    void setCCode(int) override {}
    // Pre-fills the name and hides the continue-adding option, unchecked. A quick add therefore
    // saves one record and closes.
    void setDefaultName(const QString &name) override
    {
        g_dialog.defaultName = name;
        txtName->setText(name);
        chkContinueAdd->setChecked(false);
        chkContinueAdd->hide();
    }
    // Kind 1 checks the second option; any other value checks the first.
    void setPartyKind(int kind) override { (kind == 1 ? optType1 : optType0)->setChecked(true); }
    // Both options are disabled together, so a click on the other option cannot change the kind.
    void setPartyKindLocked(bool locked) override
    {
        optType0->setEnabled(!locked);
        optType1->setEnabled(!locked);
    }

    // Public so that a test holding the dialog through dynamic_cast can read and click the
    // controls.
    QLineEdit *txtName;
    QCheckBox *chkContinueAdd;
    QRadioButton *optType0;
    QRadioButton *optType1;
    QPushButton *btnSave;

protected:
    // Records what the opener held at the moment the dialog appeared. This lets tests prove that
    // the caller cleared the opener's values to 0 and empty before showing the dialog. For a
    // CallForm that is not an IOpener, the cast yields null and the log keeps its "not shown"
    // values.
    void showEvent(QShowEvent *event) override
    {
        if (auto *opener = dynamic_cast<IOpener *>(m_callForm)) {
            g_dialog.openerCodeWhenShown = opener->m_lNewAddedCode;
            g_dialog.openerNameWhenShown = opener->m_sNewAddedName;
        }
        QDialog::showEvent(event);
    }

private:
    // Inserts the typed name into the table for the dialog's kind. The client insert leaves the
    // code for the table to assign. Products and staff take MAX+1, with COALESCE giving 1 on an
    // empty table; with product 4 present, the next code is 5. The code passed on is lastInsertId,
    // and AddProductAndStaffGiveTheNewCode expects it to equal that new code.
    void save()
    {
        const QString name = txtName->text();
        QSqlQuery q;
        bool ok = false;
        switch (m_kind) {
        case EditDialogKind::Client:
            ok = ExecSql(g_cnMain, u"INSERT INTO 고객 (고객구분, 고객명) VALUES (?, ?)"_s,
                         {optType1->isChecked() ? 1 : 0, name}, nullptr, &q);
            break;
        case EditDialogKind::Product:
            ok = ExecSql(g_cnMain,
                         u"INSERT INTO 상품 (상품코드, 상품명) SELECT COALESCE(MAX(상품코드), 0) + 1, ? FROM 상품"_s,
                         {name}, nullptr, &q);
            break;
        case EditDialogKind::Employe:
            ok = ExecSql(g_cnMain,
                         u"INSERT INTO 직원 (직원코드, 직원명) SELECT COALESCE(MAX(직원코드), 0) + 1, ? FROM 직원"_s,
                         {name}, nullptr, &q);
            break;
        // No factory in SetUp registers a CreditCard dialog; this branch inserts nothing, so ok
        // stays false.
        case EditDialogKind::CreditCard:
            break;
        }
        // A failed insert returns here before the callback and accept(), so the dialog stays open
        // and failIfStillOpen reports it.
        ASSERT_TRUE(ok);
        // Only a CallForm that is an AddedRecordReceiver is told; a plain QWidget gets no call
        // even though the record was saved.
        if (auto *receiver = dynamic_cast<AddedRecordReceiver *>(m_callForm))
            receiver->recordAdded(q.lastInsertId().toInt(), name);
        accept();
    }

    // Chooses the table that save writes to.
    EditDialogKind m_kind;
    // Not owned; it is the window passed by the quick-add call.
    QWidget *m_callForm = nullptr;
};

// ---- fixture ---------------------------------------------------------------

class ComboSearchTest : public ProgramTest
{
protected:
    // Opens the program databases, clears both logs, and registers picker and edit-dialog
    // factories for this test. Only the customer picker can take a filter. Each edit-dialog lambda
    // captures its kind by value, so each factory builds its own kind of dialog.
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(openDatabases());
        // The logs are globals that outlive a test, so they are reset before any window is made.
        g_pickers = {};
        g_dialog = {};
        SetPickerFactory(PickerKind::Client,
                         [](QWidget *parent) { return new TestFilteredPicker(clientTable(), parent); });
        SetPickerFactory(PickerKind::Product,
                         [](QWidget *parent) { return new TestPicker(productTable(), parent); });
        SetPickerFactory(PickerKind::Employe,
                         [](QWidget *parent) { return new TestPicker(employeTable(), parent); });
        for (EditDialogKind kind : {EditDialogKind::Client, EditDialogKind::Product, EditDialogKind::Employe})
            SetEditDialogFactory(kind, [kind](QWidget *parent) { return new TestEditDialog(kind, parent); });
    }
    // Unregisters the factories before the base teardown, so no factory from this fixture remains
    // registered for the next test.
    void TearDown() override
    {
        ClearWindowFactories();
        ProgramTest::TearDown();
    }

    // Runs a statement on the main connection; on failure, the database's error description is
    // attached to the assertion message.
    void exec(const QString &sql, const QVariantList &params = {})
    {
        ErrInfo err;
        ASSERT_TRUE(ExecSql(g_cnMain, sql, params, &err)) << err.description.toStdString();
    }
    // Inserts a party with an explicit code; kind 0 is a customer and 1 a supplier, as the fills
    // below treat them.
    void addParty(int code, int kind, const QString &name)
    {
        exec(u"INSERT INTO 고객 (고객코드, 고객구분, 고객명) VALUES (?, ?, ?)"_s, {code, kind, name});
    }
    void addProduct(int code, const QString &name)
    {
        exec(u"INSERT INTO 상품 (상품코드, 상품명) VALUES (?, ?)"_s, {code, name});
    }
    void addEmploye(int code, int kind, const QString &name)
    {
        exec(u"INSERT INTO 직원 (직원코드, 직원구분, 직원명) VALUES (?, ?, ?)"_s, {code, kind, name});
    }
    // Three customers named 김…, one supplier; a quote and Hangul in names.
    void addShopParties()
    {
        // With kind 0, "김" matches 3, 7 and 12, while 20 is the only supplier. 31 has both a blank
        // and a quote in its name.
        addParty(3, 0, u"김민수"_s);
        addParty(7, 0, u"김'하나"_s);
        addParty(12, 0, u"김철"_s);
        addParty(20, 1, u"김포상사"_s);
        addParty(31, 0, u"O'Neil 박"_s);
    }
    // Gives the code of the first row with that exact name, or -1 when there is none.
    int codeOf(const QString &table, const QString &codeColumn, const QString &nameColumn, const QString &name)
    {
        QSqlQuery q;
        EXPECT_TRUE(ExecSql(g_cnMain,
                            u"SELECT "_s + codeColumn + u" FROM "_s + table + u" WHERE "_s + nameColumn + u" = ?"_s,
                            {name}, nullptr, &q));
        return q.next() ? q.value(0).toInt() : -1;
    }
};

// A window that the user's action should have closed is closed here, so
// that a fault fails the test instead of leaving it waiting.
void failIfStillOpen(QWidget *w)
{
    // Rejecting the dialog ends its exec, so the code under test can return and the failure is
    // seen. The cast assumes a QDialog, and every caller passes a modal dialog.
    if (w->isVisible()) {
        ADD_FAILURE() << "the window stayed open";
        static_cast<QDialog *>(w)->reject();
    }
}

// Collects each item's text in order, for whole-list comparisons.
QStringList itemTexts(const QComboBox &cmb)
{
    QStringList out;
    for (int i = 0; i < cmb.count(); ++i)
        out << cmb.itemText(i);
    return out;
}

// Collects each item's data as an int, in order.
QList<int> itemCodes(const QComboBox &cmb)
{
    QList<int> out;
    for (int i = 0; i < cmb.count(); ++i)
        out << cmb.itemData(i).toInt();
    return out;
}

// ---- filling ---------------------------------------------------------------

TEST_F(ComboSearchTest, FillClientListsCodeNameItemsOfOneKindInCodeOrder)
{
    // Code 123 shows unpadded while codes below 10 show as two digits, as in "03".
    addShopParties();
    addParty(123, 0, u"홍길동"_s);

    QComboBox customers;
    // Kind 0, no blank first item: only customers, in code order.
    FillClient(&customers, 0, false);
    EXPECT_EQ(itemTexts(customers), (QStringList{u"03 김민수"_s, u"07 김'하나"_s, u"12 김철"_s,
                                                 u"31 O'Neil 박"_s, u"123 홍길동"_s}));

    QComboBox suppliers;
    // Kind 1 with a blank first item: the blank item, then the one supplier.
    FillClient(&suppliers, 1, true);
    EXPECT_EQ(itemTexts(suppliers), (QStringList{QString(), u"20 김포상사"_s}));

    QComboBox everyone;
    // Kind -1 lists every kind in code order (3, 7, 12, 20, 31, 123), so the supplier with code 20
    // lands at index 3.
    FillClient(&everyone, -1, false);
    EXPECT_EQ(everyone.count(), 6);
    EXPECT_EQ(everyone.itemText(3), u"20 김포상사"_s);
}

TEST_F(ComboSearchTest, FillCommonLeavesEditableBoxEmptyAndListBoxUnselected)
{
    addParty(7, 0, u"A"_s);
    addParty(8, 0, u"B"_s);

    QComboBox editable;
    editable.setEditable(true);
    editable.addItem(u"old"_s);
    // An earlier item and typed text are present before the fill; the fill must replace both.
    editable.setEditText(u"typed"_s);
    FillClient(&editable, 0, false);
    EXPECT_EQ(itemTexts(editable), (QStringList{u"07 A"_s, u"08 B"_s}));
    EXPECT_EQ(editable.currentText(), QString());
    // An empty text gives code -1.
    EXPECT_EQ(GetCmbCode(&editable), -1);

    // A drop-down list starts with nothing chosen; filling chooses nothing.
    QComboBox dropDownList;
    int changes = 0;
    // Counts index changes to prove that filling a list box selects nothing, not even briefly.
    QObject::connect(&dropDownList, &QComboBox::currentIndexChanged, [&changes] { ++changes; });
    FillClient(&dropDownList, 0, true);
    EXPECT_EQ(itemTexts(dropDownList), (QStringList{QString(), u"07 A"_s, u"08 B"_s}));
    EXPECT_EQ(dropDownList.currentIndex(), -1);
    EXPECT_EQ(changes, 0);
}

TEST_F(ComboSearchTest, FillProductNeverListsBuiltInProductAndFillEmployeFiltersKind)
{
    // Inserted out of order; the fill lists them by code.
    addProduct(2, u"커트"_s);
    addProduct(1, u"펌 '디지털'"_s);
    QComboBox products;
    FillProduct(&products, false);
    EXPECT_EQ(itemTexts(products), (QStringList{u"01 펌 '디지털'"_s, u"02 커트"_s}));

    addEmploye(1, 0, u"이디자이너"_s);
    addEmploye(2, 1, u"박스텝"_s);
    QComboBox staff;
    // Kind 0 leaves out the kind-1 staff member.
    FillEmploye(&staff, 0, false);
    EXPECT_EQ(itemTexts(staff), (QStringList{u"01 이디자이너"_s}));
    // Every kind: the built-in staff member 0 stands for "nobody".
    FillEmploye(&staff, -1, true);
    EXPECT_EQ(itemTexts(staff), (QStringList{QString(), u"00 "_s, u"01 이디자이너"_s, u"02 박스텝"_s}));
}

TEST_F(ComboSearchTest, FillSaleTypeSelectsPositionOnlyWhenListIsLongEnough)
{
    // Adds code 5 to the two categories with codes 0 and 1 that the expected lists assume.
    exec(u"INSERT INTO 매출구분 (구분코드, 구분명, 구분색) VALUES (?, ?, 0)"_s, {5, u"이벤트 '봄'"_s});
    struct Case {
        int position;
        bool blankFirst;
        int expectedIndex;
    };
    // The position is an index into the filled list, counting the blank item, and is chosen only
    // when it lies within it. Example: without a blank there are 3 items, so position 3 gives -1;
    // with a blank there are 4, so position 3 gives index 3.
    const Case cases[] = {{0, false, 0}, {2, false, 2}, {3, false, -1}, {5, false, -1},
                          {-1, false, -1}, {0, true, 0}, {3, true, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position << " blank " << c.blankFirst);
        QComboBox cmb;
        FillSaleType(&cmb, c.position, c.blankFirst);
        const QStringList names{u"매장"_s, u"출장"_s, u"이벤트 '봄'"_s};
        const QList<int> codes{0, 1, 5};
        EXPECT_EQ(itemTexts(cmb), c.blankFirst ? QStringList{QString()} + names : names);
        // The blank item holds 0, the same data as the first category.
        EXPECT_EQ(itemCodes(cmb), c.blankFirst ? QList<int>{0} + codes : codes);
        EXPECT_EQ(cmb.currentIndex(), c.expectedIndex);
    }

    // The sale-category window keeps them in a list box.
    QListWidget list;
    // The list-box form takes the same position rule and stores the code under UserRole.
    FillSaleType(&list, 1, false);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(2)->text(), u"이벤트 '봄'"_s);
    EXPECT_EQ(list.item(2)->data(Qt::UserRole).toInt(), 5);
    EXPECT_EQ(list.currentRow(), 1);
}

TEST_F(ComboSearchTest, ItemDataReadBackAndLookUp)
{
    // Level 7 joins the two levels with codes 0 and 1 that the expected list assumes.
    exec(u"INSERT INTO 고객등급 (등급코드, 등급명) VALUES (?, ?)"_s, {7, u"VIP"_s});
    QComboBox levels;
    FillClientLevel(&levels, true);
    EXPECT_EQ(itemTexts(levels), (QStringList{QString(), u"일반"_s, u"우수"_s, u"VIP"_s}));
    EXPECT_EQ(itemCodes(levels), (QList<int>{0, 0, 1, 7}));

    // Nothing chosen: the caller's default.
    EXPECT_EQ(CmbGetItemData(&levels, -1), -1);
    EXPECT_EQ(CmbGetItemData(&levels, 42), 42);

    // Returns the index of the value, or -1 when it is absent; a true third argument also makes
    // that item current.
    EXPECT_EQ(CmbFindItemData(&levels, 99, true), -1);
    EXPECT_EQ(levels.currentIndex(), -1);
    EXPECT_EQ(CmbFindItemData(&levels, 7, false), 3);
    EXPECT_EQ(levels.currentIndex(), -1);
    // The first equal item wins: the blank item also holds 0.
    EXPECT_EQ(CmbFindItemData(&levels, 0, true), 0);
    EXPECT_EQ(CmbFindItemData(&levels, 7, true), 3);
    EXPECT_EQ(levels.currentIndex(), 3);
    EXPECT_EQ(CmbGetItemData(&levels, -1), 7);
}

TEST_F(ComboSearchTest, FillFaultsAreReportedAndKeepWhatWasAdded)
{
    QComboBox cmb;
    // An item present before the calls shows what each failure keeps.
    cmb.addItem(u"kept"_s);

    // A query that does not open leaves the box alone.
    msg.expect(u"MsgError"_s, u"Jet Data Base Engine의 식을 확인하세요."_s);
    // The misspelled keyword makes the query fail to open; the box keeps its item and its choice.
    FillCommon(u"SELEC 1, 2"_s, &cmb, true);
    EXPECT_EQ(itemTexts(cmb), QStringList{u"kept"_s});
    EXPECT_EQ(cmb.currentIndex(), 0);

    // A code that does not fit item data stops the filling.
    const QString rows = u"SELECT c, n FROM (SELECT 1 AS c, 'a' AS n UNION ALL SELECT 3, 'b' "_s
                         u"UNION ALL SELECT 5000000000, 'c' UNION ALL SELECT 9999999999, 'd') t ORDER BY c"_s;
    msg.expect(u"MsgBox"_s, u"Error 6 (오버플로) in procedure FillCommon2 of Module modMain"_s);
    FillCommon2(rows, &cmb, false);
    EXPECT_EQ(itemTexts(cmb), (QStringList{u"a"_s, u"b"_s}));
    EXPECT_EQ(itemCodes(cmb), (QList<int>{1, 3}));

    msg.expect(u"MsgBox"_s, u"Error 94 (Null을 잘못 사용했습니다.) in procedure FillCommon2 of Module modMain"_s);
    // A NULL code is reported, and only the blank first item remains.
    FillCommon2(u"SELECT NULL, 'x'"_s, &cmb, true);
    EXPECT_EQ(itemTexts(cmb), QStringList{QString()});

    msg.expect(u"MsgBox"_s, u"Error 91 (개체 변수가 설정되지 않았습니다.) in procedure FillCommon of Module modMain"_s);
    // A null box is reported as its own error.
    FillCommon(u"SELECT 1, 'a'"_s, static_cast<QComboBox *>(nullptr), false);

    // One box for each of the four faults; the second one carries the program title.
    ASSERT_EQ(msg.boxes().size(), 4);
    EXPECT_EQ(msg.boxes()[1].title, g_sAppTitle);
}

// Rows that stop coming part-way are no list: every fill form leaves its box
// as it was (its items, its choice, its typed text), as a query that does
// not open leaves it, and the read is told once, in the program's words.
// The names of the staff after the second cannot be computed (past the
// 64-bit range); unsorted, the rows are computed as they are stepped to, so
// two come before the failure.
TEST_F(ComboSearchTest, FillCommonReadInPartLeavesTheBoxAsItWasAndIsToldOnce)
{
    // Codes 1 to 5; the first two are read normally, and every later row fails when it is stepped
    // to.
    for (int code = 1; code <= 5; ++code)
        addEmploye(code, 0, u"직원"_s + QString::number(code));
    // 직원코드 - 직원코드 is 0, so subtracting 9223372036854775807 and 1 gives the smallest 64-bit value,
    // and ABS of that has no 64-bit result.
    const QString partRead = u"SELECT 직원코드, CASE WHEN 직원코드 > 2 THEN "_s
                             u"CAST(ABS(직원코드 - 직원코드 - 9223372036854775807 - 1) AS TEXT) ELSE 직원명 END "_s
                             u"FROM 직원 WHERE 직원코드 > 0"_s;
    const QStringList before{u"07 그대로"_s, u"08 있던 목록"_s};
    enum class Form { Combo, EditableCombo, List };
    struct Case {
        const char *what;
        Form form;
        // Taking the address through these pointer types picks the combo or list overload of
        // FillCommon and FillCommon2.
        void (*fillCombo)(const QString &, QComboBox *, bool, const QVariantList &);
        void (*fillList)(const QString &, QListWidget *, bool, const QVariantList &);
    };
    const Case cases[] = {
        {"FillCommon, drop-down list", Form::Combo, &FillCommon, nullptr},
        {"FillCommon, editable", Form::EditableCombo, &FillCommon, nullptr},
        {"FillCommon, list box", Form::List, nullptr, &FillCommon},
        {"FillCommon2, drop-down list", Form::Combo, &FillCommon2, nullptr},
        {"FillCommon2, editable", Form::EditableCombo, &FillCommon2, nullptr},
        {"FillCommon2, list box", Form::List, nullptr, &FillCommon2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Boxes are counted per case, so each case must raise exactly one.
        msg.clear();
        msg.expect(u"MsgError"_s, kReadFailedText);
        if (c.form == Form::List) {
            QListWidget list;
            list.addItems(before);
            list.setCurrentRow(1);
            c.fillList(partRead, &list, true, {});
            QStringList texts;
            for (int i = 0; i < list.count(); ++i)
                texts << list.item(i)->text();
            EXPECT_EQ(texts, before) << "never the rows before the failure";
            EXPECT_EQ(list.currentRow(), 1);
        } else {
            QComboBox cmb;
            cmb.setEditable(c.form == Form::EditableCombo);
            cmb.addItems(before);
            cmb.setCurrentIndex(1);
            // Typed text over a chosen item, to check that the typed text also survives.
            if (cmb.isEditable())
                cmb.setEditText(u"직원"_s);
            const int chosen = cmb.currentIndex();
            const QString shown = cmb.currentText();
            c.fillCombo(partRead, &cmb, true, {});
            EXPECT_EQ(itemTexts(cmb), before) << "never the rows before the failure";
            EXPECT_EQ(cmb.currentIndex(), chosen);
            EXPECT_EQ(cmb.currentText(), shown);
        }
        // Zero pending means each expected box really appeared.
        EXPECT_EQ(msg.pending(), 0);
        EXPECT_EQ(msg.boxes().size(), 1) << "one failure, one box";
    }

    // The same rows read whole fill the box.
    QComboBox whole;
    // The same rows without the failing expression give all five staff.
    FillCommon(u"SELECT 직원코드, 직원명 FROM 직원 WHERE 직원코드 > 0"_s, &whole, false);
    EXPECT_EQ(whole.count(), 5);
}

// The sale categories as the windows fill them: categories whose rows stop
// coming part-way leave the list box and the combo as they were, told once.
TEST_F(ComboSearchTest, SaleCategoriesReadInPartAreNoList)
{
    // Adds code 5 to categories 0 and 1, then fills both forms so that there is a state to keep.
    exec(u"INSERT INTO 매출구분 (구분코드, 구분명, 구분색) VALUES (?, ?, 0)"_s, {5, u"이벤트"_s});
    QComboBox cmb;
    FillSaleType(&cmb, 0, false);
    QListWidget list;
    FillSaleType(&list, 1, false);
    ASSERT_EQ(itemTexts(cmb), (QStringList{u"매장"_s, u"출장"_s, u"이벤트"_s}));
    ASSERT_EQ(list.count(), 3);

    // The table is renamed and a view takes its name, so FillSaleType reads the view. The lowest
    // code stays readable, and each higher code overflows when it is stepped to, just as in the
    // staff test.
    exec(u"ALTER TABLE 매출구분 RENAME TO 매출구분_보관"_s);
    exec(u"CREATE VIEW 매출구분 AS SELECT 구분코드, CASE WHEN 구분코드 > (SELECT MIN(구분코드) FROM 매출구분_보관) "_s
         u"THEN CAST(ABS(구분코드 - 구분코드 - 9223372036854775807 - 1) AS TEXT) ELSE 구분명 END AS 구분명 "_s
         u"FROM 매출구분_보관"_s);
    msg.expect(u"MsgError"_s, kReadFailedText);
    FillSaleType(&cmb, 0, false);
    msg.expect(u"MsgError"_s, kReadFailedText);
    FillSaleType(&list, 1, false);
    // The table is restored right after the two fills, before any expectation is checked.
    exec(u"DROP VIEW 매출구분"_s);
    exec(u"ALTER TABLE 매출구분_보관 RENAME TO 매출구분"_s);
    EXPECT_EQ(itemTexts(cmb), (QStringList{u"매장"_s, u"출장"_s, u"이벤트"_s}));
    EXPECT_EQ(cmb.currentIndex(), 0);
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_EQ(msg.pending(), 0);
    EXPECT_EQ(msg.boxes().size(), 2) << "one box for each failed fill";
}

// ---- reading a code-name text ----------------------------------------------

TEST(ComboText, CodeAndNameOfTypedText)
{
    // Each case gives the text typed in an editable box, then the code and name read from it.
    struct Case {
        QString text;
        int code;
        QString name;
    };
    // Leading digits up to the first blank are the code and the rest is the name. Text without a
    // code gives 0 and the whole text as the name; empty or blank-only text gives -1. A code too
    // large for an int gives -1 but keeps the name.
    const Case cases[] = {
        {u"12 홍길동"_s, 12, u"홍길동"_s},
        {u"05 O'Neil 박"_s, 5, u"O'Neil 박"_s},
        {u"123 "_s, 123, QString()},
        {QString(), -1, QString()},
        {u"   "_s, -1, u"  "_s},
        {u"홍길동"_s, 0, u"홍길동"_s},
        {u" 12 홍"_s, 0, u"12 홍"_s},
        {u"99999999999 너무큼"_s, -1, u"너무큼"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QComboBox cmb;
        cmb.setEditable(true);
        cmb.setEditText(c.text);
        EXPECT_EQ(GetCmbCode(&cmb), c.code);
        EXPECT_EQ(GetCmbName(&cmb), c.name);
    }
    // Codes below 10 are padded to two digits; 123 stays as it is, and code 0 with no name is "00
    // ".
    EXPECT_EQ(CodeNameText(5, u"홍길동"_s), u"05 홍길동"_s);
    EXPECT_EQ(CodeNameText(123, u"A"_s), u"123 A"_s);
    EXPECT_EQ(CodeNameText(0, QString()), u"00 "_s);
}

TEST(BarCode, OneLeadingMarkIsRemoved)
{
    // Only a single leading ampersand is removed; one in the middle or at the end is kept.
    const std::pair<QString, QString> cases[] = {
        {QString(), QString()},          {u"&"_s, QString()},
        {u"&8801234"_s, u"8801234"_s},   {u"&&12"_s, u"&12"_s},
        {u"12&"_s, u"12&"_s},            {u"홍&길동"_s, u"홍&길동"_s},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(ConvBarCode(text), expected) << text.toStdString();
}

// ---- SearchDataForm ----------------------------------------------------------

TEST_F(ComboSearchTest, SearchWithOneMatchTakesItWithoutShowingThePicker)
{
    // "'하" matches only code 7, with the quote taken literally. The picker is made, used without
    // being shown, and destroyed, and the default filter never reaches setCFilter.
    addShopParties();
    int count = -5;
    int code = -5;
    QString name;
    EXPECT_TRUE(SearchDataForm(u"'하"_s, PickerKind::Client, count, code, name));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(code, 7);
    EXPECT_EQ(name, u"김'하나"_s);
    EXPECT_EQ(g_pickers.created, 1);
    EXPECT_EQ(g_pickers.shown, 0);
    EXPECT_EQ(g_pickers.alive, 0);
    EXPECT_EQ(g_pickers.filterCalls, 0);
}

TEST_F(ComboSearchTest, SearchWithNoMatchShowsNothing)
{
    addShopParties();
    // Out values preset, so the test can see which ones a call leaves untouched.
    int count = -5;
    int code = 77;
    QString name = u"before"_s;
    // No match: false, count 0, code and name untouched, and no message box.
    EXPECT_FALSE(SearchDataForm(u"없는이름"_s, PickerKind::Client, count, code, name));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(code, 77);
    EXPECT_EQ(name, u"before"_s);
    EXPECT_EQ(g_pickers.shown, 0);
    EXPECT_EQ(g_pickers.alive, 0);
    EXPECT_TRUE(msg.boxes().isEmpty());
}

TEST_F(ComboSearchTest, SearchWithSeveralMatchesLetsTheUserChoose)
{
    addShopParties();
    int seenRows = 0;
    // Row 0 is current after the search, so Down moves to code 7 and Return activates it.
    OnNextModal([&seenRows](QWidget *w) {
        auto *list = w->findChild<QListWidget *>(u"spList"_s);
        ASSERT_NE(list, nullptr);
        seenRows = list->count();
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        failIfStillOpen(w);
    });
    int count = 0;
    int code = -5;
    QString name;
    EXPECT_TRUE(SearchDataForm(u"김"_s, PickerKind::Client, count, code, name));
    // Customers only: a new customer picker leaves the supplier out.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(seenRows, 3);
    EXPECT_EQ(code, 7);
    EXPECT_EQ(name, u"김'하나"_s);
    EXPECT_EQ(g_pickers.shown, 1);
    EXPECT_EQ(g_pickers.alive, 0);
}

// Escape gives false but still reports the count of 3; code and name are left as they were.
TEST_F(ComboSearchTest, SearchClosedWithoutChoosingGivesFalseWithTheCount)
{
    addShopParties();
    OnNextModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape);
        failIfStillOpen(w);
    });
    int count = 0;
    int code = 55;
    QString name = u"before"_s;
    EXPECT_FALSE(SearchDataForm(u"김"_s, PickerKind::Client, count, code, name));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(code, 55);
    EXPECT_EQ(name, u"before"_s);
    EXPECT_EQ(g_pickers.shown, 1);
    EXPECT_EQ(g_pickers.alive, 0);

    // Every search starts afresh: nothing of the earlier choice is left.
    addParty(40, 0, u"유일한"_s);
    EXPECT_TRUE(SearchDataForm(u"유일"_s, PickerKind::Client, count, code, name));
    EXPECT_EQ(code, 40);
}

// A caller's look-ups answered without showing the picker reuse one picker
// window; a picker that is shown is always a new one, so an earlier
// search's choice can never come back from it, and a new factory is used
// as soon as it is registered.
TEST_F(ComboSearchTest, PickerKeptForTheCallersUnseenLookUpsButNeverShownAgain)
{
    // With a caller window, look-ups that are never shown reuse one picker per filter. A picker
    // that has to be shown is always new, and its objectName is found among the caller's children.
    addShopParties();
    QWidget caller;
    int count = 0;
    int code = 0;
    QString name;
    EXPECT_TRUE(SearchDataForm(u"'하"_s, PickerKind::Client, count, code, name, -1, &caller));
    EXPECT_FALSE(SearchDataForm(u"없는이름"_s, PickerKind::Client, count, code, name, -1, &caller));
    EXPECT_TRUE(SearchDataForm(u"'하"_s, PickerKind::Client, count, code, name, -1, &caller));
    EXPECT_EQ(code, 7);
    EXPECT_EQ(g_pickers.created, 1) << "one window for three unseen look-ups";
    EXPECT_EQ(g_pickers.shown, 0);
    // Another filter is another picker.
    EXPECT_TRUE(SearchDataForm(u"김"_s, PickerKind::Client, count, code, name, 1, &caller));
    EXPECT_EQ(code, 20);
    EXPECT_EQ(g_pickers.created, 2);

    // Several matches: a new window is shown; closed without a choice, the
    // kept window's single match of before is not the answer.
    int shownPickers = 0;
    // Reads the creation count while the picker is shown, to prove that the shown window was made
    // for this search.
    OnNextModal([&shownPickers](QWidget *w) {
        shownPickers = g_pickers.created;
        QTest::keyClick(w, Qt::Key_Escape);
        failIfStillOpen(w);
    });
    code = 55;
    EXPECT_FALSE(SearchDataForm(u"김"_s, PickerKind::Client, count, code, name, -1, &caller));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(code, 55);
    EXPECT_EQ(g_pickers.shown, 1);
    EXPECT_EQ(shownPickers, 3) << "the shown picker was made for it";

    // A new factory: its picker answers from then on.
    SetPickerFactory(PickerKind::Client, [](QWidget *parent) {
        auto *picker = new TestFilteredPicker(clientTable(), parent);
        picker->setObjectName(u"replacement"_s);
        return picker;
    });
    addParty(40, 0, u"유일한"_s);
    EXPECT_TRUE(SearchDataForm(u"유일"_s, PickerKind::Client, count, code, name, -1, &caller));
    EXPECT_EQ(code, 40);
    EXPECT_EQ(g_pickers.created, 4);
    EXPECT_NE(caller.findChild<QDialog *>(u"replacement"_s), nullptr);
}

TEST_F(ComboSearchTest, SearchPassesTheFilterBeforeSearching)
{
    addShopParties();
    int count = 0;
    int code = 0;
    QString name;
    // Suppliers: the one 김 supplier is a single match.
    EXPECT_TRUE(SearchDataForm(u"김"_s, PickerKind::Client, count, code, name, 1));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(code, 20);
    EXPECT_EQ(g_pickers.lastFilter, 1);
    EXPECT_EQ(g_pickers.filterCalls, 1);

    // A picker without a filter is searched all the same.
    addEmploye(1, 0, u"이디자이너"_s);
    // The staff picker has no setCFilter, so the filter is skipped and the kind-0 staff member is
    // found anyway.
    EXPECT_TRUE(SearchDataForm(u"디자"_s, PickerKind::Employe, count, code, name, 1));
    EXPECT_EQ(code, 1);
    EXPECT_EQ(g_pickers.filterCalls, 1);
}

TEST_F(ComboSearchTest, PickerThatDeletesItselfOnCloseStillGivesItsChoice)
{
    addShopParties();
    // Pickers from this factory delete themselves after closing.
    SetPickerFactory(PickerKind::Client,
                     [](QWidget *parent) { return new TestFilteredPicker(clientTable(), parent, true); });
    OnNextModal([](QWidget *w) {
        auto *list = w->findChild<QListWidget *>(u"spList"_s);
        // Row 2 of the three matches is code 12.
        list->setCurrentRow(2);
        QTest::mouseClick(w->findChild<QPushButton *>(u"btnSelect"_s), Qt::LeftButton);
        failIfStillOpen(w);
    });
    int count = 0;
    int code = 0;
    QString name;
    EXPECT_TRUE(SearchDataForm(u"김"_s, PickerKind::Client, count, code, name));
    EXPECT_EQ(code, 12);
    EXPECT_EQ(name, u"김철"_s);
    // Delivers the pending deferred delete, so that the alive count shows the self-deleting picker
    // has really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(g_pickers.alive, 0);
}

TEST_F(ComboSearchTest, SearchWithoutARegisteredPickerIsReported)
{
    // An empty factory leaves the kind with no picker.
    SetPickerFactory(PickerKind::CreditCard, {});
    msg.expect(u"MsgBox"_s, u"Error 91 (개체 변수가 설정되지 않았습니다.) in procedure SearchDataForm of Module modMain"_s);
    int count = 9;
    int code = 0;
    QString name;
    // The count is reset from 9 to 0 even though the call fails.
    EXPECT_FALSE(SearchDataForm(u"국민"_s, PickerKind::CreditCard, count, code, name));
    EXPECT_EQ(count, 0);
}

// ---- resolving a combo's text --------------------------------------------------

TEST_F(ComboSearchTest, ComboSearchWordIsResolvedOrReported)
{
    addShopParties();
    QComboBox cmb;
    cmb.setEditable(true);
    // Editable, kind 0, blank first: the items are blank, 3, 7, 12 and 31, so code 12 is at index
    // 3.
    FillClient(&cmb, 0, true);

    // One match: replaced by its code-name item.
    cmb.setEditText(u"철"_s);
    EXPECT_TRUE(CmbSearchClient(&cmb, false, 0));
    EXPECT_EQ(cmb.currentText(), u"12 김철"_s);
    EXPECT_EQ(cmb.currentIndex(), 3);
    EXPECT_EQ(GetCmbCode(&cmb), 12);
    EXPECT_EQ(g_pickers.shown, 0);

    // No match: told, and the word stays for the user to correct.
    cmb.setEditText(u"O'Brien"_s);
    msg.expect(u"MsgBox"_s, u"[O'Brien]고객은(는) 등록되어 있지 않습니다."_s);
    EXPECT_FALSE(CmbSearchClient(&cmb, false, 0));
    EXPECT_EQ(cmb.currentText(), u"O'Brien"_s);
    ASSERT_EQ(msg.boxes().size(), 1);
    EXPECT_EQ(msg.boxes()[0].text, u"[O'Brien]고객은(는) 등록되어 있지 않습니다."_s);
    EXPECT_EQ(msg.boxes()[0].title, g_sAppTitle);
    EXPECT_EQ(msg.boxes()[0].style, int(vbOKOnly));

    // A supplier is not found among customers.
    cmb.setEditText(u"김포"_s);
    msg.expect(u"MsgBox"_s, u"[김포]고객은(는) 등록되어 있지 않습니다."_s);
    EXPECT_FALSE(CmbSearchClient(&cmb, false, 0));
    EXPECT_EQ(g_pickers.lastFilter, 0);
}

// A name holds blanks ("O'Neil 박", a full name typed as registered): it is
// looked up as it stands, never read as a "code name" text whose code is 0;
// blanks around it are no part of it. One that names nobody is told. Before
// a list loads with the box, the same rule holds.
TEST_F(ComboSearchTest, ANameWithABlankIsLookedUpAsItStands)
{
    addShopParties();
    QComboBox cmb;
    cmb.setEditable(true);
    FillClient(&cmb, 0, true);

    // The second text has blanks around the name; the search receives it trimmed, and both forms
    // resolve to code 31.
    for (const QString &typed : {u"O'Neil 박"_s, u" O'Neil 박 "_s}) {
        SCOPED_TRACE(typed.toStdString());
        cmb.setEditText(typed);
        EXPECT_TRUE(IsSearchWord(typed));
        EXPECT_TRUE(CmbSearchClient(&cmb, false, 0));
        EXPECT_EQ(cmb.currentText(), u"31 O'Neil 박"_s);
        EXPECT_EQ(GetCmbCode(&cmb), 31);
        EXPECT_EQ(g_pickers.searches.last(), u"O'Neil 박"_s);
    }

    cmb.setEditText(u"Park Jisoo"_s);
    msg.expect(u"MsgBox"_s, u"[Park Jisoo]고객은(는) 등록되어 있지 않습니다."_s);
    EXPECT_FALSE(CmbSearchClient(&cmb, false, 0));
    EXPECT_EQ(cmb.currentText(), u"Park Jisoo"_s);

    // Before a load: the name is looked up and the box holds its record,
    // or, named nobody, the box gives back what its list holds.
    cmb.setEditText(QString());
    // CmbFilterLoaded, then CmbResolvePending with the search as resolver, returning Ready when
    // the name is found and NotFound when it names nobody.
    CmbFilterLoaded(&cmb);   // the list holds every customer
    cmb.setEditText(u"O'Neil 박"_s);
    EXPECT_EQ(CmbResolvePending(&cmb, [&cmb] { return CmbSearchClient(&cmb, false, 0); }), PendingText::Ready);
    EXPECT_EQ(cmb.currentText(), u"31 O'Neil 박"_s);
    cmb.setEditText(u"Park Jisoo"_s);
    msg.expect(u"MsgBox"_s, u"[Park Jisoo]고객은(는) 등록되어 있지 않습니다."_s);
    EXPECT_EQ(CmbResolvePending(&cmb, [&cmb] { return CmbSearchClient(&cmb, false, 0); }),
              PendingText::NotFound);
    EXPECT_EQ(cmb.currentText(), QString()) << "the box names what the list holds: every customer";

    // A "code name" text is what it says, blanks in its name or not.
    for (const QString &codeName : {u"31 O'Neil 박"_s, u"07 김'하나"_s})
        EXPECT_FALSE(IsSearchWord(codeName)) << codeName.toStdString();
    EXPECT_FALSE(IsSearchWord(u"   "_s));
}

TEST_F(ComboSearchTest, ComboCodeNameTextIsLeftAloneWithoutBrowsing)
{
    addShopParties();
    QComboBox cmb;
    cmb.setEditable(true);
    // A code-name text, an empty text and a blank-only text are all accepted as they stand,
    // without any picker being made.
    for (const QString &text : {u"07 김'하나"_s, QString(), u"  "_s}) {
        cmb.setEditText(text);
        EXPECT_TRUE(CmbSearchClient(&cmb, false, 0));
        EXPECT_EQ(cmb.currentText(), text);
    }
    EXPECT_EQ(g_pickers.created, 0);
}

TEST_F(ComboSearchTest, ComboBrowseOpensThePickerOnEveryRecord)
{
    addShopParties();
    QComboBox cmb;
    cmb.setEditable(true);
    cmb.setEditText(u"03 김민수"_s);

    OnNextModal([](QWidget *w) {
        auto *list = w->findChild<QListWidget *>(u"spList"_s);
        // The browse search uses an empty text, so every kind-0 customer is listed: 3, 7, 12 and
        // 31.
        EXPECT_EQ(list->count(), 4);     // every customer
        // A click, a double-click and a release on row 3 (code 31); the double-click activates it.
        const QPoint row = list->visualItemRect(list->item(3)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, row);
        failIfStillOpen(w);
    });
    EXPECT_TRUE(CmbSearchClient(&cmb, true, 0));
    EXPECT_EQ(cmb.currentText(), u"31 O'Neil 박"_s);
    EXPECT_EQ(g_pickers.searches.last(), QString());

    // Closed without a choice: still true, and the text stays.
    OnNextModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape);
        failIfStillOpen(w);
    });
    // A browse closed without a choice still returns true and keeps the earlier text.
    EXPECT_TRUE(CmbSearchClient(&cmb, true, 0));
    EXPECT_EQ(cmb.currentText(), u"31 O'Neil 박"_s);

    // A search word with several matches, closed without a choice.
    cmb.setEditText(u"김"_s);
    OnNextModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape);
        failIfStillOpen(w);
    });
    // A search word with several matches, closed without a choice, returns true and the typed word
    // stays.
    EXPECT_TRUE(CmbSearchClient(&cmb, false, 0));
    EXPECT_EQ(cmb.currentText(), u"김"_s);
    EXPECT_EQ(g_pickers.alive, 0);
}

TEST_F(ComboSearchTest, ComboBrowseOnAnEmptyTableTellsTheUserToRegister)
{
    struct Case {
        bool (*search)(QComboBox *);
        QString text;
    };
    // Capture-free lambdas convert to the plain function pointer in Case.
    const Case cases[] = {
        {[](QComboBox *c) { return CmbSearchProduct(c, true); },
         u"등록된 상품이(가) 없습니다.\r\n상품관리에서 상품을(를) 등록하세요."_s},
        {[](QComboBox *c) { return CmbSearchEmploye(c, true); },
         u"등록된 직원이(가) 없습니다.\r\n직원관리에서 직원을(를) 등록하세요."_s},
        {[](QComboBox *c) { return CmbSearchClient(c, true, 0); },
         u"등록된 고객이(가) 없습니다.\r\n고객관리에서 고객을(를) 등록하세요."_s},
    };
    for (const Case &c : cases) {
        msg.clear();
        msg.expect(u"MsgInfo"_s, c.text);
        QComboBox cmb;
        cmb.setEditable(true);
        // On an empty table, browsing tells the user to register a record, returns true and leaves
        // the text empty.
        EXPECT_TRUE(c.search(&cmb));
        ASSERT_EQ(msg.boxes().size(), 1);
        EXPECT_EQ(msg.boxes()[0].text, c.text);
        EXPECT_EQ(msg.boxes()[0].title, g_sAppTitle);
        EXPECT_EQ(cmb.currentText(), QString());
    }
}

// ---- quick add -------------------------------------------------------------------

TEST_F(ComboSearchTest, AddClientFixesThePartyKind)
{
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        g_dialog = {};
        // Names with a quote and with parentheses, so the insert must bind them and not splice
        // them into the SQL.
        const QString typed = kind == 0 ? u"최'수정"_s : u"(주)한빛 '상사'"_s;
        TestOpener opener;
        // Preset values; the dialog's show-time snapshot must see them reset to 0 and empty.
        opener.m_lNewAddedCode = 99;
        opener.m_sNewAddedName = u"earlier"_s;

        bool locked = false;
        bool kindShown = false;
        bool continueHidden = false;
        OnNextModal([&](QWidget *w) {
            auto *dialog = dynamic_cast<TestEditDialog *>(w);
            ASSERT_NE(dialog, nullptr);
            // Checked while the dialog is shown: the kind option, the lock, and the hidden,
            // unchecked continue-adding box.
            kindShown = (kind == 1 ? dialog->optType1 : dialog->optType0)->isChecked();
            locked = !dialog->optType0->isEnabled() && !dialog->optType1->isEnabled();
            continueHidden = !dialog->chkContinueAdd->isVisible() && !dialog->chkContinueAdd->isChecked();
            // The user cannot switch the kind: clicking the other option does nothing.
            QTest::mouseClick(kind == 1 ? dialog->optType0 : dialog->optType1, Qt::LeftButton);
            QTest::mouseClick(dialog->btnSave, Qt::LeftButton);
            failIfStillOpen(w);
        });
        // The third argument is the party kind that the dialog preselects and locks.
        EXPECT_TRUE(ActionAddClient(typed, &opener, kind));

        EXPECT_TRUE(kindShown);
        EXPECT_TRUE(locked);
        EXPECT_TRUE(continueHidden);
        EXPECT_EQ(g_dialog.mode, 1);
        EXPECT_EQ(g_dialog.defaultName, typed);
        EXPECT_EQ(g_dialog.callForm, &opener);
        EXPECT_EQ(g_dialog.openerCodeWhenShown, 0);
        EXPECT_EQ(g_dialog.openerNameWhenShown, QString());
        EXPECT_EQ(g_dialog.alive, 0);

        // The code is assigned by the table, and the opener must receive that same code.
        const int code = codeOf(u"고객"_s, u"고객코드"_s, u"고객명"_s, typed);
        EXPECT_GT(code, 0);
        EXPECT_EQ(opener.m_lNewAddedCode, code);
        EXPECT_EQ(opener.m_sNewAddedName, typed);
        QSqlQuery q;
        ASSERT_TRUE(ExecSql(g_cnMain, u"SELECT 고객구분 FROM 고객 WHERE 고객코드 = ?"_s, {code}, nullptr, &q));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), kind);
    }
}

TEST_F(ComboSearchTest, AddClientCancelledGivesFalseAndNoCode)
{
    TestOpener opener;
    opener.m_lNewAddedCode = 99;
    opener.m_sNewAddedName = u"earlier"_s;
    // Escape rejects the dialog, so nothing is saved.
    OnNextModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape);
        failIfStillOpen(w);
    });
    EXPECT_FALSE(ActionAddClient(u"취소손님"_s, &opener, 1));
    EXPECT_EQ(opener.m_lNewAddedCode, 0);
    EXPECT_EQ(opener.m_sNewAddedName, QString());
    // Counts every customer row; zero proves that the cancelled dialog inserted nothing.
    EXPECT_EQ(RecCount(g_cnMain, u"고객"_s, QString()), 0);
    EXPECT_EQ(g_dialog.alive, 0);
}

TEST_F(ComboSearchTest, AddProductAndStaffGiveTheNewCode)
{
    addProduct(4, u"커트"_s);
    addEmploye(2, 0, u"박실장"_s);
    struct Case {
        bool (*add)(const QString &, QWidget *);
        QString table, codeColumn, nameColumn;
        QString typed;
        int expectedCode;
    };
    // Product 4 and staff member 2 already exist, so MAX+1 gives codes 5 and 3.
    const Case cases[] = {
        {ActionAddProduct, u"상품"_s, u"상품코드"_s, u"상품명"_s, u"매직 '스트레이트'"_s, 5},
        {ActionAddEmploye, u"직원"_s, u"직원코드"_s, u"직원명"_s, u"O'Hara 김"_s, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        g_dialog = {};
        TestOpener opener;
        // Preset to 1, so the reset to 0 at show time is visible.
        opener.m_lNewAddedCode = 1;
        OnNextModal([](QWidget *w) {
            QTest::mouseClick(w->findChild<QPushButton *>(u"btnSave"_s), Qt::LeftButton);
            failIfStillOpen(w);
        });
        EXPECT_TRUE(c.add(c.typed, &opener));
        EXPECT_EQ(g_dialog.mode, 1);
        EXPECT_EQ(g_dialog.callForm, &opener);
        EXPECT_EQ(g_dialog.openerCodeWhenShown, 0);
        EXPECT_EQ(opener.m_lNewAddedCode, c.expectedCode);
        EXPECT_EQ(opener.m_sNewAddedName, c.typed);
        EXPECT_EQ(codeOf(c.table, c.codeColumn, c.nameColumn, c.typed), c.expectedCode);
        EXPECT_EQ(g_dialog.alive, 0);

        // Cancelled: nothing added, the opener's code back at 0.
        OnNextModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape);
        failIfStillOpen(w);
    });
        // A cancel after a successful add sets the opener's code back to 0.
        EXPECT_FALSE(c.add(u"취소"_s, &opener));
        EXPECT_EQ(opener.m_lNewAddedCode, 0);
    }
}

TEST_F(ComboSearchTest, AddWithoutOpenerOrDialogReportsFalse)
{
    // A caller that cannot take the new code: the record may be added, but
    // the caller is not told it was.
    QWidget plain;
    OnNextModal([](QWidget *w) {
        QTest::mouseClick(w->findChild<QPushButton *>(u"btnSave"_s), Qt::LeftButton);
        failIfStillOpen(w);
    });
    // A plain QWidget gets no callback, so the product is saved but the call returns false.
    EXPECT_FALSE(ActionAddProduct(u"염색"_s, &plain));
    EXPECT_EQ(g_dialog.callForm, &plain);

    // No dialog registered: reported, and the opener's values are reset.
    SetEditDialogFactory(EditDialogKind::Client, {});
    TestOpener opener;
    opener.m_lNewAddedCode = 8;
    msg.expect(u"MsgBox"_s, u"in procedure ActionAddClient of Module modMain"_s);
    EXPECT_FALSE(ActionAddClient(u"누구"_s, &opener, 0));
    EXPECT_EQ(opener.m_lNewAddedCode, 0);
}

TEST_F(ComboSearchTest, AddClientWithAnUnknownKindLeavesTheKindFree)
{
    TestOpener opener;
    bool free = false;
    OnNextModal([&free](QWidget *w) {
        auto *dialog = dynamic_cast<TestEditDialog *>(w);
        free = dialog->optType0->isEnabled() && dialog->optType1->isEnabled();
        QTest::keyClick(w, Qt::Key_Escape);
        failIfStillOpen(w);
    });
    // Kind 2 is neither 0 nor 1, so the dialog's kind options stay enabled and a box is expected.
    msg.expect(u"MsgBox"_s, u"Error 340"_s);
    EXPECT_FALSE(ActionAddClient(u"누구"_s, &opener, 2));
    EXPECT_TRUE(free);
}

}
