/*
 * Routes Qt's messages into the innermost live QtMessages: instances nest like a stack, each
 * constructor taking over the shared line list and each destructor handing it back to the instance
 * it covered.
 */
#include "tests/testkit/QtMessages.h"

#include <QtGlobal>

namespace {

QtMessageHandler s_previous = nullptr;
QtMessages *s_current = nullptr;
QStringList *s_lines = nullptr;

void kitHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (s_lines)
        s_lines->append(message);
    // Qt hands back its default handler when none was installed.
    s_previous(type, context, message);
}

}

QtMessages::QtMessages()
{
    // Runs on the first construction only, so the handler it replaced stays in s_previous and
    // receives every message.
    static const bool installed = [] {
        s_previous = qInstallMessageHandler(&kitHandler);
        return true;
    }();
    Q_UNUSED(installed);
    m_outer = s_current;
    s_current = this;
    s_lines = &m_lines;
}

QtMessages::~QtMessages()
{
    s_current = m_outer;
    // With no outer instance left, messages are passed on without being recorded.
    s_lines = m_outer ? &m_outer->m_lines : nullptr;
}

QStringList QtMessages::containing(const QString &text) const
{
    QStringList found;
    for (const QString &line : m_lines) {
        if (line.contains(text))
            found << line;
    }
    return found;
}
