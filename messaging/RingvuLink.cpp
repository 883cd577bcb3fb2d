/*
 * Connects two caller-ID devices to the sales grid and the waiting list. Each device's CallerID
 * signal reaches onCallerID, which passes only kinds 1 and 2 on to OnCallerNumber. OnCallerNumber
 * tries InsertCallerClient and, when that fails, appends the number to the queue's waiting list.
 * Called with an empty number, InsertCallerClient pops the oldest waiting entry instead, and puts
 * it back at the head if it cannot be placed. Devices come from a process-wide factory that is
 * read in the constructor, so SetDeviceFactory must run before a RingvuLink is built.
 */
#include "messaging/RingvuLink.h"

#include "messaging/FrmRingvuStanbyList.h"
#include "messaging/RingvuDevice.h"
#include "messaging/RingvuQueue.h"
#include "messaging/SerialRingvuDevice.h"
#include "platform/MsgBoxRouting.h"
#include "screenkit/WindowContracts.h"
#include "screenkit/modFrmCtrl.h"
#include "shell/modOptions.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace {

// A function-local static, so one factory is shared by every RingvuLink and exists on first use.
RingvuLink::DeviceFactory &deviceFactory()
{
    static RingvuLink::DeviceFactory factory;
    return factory;
}

// These are sales grid column indices. A number is placed only while the customer column is
// active, and the cursor then moves to the product column.
constexpr int kCustomerCol = 4;
constexpr int kProductCol = 9;

// Element 0 reads OpenRingvuPort1 (default "1") and element 1 reads OpenRingvuPort2 (default "2").
// A stored "0" leaves that device alone in OpenRingvu and CloseRingvu.
QString portSetting(int element)
{
    return element == 0 ? GetAppSetting(u"OpenRingvuPort1"_s, u"1"_s)
                        : GetAppSetting(u"OpenRingvuPort2"_s, u"2"_s);
}

} // namespace

RingvuLink::RingvuLink(Host host, QObject *parent)
    : QObject(parent)
    , m_host(std::move(host))
    , m_queue(new RingvuQueue(this))
{
    for (int i = 0; i < 2; ++i) {
        // An empty factory falls back to the serial device. Each device is parented to this
        // object.
        m_devices[i] = deviceFactory() ? deviceFactory()(this) : new SerialRingvuDevice(this);
        connect(m_devices[i], &RingvuDevice::CallerID, this, &RingvuLink::onCallerID);
    }
}

RingvuLink::~RingvuLink()
{
    delete m_standbyList;
}

void RingvuLink::SetDeviceFactory(DeviceFactory factory)
{
    deviceFactory() = std::move(factory);
}

void RingvuLink::OpenRingvu()
{
    // An unset switchedOn counts as off, so no port is opened.
    if (!m_host.switchedOn || !m_host.switchedOn())
        return;
    for (int i = 0; i < 2; ++i) {
        const QString port = portSetting(i);
        // Ports that are already open are skipped, so a repeated call does not reopen them. With
        // the default settings the names are COM1 and COM2.
        if (m_devices[i]->PortOpened() || port == u"0"_s)
            continue;
        const QString portName = u"COM"_s + port;
        if (m_devices[i]->OpenPort(portName) != 0)
            MsgBox(u"포트 "_s + portName + u"으로 RINGVU OPEN에 실패했습니다."_s, vbOKOnly);
    }
}

void RingvuLink::CloseRingvu()
{
    for (int i = 0; i < 2; ++i) {
        const QString port = portSetting(i);
        // Only devices whose port is open are closed, so a device that was never opened produces
        // no failure box.
        if (!m_devices[i]->PortOpened() || port == u"0"_s)
            continue;
        const QString portName = u"COM"_s + port;
        if (m_devices[i]->ClosePort(portName) != 0)
            MsgBox(u"포트 "_s + portName + u"으로 RINGVU CLOSE에 실패했습니다."_s, vbOKOnly);
    }
}

void RingvuLink::onCallerID(short kind, const QString &number)
{
    // Kind 3 (withheld number) and the reserved kinds are ignored.
    if (kind == 1 || kind == 2)
        OnCallerNumber(number);
}

void RingvuLink::OnCallerNumber(const QString &number)
{
    if (!InsertCallerClient(number))
        m_queue->AddStandbyTel(number);
}

bool RingvuLink::InsertCallerClient(const QString &number)
{
    // The grid asks with an empty text each time the cashier starts on an
    // empty customer cell; a waiting number was logged when it arrived, so
    // such a request adds no line of its own.
    QString toPlace = number;
    QString takenEntry;
    if (number.isEmpty()) {
        toPlace = m_queue->PopStandbyTel(&takenEntry);
        if (toPlace.isEmpty()) {
            // An entry without a number is dropped; nothing is placed.
            return false;
        }
    } else {
        // Only a fresh number is logged, stamped with the clock at its arrival.
        m_queue->AddMsg(RingvuQueue::StampedEntry(number));
    }

    ICallerCustomerCell *cell = m_host.customerCell ? m_host.customerCell() : nullptr;
    // Placement needs the main window to be active, a cell from the provider, the customer column
    // active and an empty cell. For example, with the cursor in column 9, a number from the device
    // is not placed, and OnCallerNumber queues it.
    const bool ready = QApplication::activeWindow()
                       && QApplication::activeWindow() == m_host.mainWindow
                       && cell
                       && cell->ActiveCol() == kCustomerCol
                       && cell->ActiveCellText().isEmpty();
    if (!ready) {
        // A number taken from the list keeps its place at the head.
        if (!takenEntry.isEmpty())
            m_queue->ReturnStandbyEntry(takenEntry);
        return false;
    }
    // The cell may refuse the number; in that case a popped entry goes back to the head.
    if (!cell->EnterCallerNumber(toPlace)) {
        if (!takenEntry.isEmpty())
            m_queue->ReturnStandbyEntry(takenEntry);
        return false;
    }
    // The column is read again after entry, and the cursor moves to the product column only if it
    // still stands on the customer column.
    if (cell->ActiveCol() == kCustomerCol)
        cell->SetActiveCol(kProductCol);
    return true;
}

FrmRingvuStanbyList *RingvuLink::standbyList() const
{
    return m_standbyList;
}

void RingvuLink::ShowStandbyList()
{
    // The window is created on first show, parented to the main window, and reused afterwards.
    // Because the member is a QPointer, it reads null once the window is destroyed.
    if (!m_standbyList)
        m_standbyList = new FrmRingvuStanbyList(m_queue, m_host.mainWindow);
    ShowFormRaised(m_standbyList);
}

void RingvuLink::CloseStandbyList()
{
    if (!m_standbyList)
        return;
    m_standbyList->Unload();
    delete m_standbyList;
}
