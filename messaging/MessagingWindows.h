#pragma once

// Registers the windows of the messaging folder by their names, so that the
// main window's menu opens them: the caller-ID port dialog and the customer
// selection for bulk messages.
void RegisterMessagingWindows();
