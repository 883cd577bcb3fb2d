#pragma once

// The screen kit's rules for the whole application, installed once by the
// program's start-up and by the tests' main, so that every test window
// runs under the same rules as the program: each key press is told apart
// from the next, the composing syllable stays where it was typed, the
// keyboard comes back after a window closes, and every line edit refuses
// text it cannot show. (What is typed for a window a modal window blocks is
// kept from it by the application object itself: ScreenApplication.)
void InstallScreenRules();
