#pragma once

// Registers the counter's windows that others open by name (the
// reservation book) with the window registry.
void RegisterCounterWindows();
