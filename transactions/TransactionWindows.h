#pragma once

// Registers the purchase, receipt and payment windows with the window
// registry: the purchase window, the two entry dialogs and the two lists,
// opened by name.
void RegisterTransactionWindows();
