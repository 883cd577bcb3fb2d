#pragma once

#include "tests/testkit/RealDisplay.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>

#include <xcb/xcb.h>

// Counts the releases of one key the X server gives the program from now
// on (not those the program sends itself again): every press typed has
// been read once its release has.
class KeyReleasesRead : public QAbstractNativeEventFilter
{
public:
    explicit KeyReleasesRead(Qt::Key key)
        : m_code(RealKeys::keyCode(key))
    {
        qApp->installNativeEventFilter(this);
    }
    ~KeyReleasesRead() override { qApp->removeNativeEventFilter(this); }
    int count = 0;

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if (type == "xcb_generic_event_t" && event->response_type == XCB_KEY_RELEASE
            && reinterpret_cast<const xcb_key_release_event_t *>(event)->detail == m_code)
            ++count;
        return false;
    }

private:
    unsigned m_code;
};
