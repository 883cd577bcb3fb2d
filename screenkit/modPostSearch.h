#pragma once

class QLineEdit;
class QWidget;

// The caller's side of the postal-code search (the window registered with
// SetPostSearchFactory), the same for every window with a postal-code box
// and a street-address box:
//  - the search is opened with the postal-code text; nothing found (or no
//    postal database): "해당하는 주소가 검색되지 않습니다.", the postal-code box
//    emptied and given the cursor;
//  - one entry: taken at once; several or an empty text: the search window
//    is shown for the user to choose;
//  - a taken entry writes the postal code, then the address (a change of
//    the postal-code box may empty the address box).
// The caller puts the cursor where it goes next, except after NotFound.
enum class PostSearchOutcome { Unavailable, NotFound, Taken, NothingChosen };
PostSearchOutcome RunPostSearch(QWidget *parent, QLineEdit *postBox, QLineEdit *addrBox);
