#include "messaging/SerialRingvuDevice.h"

#include <QDebug>
#include <QSerialPort>

using namespace Qt::StringLiterals;

SerialRingvuDevice::SerialRingvuDevice(QObject *parent)
    : RingvuDevice(parent)
    , m_port(new QSerialPort(this))
{
    connect(m_port, &QSerialPort::readyRead, this, &SerialRingvuDevice::onReadyRead);
    connect(m_port, &QSerialPort::errorOccurred, this, &SerialRingvuDevice::onError);
}

SerialRingvuDevice::~SerialRingvuDevice() = default;

QString SerialRingvuDevice::DevicePath(const QString &portName)
{
    if (portName.startsWith(u'/'))
        return portName;
    if (!portName.startsWith(u"COM"_s, Qt::CaseInsensitive))
        return {};
    bool ok = false;
    const int number = portName.mid(3).toInt(&ok);
    if (!ok || number < 1 || portName.mid(3).startsWith(u'+'))
        return {};
    return u"/dev/ttyS%1"_s.arg(number - 1);
}

short SerialRingvuDevice::OpenPort(const QString &portName)
{
    if (m_port->isOpen())
        return 0;
    const QString path = DevicePath(portName);
    if (path.isEmpty())
        return 1;
    m_parser.reset();
    m_port->setPortName(path);
    if (!m_port->open(QIODevice::ReadOnly)) {
        qWarning().noquote() << u"caller-ID port %1: %2"_s.arg(path, m_port->errorString());
        return 1;
    }
    m_port->setBaudRate(QSerialPort::Baud9600);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    return 0;
}

short SerialRingvuDevice::ClosePort(const QString &)
{
    if (!m_port->isOpen())
        return 1;
    m_port->close();
    m_parser.reset();
    return 0;
}

bool SerialRingvuDevice::PortOpened() const
{
    return m_port->isOpen();
}

void SerialRingvuDevice::onReadyRead()
{
    // Every line is read the moment it arrives; its event goes out once this
    // notification has returned. Placing a number may open a window with
    // its own event loop, and while the port's read notification runs it is
    // not delivered again: lines that arrived meanwhile would wait, unread,
    // for the device's next line.
    const QList<RingvuEvent> events = m_parser.feed(m_port->readAll());
    for (const RingvuEvent &event : events)
        QMetaObject::invokeMethod(
            this, [this, event] { emit CallerID(event.kind, event.number); }, Qt::QueuedConnection);
}

void SerialRingvuDevice::onError()
{
    // A device pulled out (or a line hung up) leaves the port useless: it is
    // closed, so that the next switch-on or port dialog opens it afresh.
    const QSerialPort::SerialPortError error = m_port->error();
    if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError)
        return;
    if (!m_port->isOpen())
        return;
    qWarning().noquote() << u"caller-ID port %1 lost: %2"_s.arg(m_port->portName(), m_port->errorString());
    // Closed after the port's own notification has returned.
    QMetaObject::invokeMethod(this, [this] {
        if (m_port->isOpen())
            m_port->close();
        m_parser.reset();
    }, Qt::QueuedConnection);
}
