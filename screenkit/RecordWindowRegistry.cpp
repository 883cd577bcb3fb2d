/*
 * Keeps two maps from a window kind to its factory, one for pickers and one for edit dialogs, each
 * held in a function-local static. The four public functions share store and create. Registering
 * sets or removes the factory for a kind, and creating looks it up and calls it.
 */
#include "screenkit/RecordWindowRegistry.h"

#include <map>

namespace {

std::map<PickerKind, RecordWindowFactory> &pickers()
{
    // Built on first use, so a registration made during start-up finds the map already there.
    static std::map<PickerKind, RecordWindowFactory> s_factories;
    return s_factories;
}

std::map<EditDialogKind, RecordWindowFactory> &editDialogs()
{
    static std::map<EditDialogKind, RecordWindowFactory> s_factories;
    return s_factories;
}

template<typename Kind>
void store(std::map<Kind, RecordWindowFactory> &factories, Kind kind, RecordWindowFactory factory)
{
    // Registering a kind again replaces its factory; an empty std::function erases the entry
    // instead of storing something that cannot be called.
    if (factory)
        factories[kind] = std::move(factory);
    else
        factories.erase(kind);
}

template<typename Kind>
QDialog *create(const std::map<Kind, RecordWindowFactory> &factories, Kind kind, QWidget *parent)
{
    const auto it = factories.find(kind);
    // The factory runs on every request, so each call asks it anew for a window.
    return it == factories.end() ? nullptr : it->second(parent);
}

}

void SetPickerFactory(PickerKind kind, RecordWindowFactory factory)
{
    store(pickers(), kind, std::move(factory));
}

void SetEditDialogFactory(EditDialogKind kind, RecordWindowFactory factory)
{
    store(editDialogs(), kind, std::move(factory));
}

QDialog *CreatePicker(PickerKind kind, QWidget *parent)
{
    return create(pickers(), kind, parent);
}

QDialog *CreateEditDialog(EditDialogKind kind, QWidget *parent)
{
    return create(editDialogs(), kind, parent);
}

void ClearRecordWindowFactories()
{
    pickers().clear();
    editDialogs().clear();
}
