#include "tools/backup/BackupToolUi.h"

#include "platform/FilePicker.h"

#include <QApplication>
#include <QProgressDialog>
#include <QWidget>
#include <QWindow>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A window is shown (its show event comes before the window system maps
// it): it is marked to stay on top before it is seen.
class WindowsAbove : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *widget = qobject_cast<QWidget *>(watched);
            QWindow *window = widget && widget->isWindow() ? widget->windowHandle() : nullptr;
            if (window && !(window->flags() & Qt::WindowStaysOnTopHint))
                window->setFlags(window->flags() | Qt::WindowStaysOnTopHint);
        }
        return false;
    }
};

}

void KeepBackupWindowsAbove()
{
    qApp->installEventFilter(new WindowsAbove(qApp));
}

BackupToolUi BackupToolUi::desktop()
{
    // One progress window for the run, made when the first step is shown.
    auto window = std::make_shared<std::unique_ptr<QProgressDialog>>();
    BackupToolUi ui;
    ui.chooseFolder = [window](const QString &start) {
        return ChooseFolder(window->get(), u"백업 파일을 저장할 폴더를 선택하세요"_s, start);
    };
    ui.chooseBackupFile = [window](const QString &start) {
        return ChooseFile(window->get(), u"복구할 백업 파일을 선택하세요"_s, start,
                                            u"누리빗 백업 파일 (*.nbk)"_s);
    };
    ui.progress = [window](int percent, const QString &step) {
        if (!*window) {
            *window = std::make_unique<QProgressDialog>();
            (*window)->setWindowTitle(u"데이터압축"_s);
            (*window)->setMinimumDuration(0);
            (*window)->setMinimumWidth(360);
            (*window)->setAutoClose(false);
            (*window)->setAutoReset(false);
        }
        QProgressDialog *shown = window->get();
        shown->setLabelText(step);
        if (percent == kWaiting) {
            // A moving bar and a way out, for as long as the wait takes.
            shown->setCancelButtonText(u"취소"_s);
            shown->setRange(0, 0);
        } else {
            shown->setCancelButton(nullptr);
            shown->setRange(0, 100);
            shown->setValue(percent);
        }
        shown->show();
        QApplication::processEvents();
    };
    ui.cancelled = [window] { return *window && (*window)->wasCanceled(); };
    ui.done = [window] { window->reset(); };
    return ui;
}
