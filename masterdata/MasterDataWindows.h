#pragma once

// Registers the master-data windows with the window registry: the pickers
// and edit dialogs the screen kit's search and quick add open, the postal
// search, and the list windows opened by name.
void RegisterMasterDataWindows();
