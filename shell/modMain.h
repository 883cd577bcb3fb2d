#pragma once

#include "records/BackgroundPageCheck.h"

#include <functional>

class QWidget;

// Start-up and shutdown of the program.

// Sets up everything the windows rely on; false when the program must end
// (the user has been told why).
bool InitApp();

// Releases the print component, closes both connections and deletes the
// report database. Waits for the check of the main database's pages.
void DestroyApp();

// The engine's quick check of the main database's pages, which InitApp
// starts on a thread of its own once the connection is open. Until it has
// passed, writes to the main database are held: the first one waits for it.
// When it finds damage, every write to the main database is refused from
// then on (with the damage as reason) and the handler is called at once on
// the user-interface thread (from the check's end, or from inside the write
// that waited for it, before that write takes any lock).
BackgroundPageCheck::Outcome MainPageCheckOutcome();
// Waits for the check (NotChecked when none runs); what the damage handler
// does is then done already.
BackgroundPageCheck::Outcome WaitForMainPageCheck();
QString MainPageCheckProblem();
void SetDamagedDatabaseHandler(std::function<void()> handler);
// Tells that the main database is damaged and writes are refused; true when
// the user wants to restore a backup.
bool AskRestoreOfDamagedDatabase();
// The same before the main window is there: on Yes the restore tool is
// started (on a server). True when it has started and the program must end.
bool OfferRestoreOfDamagedDatabase();

// Opens the options dialog when the shop is not registered yet.
void CheckUserInfo();

// Where the main database is, as the main window's title names it: the
// server of a network installation (role@host:port/database), else the
// database folder.
QString MainDatabasePlace();

// Gives a window the login background picture when there is one; true when
// it got it.
bool LoadLoginBG(QWidget *window);

// The window that CheckUserInfo opens for a shop without its details. Set by
// the options dialog when it is part of the program.
void SetFirstRunDialog(std::function<void()> dialog);
