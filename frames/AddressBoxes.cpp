/*
 * Ties a people dialog's telephone, postal-code and address boxes together: attach keeps the boxes
 * and connects the search button and the postal-code edits, and enterKey and left take the object
 * an event was sent to and return whether it was one of theirs.
 */
#include "frames/AddressBoxes.h"

#include "records/modVerifyRule.h"
#include "screenkit/HCText.h"
#include "screenkit/modPostSearch.h"

#include <QPushButton>

#include <algorithm>

void AddressBoxes::attach(QWidget *dialog, const QList<HCText *> &tels, HCText *post, QPushButton *btnPost,
                          HCText *street, HCText *detail, QWidget *afterPost)
{
    m_dialog = dialog;
    m_tels = tels;
    m_post = post;
    m_street = street;
    m_detail = detail;
    m_afterPost = afterPost;
    // With the dialog as context these connections end when it is destroyed; the lambdas capture
    // this, so this object must live as long as the dialog.
    QObject::connect(btnPost, &QPushButton::clicked, dialog, [this] { PostSearch(); });
    // A new postal code no longer belongs to the address shown.
    QObject::connect(post, &QLineEdit::textChanged, dialog, [this] { m_street->clear(); });
}

void AddressBoxes::PostSearch()
{
    // The cursor stays put only when nothing was found.
    if (RunPostSearch(m_dialog, m_post, m_street) != PostSearchOutcome::NotFound)
        m_detail->setFocus(Qt::OtherFocusReason);
}

bool AddressBoxes::isTel(QObject *watched) const
{
    return std::any_of(m_tels.begin(), m_tels.end(), [watched](const HCText *box) { return box == watched; });
}

bool AddressBoxes::enterKey(QObject *watched)
{
    // The cast is made only after isTel has matched watched to one of the telephone boxes.
    if (isTel(watched) && static_cast<HCText *>(watched)->text().isEmpty()) {
        m_post->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (watched != m_post)
        return false;
    // With no code or an address already filled, Enter moves on; otherwise it searches and goes to
    // the detail box whatever the search gave.
    if (m_post->text().isEmpty() || !m_street->text().isEmpty()) {
        m_afterPost->setFocus(Qt::TabFocusReason);
    } else {
        RunPostSearch(m_dialog, m_post, m_street);
        m_detail->setFocus(Qt::TabFocusReason);
    }
    return true;
}

bool AddressBoxes::left(QObject *watched)
{
    if (!isTel(watched))
        return false;
    auto *box = static_cast<HCText *>(watched);
    // An empty telephone box is left as it is, yet still counts as taken.
    if (!box->text().isEmpty()) {
        QString local;
        box->setText(FormatTelNo(box->text(), local));
    }
    return true;
}
