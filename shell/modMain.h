#pragma once

#include <functional>

class QWidget;

// Start-up and shutdown of the program.

// Sets up everything the windows rely on; false when the program must end
// (the user has been told why).
bool InitApp();

// Releases the print component, closes both connections and deletes the
// report database.
void DestroyApp();

// Opens the options dialog when the shop is not registered yet.
void CheckUserInfo();

// Gives a window the login background picture when there is one.
void LoadLoginBG(QWidget *window);

// The window that CheckUserInfo opens for a shop without its details. Set by
// the options dialog when it is part of the program.
void SetFirstRunDialog(std::function<void()> dialog);
