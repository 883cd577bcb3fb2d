#include "screenkit/modComboBox.h"

#include "platform/PlainText.h"
#include "records/ComboSources.h"
#include "records/modCommonData.h"
#include "records/modConvert.h"
#include "screenkit/RuntimeErrors.h"
#include "screenkit/WaitCursor.h"
#include "screenkit/modMsgBox.h"
#include "screenkit/modRecordSearch.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The box's property that keeps the filter its list was last loaded with.
constexpr char kLoadedFilter[] = "nuribitLoadedFilter";

// The error texts the fill routines report, as the user knows them.
const ErrInfo kTypeMismatch{13, u"형식이 일치하지 않습니다."_s};
const ErrInfo kInvalidNull{94, u"Null을 잘못 사용했습니다."_s};

// The code column as the "code name" text shows it: a number with at least
// two digits; a text that is not a number as it is; nothing for Null.
QString codeCellText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return value.toString();
    const long long whole = std::llround(number);
    QString digits = QString::number(whole < 0 ? -whole : whole);
    if (digits.size() < 2)
        digits.prepend(u'0');
    return whole < 0 ? u'-' + digits : digits;
}

// The code column as item data (32-bit).
std::optional<int> codeCellData(const QVariant &value, ErrInfo &err)
{
    if (value.isNull()) {
        err = kInvalidNull;
        return std::nullopt;
    }
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    if (!ok) {
        err = kTypeMismatch;
        return std::nullopt;
    }
    const std::optional<int> code = ToWholeNumber<int>(number);
    if (!code)
        err = kErrOverflow;
    return code;
}

// What the two fill routines need of a combo box or a list box.
struct ComboTarget
{
    QComboBox *box;
    bool exists() const { return box != nullptr; }
    void clear() const { box->clear(); }
    void add(const QString &text, const QVariant &data) const { box->addItem(text, data); }
};

struct ListTarget
{
    QListWidget *box;
    bool exists() const { return box != nullptr; }
    void clear() const { box->clear(); }
    void add(const QString &text, const QVariant &data) const
    {
        auto *item = new QListWidgetItem(text);
        if (data.isValid())
            item->setData(Qt::UserRole, data);
        box->addItem(item);
    }
};

enum class ItemForm { CodeName, ItemData };

// NotRead: the rows could not be read whole (told by the read); the box
// was not touched. Stopped: a row's code did not fit (reported); the box
// keeps the items added before it.
enum class FillResult { NotRead, Stopped, Filled };

// Adds an item per row; the fault that stopped it, if any: the first code
// that does not fit.
template<typename Target>
ErrInfo addRows(const QList<ComboSources::Row> &rows, const Target &target, bool bBlankFirst, ItemForm form)
{
    ErrInfo err;
    if (!target.exists())
        return kErrNoObject;
    target.clear();
    if (bBlankFirst)
        target.add(QString(), form == ItemForm::ItemData ? QVariant(0) : QVariant());
    for (const ComboSources::Row &row : rows) {
        if (form == ItemForm::CodeName) {
            target.add(codeCellText(row.code) + u' ' + row.name, QVariant());
        } else {
            const std::optional<int> code = codeCellData(row.code, err);
            if (!code)
                return err;
            target.add(row.name, *code);
        }
    }
    return err;
}

template<typename Target>
FillResult fillFromQuery(const QString &sql, const QVariantList &params, const Target &target,
                         bool bBlankFirst, ItemForm form, const QString &procedure)
{
    ErrInfo err;
    {
        WaitCursor wait;
        // Rows that could not be read whole - the query not opened, or rows
        // that stopped coming part-way - are no list: the box stays as it
        // was, as the read that told it leaves everything else.
        const std::optional<QList<ComboSources::Row>> rows = ComboSources::ReadRows(sql, params);
        if (!rows)
            return FillResult::NotRead;
        err = addRows(*rows, target, bBlankFirst, form);
    }
    // The pointer is back to normal before the user is told.
    if (err.number != 0) {
        ShowUnexpectedError(err, procedure, u"modMain"_s);
        return FillResult::Stopped;
    }
    return FillResult::Filled;
}

// A filled combo starts with nothing chosen; a window reacts to the user's
// choices, not to the filling, so the box is quiet meanwhile.
void fillCombo(const QString &sql, const QVariantList &params, QComboBox *cmb, bool bBlankFirst,
               ItemForm form, const QString &procedure)
{
    std::optional<QSignalBlocker> quiet;
    QString editText;
    if (cmb) {
        quiet.emplace(cmb);
        editText = cmb->currentText();
    }
    const FillResult result = fillFromQuery(sql, params, ComboTarget{cmb}, bBlankFirst, form, procedure);
    if (!cmb || result == FillResult::NotRead)
        return;
    // Adding to an empty box would choose its first item by itself.
    cmb->setCurrentIndex(-1);
    if (cmb->isEditable()) {
        // The code-name boxes take typed search words, so a complete fill
        // leaves them empty; otherwise what was typed stays.
        const bool empty = form == ItemForm::CodeName && result == FillResult::Filled;
        cmb->setEditText(empty ? QString() : editText);
    }
}

void fillList(const QString &sql, const QVariantList &params, QListWidget *lst, bool bBlankFirst,
              ItemForm form, const QString &procedure)
{
    std::optional<QSignalBlocker> quiet;
    if (lst)
        quiet.emplace(lst);
    const FillResult result = fillFromQuery(sql, params, ListTarget{lst}, bBlankFirst, form, procedure);
    if (lst && result != FillResult::NotRead)
        lst->setCurrentRow(-1);
}

// A list of its source as "code name" items.
void fillCodeNames(QComboBox *cmb, const ComboSources::Source &source, bool bBlankFirst)
{
    FillCommon(source.sql, cmb, bBlankFirst, source.params);
}

}

QString CodeNameText(int code, const QString &name)
{
    return codeCellText(code) + u' ' + name;
}

void FillCommon(const QString &sql, QComboBox *cmb, bool bBlankFirst, const QVariantList &params)
{
    fillCombo(sql, params, cmb, bBlankFirst, ItemForm::CodeName, u"FillCommon"_s);
}

void FillCommon(const QString &sql, QListWidget *lst, bool bBlankFirst, const QVariantList &params)
{
    fillList(sql, params, lst, bBlankFirst, ItemForm::CodeName, u"FillCommon"_s);
}

void FillCommon2(const QString &sql, QComboBox *cmb, bool bBlankFirst, const QVariantList &params)
{
    fillCombo(sql, params, cmb, bBlankFirst, ItemForm::ItemData, u"FillCommon2"_s);
}

void FillCommon2(const QString &sql, QListWidget *lst, bool bBlankFirst, const QVariantList &params)
{
    fillList(sql, params, lst, bBlankFirst, ItemForm::ItemData, u"FillCommon2"_s);
}

void FillClient(QComboBox *cmb, int iKind, bool bBlankFirst)
{
    fillCodeNames(cmb, ComboSources::Clients(iKind), bBlankFirst);
}

void FillEmploye(QComboBox *cmb, int iKind, bool bBlankFirst)
{
    fillCodeNames(cmb, ComboSources::Staff(iKind), bBlankFirst);
}

void FillProduct(QComboBox *cmb, bool bBlankFirst)
{
    fillCodeNames(cmb, ComboSources::Products(), bBlankFirst);
}

void FillSaleType(QComboBox *cmb, int iSelect, bool bBlankFirst)
{
    FillCommon2(SaleTypeQuery(), cmb, bBlankFirst);
    if (cmb && iSelect >= 0 && cmb->count() > iSelect)
        cmb->setCurrentIndex(iSelect);
}

void FillSaleType(QListWidget *lst, int iSelect, bool bBlankFirst)
{
    FillCommon2(SaleTypeQuery(), lst, bBlankFirst);
    if (lst && iSelect >= 0 && lst->count() > iSelect)
        lst->setCurrentRow(iSelect);
}

void FillClientLevel(QComboBox *cmb, bool bBlankFirst)
{
    FillCommon2(ComboSources::ClientLevels().sql, cmb, bBlankFirst);
}

void FillClientLevel(QListWidget *lst, bool bBlankFirst)
{
    FillCommon2(ComboSources::ClientLevels().sql, lst, bBlankFirst);
}

int GetCmbCode(const QComboBox *cmb)
{
    if (!cmb)
        return -1;
    const QString text = cmb->currentText();
    if (TrimBlanks(text).isEmpty())
        return -1;
    const qsizetype blank = text.indexOf(u' ');
    if (blank < 0)
        return 0;
    // A code too large for a record number names no record.
    return ToWholeNumber<int>(ValNumber(text.left(blank + 1))).value_or(-1);
}

QString GetCmbName(const QComboBox *cmb)
{
    if (!cmb)
        return QString();
    const QString text = cmb->currentText();
    return text.mid(text.indexOf(u' ') + 1);
}

int CmbFindItemData(QComboBox *cmb, int value, bool bSelect)
{
    if (!cmb)
        return -1;
    for (int i = 0; i < cmb->count(); ++i) {
        if (cmb->itemData(i).toInt() == value) {
            if (bSelect)
                cmb->setCurrentIndex(i);
            return i;
        }
    }
    return -1;
}

int CmbGetItemData(const QComboBox *cmb, int defaultValue)
{
    if (!cmb || cmb->currentIndex() < 0)
        return defaultValue;
    return cmb->itemData(cmb->currentIndex()).toInt();
}

bool IsCodeNameText(const QString &text)
{
    static const QRegularExpression codeName(u"^\\d+ "_s);
    return codeName.match(text).hasMatch();
}

bool IsSearchWord(const QString &text)
{
    // A blank alone does not make a "code name" text: names hold blanks.
    return !TrimBlanks(text).isEmpty() && !IsCodeNameText(text);
}

PendingText CmbResolvePending(QComboBox *cmb, const std::function<bool()> &lookUp)
{
    const QString typed = cmb->currentText();
    if (!IsSearchWord(typed))
        return PendingText::Ready;
    const bool found = lookUp();
    // A record taken replaces the word with its "code name" text.
    if (found && cmb->currentText() != typed)
        return PendingText::Ready;
    CmbFilterRefused(cmb);
    return found ? PendingText::LeftTyped : PendingText::NotFound;
}

void CmbFilterLoaded(QComboBox *cmb)
{
    cmb->setProperty(kLoadedFilter, cmb->currentText());
}

void CmbFilterRefused(QComboBox *cmb)
{
    // The list still shows what it was loaded with; so does its box again.
    // Typed text only: choosing an item would count as the user's choice.
    cmb->setEditText(cmb->property(kLoadedFilter).toString());
    cmb->setFocus();
    if (QLineEdit *edit = cmb->lineEdit())
        edit->selectAll();
}

bool CmbSearchData(QComboBox *cmb, PickerKind picker, const QString &sKind, bool bBrowse, int iFilter)
{
    if (!cmb)
        return false;
    const QString typed = cmb->currentText();
    const bool searchWord = IsSearchWord(typed);
    // Blanks typed around a name are no part of it.
    const QString text = searchWord ? TrimBlanks(typed) : typed;
    if (!searchWord && !bBrowse)
        return true;

    int count = 0;
    int code = -1;
    QString name;
    if (!SearchDataForm(searchWord ? text : QString(), picker, count, code, name, iFilter, cmb->window())) {
        if (count == kSearchFailed)
            return false;       // not read: the text is neither found nor missing
        if (count != 0)
            return true;        // the user closed the picker without a choice
        if (searchWord) {
            MsgBox(u"["_s + text + u"]"_s + sKind + u"은(는) 등록되어 있지 않습니다."_s, vbOKOnly);
            return false;
        }
        MsgInfo(u"등록된 "_s + sKind + u"이(가) 없습니다.\r\n"_s + sKind + u"관리에서 "_s + sKind
                + u"을(를) 등록하세요."_s);
        return true;
    }

    const QString chosen = CodeNameText(code, name);
    const int index = cmb->findText(chosen, Qt::MatchExactly);
    if (index >= 0)
        cmb->setCurrentIndex(index);
    else if (cmb->isEditable())
        cmb->setEditText(chosen);
    return true;
}

bool CmbSearchClient(QComboBox *cmb, bool bBrowse, int iFilter)
{
    return CmbSearchData(cmb, PickerKind::Client, u"고객"_s, bBrowse, iFilter);
}

bool CmbSearchEmploye(QComboBox *cmb, bool bBrowse)
{
    return CmbSearchData(cmb, PickerKind::Employe, u"직원"_s, bBrowse, -1);
}

bool CmbSearchProduct(QComboBox *cmb, bool bBrowse)
{
    return CmbSearchData(cmb, PickerKind::Product, u"상품"_s, bBrowse, -1);
}
