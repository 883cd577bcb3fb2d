#pragma once

#include <QList>

class HCText;
class QObject;
class QPushButton;
class QWidget;

// The telephone, postal-code and address boxes of the edit dialogs of
// people (customers and suppliers, staff): the postal-code search from the
// button or from Enter in the postal-code box, the telephone form of a
// number when its box is left, and Enter through the block. The dialog
// makes the boxes and attaches them once all its boxes exist.
class AddressBoxes
{
public:
    // tels: the telephone boxes; post: the postal-code box with its search
    // button; street: the address the search fills in (a new postal code
    // empties it); detail: the rest of the address, typed after a search;
    // afterPost: where Enter in the postal-code box goes when there is
    // nothing to search.
    void attach(QWidget *dialog, const QList<HCText *> &tels, HCText *post, QPushButton *btnPost, HCText *street,
                HCText *detail, QWidget *afterPost);

    // The postal search: a chosen address goes into the street box and the
    // cursor into the detail box.
    void PostSearch();

    // Enter in an empty telephone box skips the other telephone boxes; Enter
    // in the postal-code box searches when the code has no address yet.
    // True when the key was taken.
    bool enterKey(QObject *watched);

    // A telephone box left with a number shows it in the telephone form.
    // True when watched is one of the telephone boxes.
    bool left(QObject *watched);

private:
    bool isTel(QObject *watched) const;

    QWidget *m_dialog = nullptr;
    QList<HCText *> m_tels;
    HCText *m_post = nullptr;
    HCText *m_street = nullptr;
    HCText *m_detail = nullptr;
    QWidget *m_afterPost = nullptr;
};
