#pragma once

// Registers the receipt and payment windows with the window registry: the
// two entry dialogs and the two lists, opened by name.
void RegisterTransactionWindows();
