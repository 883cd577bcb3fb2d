#pragma once

// Registers the report windows by name with the window registry, so the
// main window's menus open them. Each exists once: asking for an open one
// gives that window again (a two-mode report then switches its mode).
void RegisterReportWindows();
