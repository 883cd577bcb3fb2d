#pragma once

// A first start from the desktop's menu: a user who has no program folder
// yet (neither installation settings nor a main database in it) gets one laid
// out as the set-up tool lays it out, and the start goes on to the login. A
// folder that has either is left to the start-up as it is, never overwritten.
// False when the folder could not be made (the user has been told why).
bool PrepareProgramFolderOnFirstStart();
