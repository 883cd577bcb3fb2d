/*
 * Keeps window factories in one map under string keys: pickers and edit dialogs by a prefixed kind
 * number, the postal search and sale-type admin by fixed keys, every other window by its name.
 * Storing or clearing bumps a generation counter that callers can compare. A window is made by its
 * factory and then, except for pickers and the postal search, passed through the access check,
 * which deletes a refused window. ExecPartyDialog makes a dialog, applies whichever optional
 * contracts it offers plus the caller's setup, runs it modally and deletes it.
 */
#include "screenkit/WindowRegistry.h"

#include "screenkit/WindowContracts.h"

#include <QPointer>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// Every factory under one key: the kind for pickers and dialogs, the
// window's name otherwise.
std::map<QString, WindowFactory> &factories()
{
    static std::map<QString, WindowFactory> s_factories;
    return s_factories;
}

quint64 s_generation = 0;

AccessCheck &accessCheck()
{
    static AccessCheck s_check;
    return s_check;
}

QString pickerKey(PickerKind kind)
{
    return u"picker:"_s + QString::number(int(kind));
}

QString editDialogKey(EditDialogKind kind)
{
    return u"dialog:"_s + QString::number(int(kind));
}

const QString kPostSearchKey = u"window:post-search"_s;
const QString kSaleTypeAdminKey = u"window:sale-type-admin"_s;

void store(const QString &key, WindowFactory factory)
{
    // Bumped on every store, even an empty factory for a key that was never set, so a changed
    // generation tells callers that the map may differ.
    ++s_generation;
    // An empty factory erases the key, so IsWindowRegistered and HasEditDialog then report it as
    // absent.
    if (factory)
        factories()[key] = std::move(factory);
    else
        factories().erase(key);
}

void storeDialog(const QString &key, RecordWindowFactory factory)
{
    // Wraps the record-window factory as a plain window factory; an empty one stays empty and so
    // removes the key.
    if (factory)
        store(key, [factory = std::move(factory)](QWidget *parent) -> QWidget * { return factory(parent); });
    else
        store(key, {});
}

QWidget *make(const QString &key, QWidget *parent)
{
    const auto it = factories().find(key);
    // An unknown key yields nullptr without calling anything.
    return it == factories().end() ? nullptr : it->second(parent);
}

// Made and checked: every window the user is shown from here, but the
// pickers and the postal search (see the header).
QWidget *create(const QString &key, QWidget *parent)
{
    return AdmitWindow(make(key, parent), parent);
}

QDialog *createDialog(const QString &key, QWidget *parent)
{
    // The cast relies on the factory stored under a dialog key having made a QDialog; a null
    // result stays null.
    return static_cast<QDialog *>(create(key, parent));
}

QDialog *makeDialog(const QString &key, QWidget *parent)
{
    return static_cast<QDialog *>(make(key, parent));
}

}

void SetPickerFactory(PickerKind kind, RecordWindowFactory factory)
{
    storeDialog(pickerKey(kind), std::move(factory));
}

void SetEditDialogFactory(EditDialogKind kind, RecordWindowFactory factory)
{
    storeDialog(editDialogKey(kind), std::move(factory));
}

QDialog *CreatePicker(PickerKind kind, QWidget *parent)
{
    // Pickers skip the access check: they are made and returned as they are.
    return makeDialog(pickerKey(kind), parent);
}

QDialog *CreateEditDialog(EditDialogKind kind, QWidget *parent)
{
    return createDialog(editDialogKey(kind), parent);
}

void SetPostSearchFactory(RecordWindowFactory factory)
{
    storeDialog(kPostSearchKey, std::move(factory));
}

void SetSaleTypeAdminFactory(RecordWindowFactory factory)
{
    storeDialog(kSaleTypeAdminKey, std::move(factory));
}

QDialog *CreatePostSearch(QWidget *parent)
{
    return makeDialog(kPostSearchKey, parent);
}

QDialog *CreateSaleTypeAdmin(QWidget *parent)
{
    return createDialog(kSaleTypeAdminKey, parent);
}

void SetWindowFactory(const QString &name, WindowFactory factory)
{
    store(name, std::move(factory));
}

bool IsWindowRegistered(const QString &name)
{
    return factories().count(name) != 0;
}

QWidget *CreateRegisteredWindow(const QString &name, QWidget *parent)
{
    return create(name, parent);
}

bool ExecPartyDialog(const QString &name, QWidget *parent, int client,
                     const std::function<void(QDialog *)> &setUp)
{
    // The dialog may delete itself when it closes.
    QPointer<QWidget> window = create(name, parent);
    auto *dialog = qobject_cast<QDialog *>(window.data());
    if (!dialog) {
        // Deletes a window that is not a QDialog; when create returned null or the window has
        // already gone, the QPointer is null and this does nothing.
        delete window.data();
        return false;
    }
    if (auto *party = dynamic_cast<IPartyDialog *>(dialog))
        party->setClientID(client);
    if (setUp)
        setUp(dialog);
    if (auto *list = dynamic_cast<IListButtonDialog *>(dialog))
        list->showListButton();
    // If the dialog deleted itself on closing, the QPointer is null by now and the delete below
    // does nothing.
    dialog->exec();
    delete window.data();
    return true;
}

void SetAccessCheck(AccessCheck check)
{
    accessCheck() = std::move(check);
}

bool AccessGranted(const QString &name, const QString &caption, QWidget *opener)
{
    // With no check installed, every window is granted.
    return !accessCheck() || accessCheck()(name, caption, opener);
}

QWidget *AdmitWindow(QWidget *made, QWidget *opener)
{
    if (!made)
        return nullptr;
    // The window may go while the question is open (its owner closing).
    QPointer<QWidget> window(made);
    const bool granted = AccessGranted(made->objectName(), made->windowTitle(), opener);
    // A grant counts only if the window still exists after the question; otherwise the caller gets
    // nullptr.
    if (granted && window)
        return window.data();
    delete window.data();
    return nullptr;
}

QString EditDialogName(EditDialogKind kind)
{
    switch (kind) {
    case EditDialogKind::Client: return u"FrmClientSub"_s;
    case EditDialogKind::Product: return u"FrmProductSub"_s;
    case EditDialogKind::Employe: return u"FrmEmployeSub"_s;
    case EditDialogKind::CreditCard: return u"FrmCreditCardSub"_s;
    }
    // Reached only for a value outside the four listed kinds.
    return QString();
}

bool HasEditDialog(EditDialogKind kind)
{
    return factories().count(editDialogKey(kind)) != 0;
}

void ClearWindowFactories()
{
    ++s_generation;
    factories().clear();
}

quint64 WindowFactoryGeneration()
{
    return s_generation;
}
