#pragma once

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

#include <pty.h>
#include <termios.h>
#include <unistd.h>

// A pseudo-terminal: the test writes into the master as the device would;
// the program opens the slave's path as its serial port.
class PseudoTerminal
{
public:
    PseudoTerminal()
    {
        char name[256] = {};
        if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
            ADD_FAILURE() << "openpty failed";
            return;
        }
        // Raw, so that the line discipline passes the bytes as they are.
        termios mode{};
        tcgetattr(m_slave, &mode);
        cfmakeraw(&mode);
        tcsetattr(m_slave, TCSANOW, &mode);
        m_path = QString::fromLocal8Bit(name);
    }
    ~PseudoTerminal()
    {
        closeMaster();
        if (m_slave >= 0)
            ::close(m_slave);
    }
    QString path() const { return m_path; }
    void write(const QByteArray &bytes)
    {
        ASSERT_EQ(::write(m_master, bytes.constData(), size_t(bytes.size())), bytes.size());
    }
    // The device goes away: the program's side sees a hang-up.
    void closeMaster()
    {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }
    // Our own slave descriptor keeps the terminal alive until the program
    // has opened it; dropped so that only the program holds it.
    void releaseSlave()
    {
        if (m_slave >= 0)
            ::close(m_slave);
        m_slave = -1;
    }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
};
