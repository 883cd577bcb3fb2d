#pragma once

#include <QString>

// The postal-code search as the options dialog uses it. The window that
// offers it lives with the master-data windows and registers its factory
// (shell/OptionsWindowRegistry.h).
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
