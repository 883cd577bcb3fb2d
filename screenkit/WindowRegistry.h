#pragma once

// The one place that knows how to make the windows a lower layer opens but
// does not own. The windows themselves live above the screen kit (the
// master-data, counter, transaction and report folders); app/ registers a
// factory for each at start-up, so the kit, the shell and the main window
// open them without depending on them.
//
// Test seams of the program, all in one list:
// - the window factories below (tests register fakes and clear them);
// - the message-box responder (MsgResponder in the test kit);
// - the outside-program launcher (SetProgramLauncher, platform/Shell.h);
// - the clock (platform/Clock.h);
// - the print target (a recording target in place of the printer);
// - the first-run options dialog (SetFirstRunDialog, shell/modMain.h).

#include <QDialog>
#include <QString>
#include <functional>

enum class PickerKind { Client, Product, Employe, CreditCard };
enum class EditDialogKind { Client, Product, Employe, CreditCard };

// Makes a new, not yet shown dialog with the given parent.
using RecordWindowFactory = std::function<QDialog *(QWidget *parent)>;
// Makes a new, not yet shown window (dialog or tool window) with the given parent.
using WindowFactory = std::function<QWidget *(QWidget *parent)>;

// Pickers and edit dialogs of the shared search and quick-add routines. An
// empty factory removes the registration.
void SetPickerFactory(PickerKind kind, RecordWindowFactory factory);
void SetEditDialogFactory(EditDialogKind kind, RecordWindowFactory factory);
// A new window of that kind, owned by the caller; nullptr when nothing is
// registered for it.
QDialog *CreatePicker(PickerKind kind, QWidget *parent);
QDialog *CreateEditDialog(EditDialogKind kind, QWidget *parent);

// The postal-code search (its window offers IPostSearch) and the
// sale-category table, opened by the options dialog.
void SetPostSearchFactory(RecordWindowFactory factory);
void SetSaleTypeAdminFactory(RecordWindowFactory factory);
QDialog *CreatePostSearch(QWidget *parent);
QDialog *CreateSaleTypeAdmin(QWidget *parent);

// Windows opened by name (the window's objectName, as the menus and the
// rights table know it). The main window's menu items are enabled for the
// names registered here.
void SetWindowFactory(const QString &name, WindowFactory factory);
bool IsWindowRegistered(const QString &name);
QWidget *CreateRegisteredWindow(const QString &name, QWidget *parent);

// Runs the registered receipt or payment dialog of that name for a party,
// modal: the party goes in, then setUp adds the caller's own (a sale link,
// the new-entry mode), then the list button shows. The dialog is gone when
// this returns. False when no dialog is registered under the name.
bool ExecPartyDialog(const QString &name, QWidget *parent, int client,
                     const std::function<void(QDialog *)> &setUp);

// The access check (the administrator password and the rights of the
// windows; the shell installs it at start). Every window made here passes it
// as it is made, before its caller sees it, except the pickers and the
// postal-code search, which are part of the window that uses them: a window
// refused is deleted and the caller gets nullptr, as for a window nobody
// registered. name is the window's objectName, caption its title, opener
// the window it is opened from. Without a check installed every window
// passes. An empty check removes it.
using AccessCheck = std::function<bool(const QString &name, const QString &caption, QWidget *opener)>;
void SetAccessCheck(AccessCheck check);
// The check for a window of that name (or for an action guarded as it is).
bool AccessGranted(const QString &name, const QString &caption, QWidget *opener);
// A window made elsewhere for opener, through the same check: the window,
// or nullptr when it was refused (it is then deleted).
QWidget *AdmitWindow(QWidget *made, QWidget *opener);

// The name of the edit dialog of each kind (as its window reports it): what
// guards the changes of that kind of record made without the dialog (a
// delete from a list or a picker).
QString EditDialogName(EditDialogKind kind);
// Whether a factory is registered for the kind.
bool HasEditDialog(EditDialogKind kind);

// Forgets every registration (test tear-down). The access check stays.
void ClearWindowFactories();

// Changes with every change of a registration: a window kept from an
// earlier factory is not used again once it has changed.
quint64 WindowFactoryGeneration();
