#pragma once

// Before a window acts on a function key (F1 to F35), whichever way the
// window sees it (its key preview, a shortcut, its own key handler), the
// grid or date box that has the focus ends the edit in progress as leaving
// the cell does (SpreadGrid::EndEdit): the window then acts on what the box
// shows, the typed value taken or refused as the box takes or refuses it.
// One rule for the whole program, installed by the first grid made.
void EndEditsBeforeFunctionKeys();
