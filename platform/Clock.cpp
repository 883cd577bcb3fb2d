/*
 * Returns the time fixed by setFixed until clearFixed drops it, and the system clock otherwise.
 */
#include "platform/Clock.h"

#include <optional>

namespace {
std::optional<QDateTime> s_fixed;
}

namespace Clock {

QDateTime now()
{
    return s_fixed ? *s_fixed : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

void setFixed(const QDateTime &when)
{
    s_fixed = when;
}

void clearFixed()
{
    s_fixed.reset();
}

}
