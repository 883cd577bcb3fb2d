#pragma once

// The members that one window calls on another by name. A window offers a
// contract by inheriting it; a caller casts the window it holds with
// dynamic_cast and does nothing when the window does not offer it, so the
// compiler checks every such call.

#include <QString>

class QWidget;
class CClient;
class CProduct;
class CEmploye;
class CCreditCard;
class CPayment;
class CReceive;

// A window that writes its placement at closing only when the user moved or
// sized it: told when the program itself has just placed it anew (fitted on
// the screen once it was shown), so that this place counts as the one it
// opened in.
class IPlacementBaseline
{
public:
    virtual ~IPlacementBaseline() = default;
    virtual void placementSettled() = 0;
};

// List windows and pickers: the function keys F2 to F5 land here.
class IListWindow
{
public:
    virtual ~IListWindow() = default;
    virtual void ActionAdd() = 0;
    virtual void ActionEdit() = 0;
    virtual void ActionDelete() = 0;
    virtual void RefreshSheet() = 0;
};

// A window with the find box TxtFind (F6 puts the cursor there).
class IFindBox
{
public:
    virtual ~IFindBox() = default;
    virtual QWidget *TxtFind() const = 0;
};

// A list window with a find box: F7 and the "다음" button.
class INextFind
{
public:
    virtual ~INextFind() = default;
    virtual void ActionNextFind() = 0;
};

// The count of a search whose records could not be read.
inline constexpr int kSearchFailed = -1;

// Pickers of customers, products, staff and card companies.
class IPicker
{
public:
    virtual ~IPicker() = default;
    // Searches without showing the window; the number of matches. With
    // exactly one, ResultCode and ResultName are already taken from it.
    // kSearchFailed when the records could not be read (the user has been
    // told why): that is not "no match".
    virtual int FindRecords(const QString &sFindString) = 0;
    virtual int ResultCode() const = 0;          // -1 when nothing was chosen
    virtual QString ResultName() const = 0;
};

// The customer and product pickers also take a filter (party kind; product
// multi-select).
class IFilteredPicker
{
public:
    virtual ~IFilteredPicker() = default;
    virtual void setCFilter(short filter) = 0;
};

// Edit dialogs: the window to call back after a save, add (1) or edit (2),
// and the record to edit.
class IEditDialog
{
public:
    virtual ~IEditDialog() = default;
    virtual void setCallForm(QWidget *callForm) = 0;
    virtual void setMode(int mode) = 0;
    virtual void setCCode(int code) = 0;
};

// The customer, product and staff dialogs: a name to start with.
class IDefaultNameDialog
{
public:
    virtual ~IDefaultNameDialog() = default;
    virtual void setDefaultName(const QString &name) = 0;
};

// The customer dialog: the party kind (0 customer, 1 supplier) preset.
class IPartyKindDialog
{
public:
    virtual ~IPartyKindDialog() = default;
    virtual void setPartyKind(int kind) = 0;
};

// The payment and receipt dialogs: the party, and for a receipt the sale line.
class IPartyDialog
{
public:
    virtual ~IPartyDialog() = default;
    virtual void setClientID(int code) = 0;
};

class ISaleLinkedDialog
{
public:
    virtual ~ISaleLinkedDialog() = default;
    virtual void setSaleCode(int code) = 0;
};

// The receipt and payment dialogs: the list button "입금내역"/"출금내역",
// hidden unless the opener (the main window, the purchase window) shows it.
class IListButtonDialog
{
public:
    virtual ~IListButtonDialog() = default;
    virtual void showListButton() = 0;
};

// The window that lists the sales (the main window): another window that
// has stored sale lines has it list them at once, while it is still open
// beside it. CCode <= 0 lists as the window's filter says.
class ISalesListWindow
{
public:
    virtual ~ISalesListWindow() = default;
    virtual void RefreshSheet(int CCode) = 0;
};

// Windows that add records on the fly (main window, reservation book,
// purchase window): what the last quick add created.
class IOpener
{
public:
    virtual ~IOpener() = default;
    int m_lNewAddedCode = 0;
    QString m_sNewAddedName;
};

// Callbacks of the edit dialogs after a successful save.
class IClientReceiver
{
public:
    virtual ~IClientReceiver() = default;
    virtual void LinkUpdateClient(CClient &record, bool bAdd) = 0;
};

class IProductReceiver
{
public:
    virtual ~IProductReceiver() = default;
    virtual void LinkUpdateProduct(CProduct &record, bool bAdd) = 0;
};

class IEmployeReceiver
{
public:
    virtual ~IEmployeReceiver() = default;
    virtual void LinkUpdateEmploye(CEmploye &record, bool bAdd) = 0;
};

class ICreditCardReceiver
{
public:
    virtual ~ICreditCardReceiver() = default;
    virtual void LinkUpdateCreditCard(CCreditCard &record, bool bAdd) = 0;
};

class IPaymentReceiver
{
public:
    virtual ~IPaymentReceiver() = default;
    virtual void LinkUpdatePayment(CPayment &record, const QString &clientName,
                                   const QString &cardName, bool bAdd) = 0;
};

class IReceiveReceiver
{
public:
    virtual ~IReceiveReceiver() = default;
    virtual void LinkUpdateReceive(CReceive &record, const QString &clientName,
                                   const QString &cardName, bool bAdd) = 0;
};

// Reports that serve the sales side (0) or the purchase side (1).
class ITwoModeReport
{
public:
    virtual ~ITwoModeReport() = default;
    virtual void setFormType(short formType) = 0;
};

// The customer dialog's kind options can be locked, so that a party added
// on the spot keeps the kind its caller needs (a supplier from the purchase
// window, a customer from the sales grid). A list window presets the kind
// and leaves it changeable, so locking is a call of its own.
class IPartyKindLock
{
public:
    virtual ~IPartyKindLock() = default;
    virtual void setPartyKindLocked(bool locked) = 0;
};

// A control that stands as a date box (the one-cell date grids of the date
// pairs, or any other): the text it shows and holds. The date-pair and
// required-field routines read and write date boxes through this when the
// control offers it; a plain line edit needs nothing of it.
class IDateBox
{
public:
    virtual ~IDateBox() = default;
    virtual QString DateText() const = 0;
    virtual void SetDateText(const QString &text) = 0;
};

// The postal-code search as the options dialog and the customer dialog use
// it (its factory: SetPostSearchFactory).
class IPostSearch
{
public:
    virtual ~IPostSearch() = default;
    // Opens the postal database and searches the text: 0 nothing found (or
    // the database could not be opened, the user has been told), 1 exactly
    // one match (Post and Addr are set), 2 several matches or an empty text
    // (the caller shows the window for the user to choose).
    virtual int InitForm(const QString &searchText) = 0;
    // The chosen postal code ("000-000"); empty when nothing was chosen.
    virtual QString Post() const = 0;
    // The chosen address: province, district and neighbourhood.
    virtual QString Addr() const = 0;
};

// The main window as the caller-ID port dialog drives it: the devices are
// closed on the ports stored so far and opened on the new ones.
class IRingvuHost
{
public:
    virtual ~IRingvuHost() = default;
    virtual void OpenRingvu() = 0;
    virtual void CloseRingvu() = 0;
};

// The sales grid as a caller's number is placed into it: the active cell
// (column 4 is the customer, column 9 the product) and the customer cell's
// own entry logic.
class ICallerCustomerCell
{
public:
    virtual ~ICallerCustomerCell() = default;
    virtual int ActiveCol() const = 0;
    virtual QString ActiveCellText() const = 0;
    // Writes the number into the active cell and runs the cell's edit-end
    // logic as for a changed typed entry (look-up, picker, registration);
    // false when the cell could not take it (nothing was written).
    virtual bool EnterCallerNumber(const QString &number) = 0;
    // Makes the given column of the active row the active cell.
    virtual void SetActiveCol(int col) = 0;
};
