#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class FrmRingvuStanbyList;
class ICallerCustomerCell;
class QWidget;
class RingvuDevice;
class RingvuQueue;

// The caller-ID side of the main window: its two devices (element 0 on the
// port of "OpenRingvuPort1", element 1 on "OpenRingvuPort2"), the log and
// the waiting list, and the placement of a caller's number into the sales
// grid's customer cell.
class RingvuLink : public QObject
{
    Q_OBJECT
public:
    struct Host {
        QWidget *mainWindow = nullptr;
        // The tick of "자동 발신번호 사용".
        std::function<bool()> switchedOn;
        // The sales grid; nullptr while it cannot take a number.
        std::function<ICallerCustomerCell *()> customerCell;
    };
    explicit RingvuLink(Host host, QObject *parent = nullptr);
    ~RingvuLink() override;

    // What makes a device (the serial device unless a test sets another; an
    // empty function restores it).
    using DeviceFactory = std::function<RingvuDevice *(QObject *parent)>;
    static void SetDeviceFactory(DeviceFactory factory);

    void OpenRingvu();
    void CloseRingvu();
    void OnCallerNumber(const QString &number);
    // Places the number, or with an empty text the oldest waiting number,
    // into the sales grid; true when placed.
    bool InsertCallerClient(const QString &number);

    // The waiting-list window, shown modeless.
    void ShowStandbyList();
    // The main window's unload: the waiting list stores its position and is
    // unloaded with the log window.
    void CloseStandbyList();

    RingvuQueue *queue() const { return m_queue; }
    RingvuDevice *device(int index) const { return m_devices[index]; }
    FrmRingvuStanbyList *standbyList() const;

private:
    void onCallerID(short kind, const QString &number);

    Host m_host;
    RingvuQueue *m_queue;
    RingvuDevice *m_devices[2] = {nullptr, nullptr};
    QPointer<FrmRingvuStanbyList> m_standbyList;
};
