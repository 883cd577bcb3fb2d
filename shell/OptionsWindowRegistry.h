#pragma once

// Where the options dialog gets the windows it opens but does not own: the
// postal-code search and the sale-category table. They live with the
// master-data windows, above the shell; each registers a factory at
// start-up, so the dialog can open them without depending on them.

#include <QDialog>
#include <functional>

// Makes a new, not yet shown window with the given parent.
using OptionsWindowFactory = std::function<QDialog *(QWidget *parent)>;

// The postal-code search; its window offers IPostSearch. An empty factory
// removes the registration.
void SetPostSearchFactory(OptionsWindowFactory factory);
// The sale-category table window (opened through the access check).
void SetSaleTypeAdminFactory(OptionsWindowFactory factory);

// A new window, owned by the caller; nullptr when nothing is registered.
QDialog *CreatePostSearch(QWidget *parent);
QDialog *CreateSaleTypeAdmin(QWidget *parent);
