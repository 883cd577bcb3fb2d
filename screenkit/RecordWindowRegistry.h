#pragma once

// Where the shared search and quick-add routines get their windows from.
// The pickers and edit dialogs live with the master-data windows, above the
// screen kit; each registers a factory here at start-up, so the kit can
// open them without depending on them.

#include <QDialog>
#include <functional>

enum class PickerKind { Client, Product, Employe, CreditCard };
enum class EditDialogKind { Client, Product, Employe };

// Makes a new, not yet shown window with the given parent.
using RecordWindowFactory = std::function<QDialog *(QWidget *parent)>;

// An empty factory removes the registration.
void SetPickerFactory(PickerKind kind, RecordWindowFactory factory);
void SetEditDialogFactory(EditDialogKind kind, RecordWindowFactory factory);

// A new window of that kind, owned by the caller; nullptr when nothing is
// registered for it.
QDialog *CreatePicker(PickerKind kind, QWidget *parent);
QDialog *CreateEditDialog(EditDialogKind kind, QWidget *parent);

// Forgets every registration (test tear-down).
void ClearRecordWindowFactories();
