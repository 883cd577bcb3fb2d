#pragma once

// Plugs the messaging folder into the main window: the caller-ID link
// behind the window's hook, and the menu items that start the schedule and
// cash-book programs and open the support pages.
void RegisterMessagingLinks();

// Removes them again (test tear-down).
void ClearMessagingLinks();
