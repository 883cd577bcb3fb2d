/*
 * Builds the about dialog at fixed pixel positions: an icon, title and version labels, a framed
 * description, a two-line separator, and two buttons, one accepting and one starting a
 * system-information program. VersionText pads or cuts the application version to three
 * dot-separated parts. SysInfoCandidates orders the known programs by the desktop named in
 * XDG_CURRENT_DESKTOP, and StartSysInfo walks that order, showing a message when nothing starts.
 */
#include "shell/frmAbout.h"

#include "platform/Shell.h"
#include "screenkit/modFormDesign.h"
#include "screenkit/modFormKeys.h"
#include "screenkit/modMsgBox.h"
#include "shell/Globals.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

// The version the build gives the program when main() has not set one.
const QString kBuildVersion = u"1.0"_s;

QFrame *separator(QWidget *parent, const QString &name, const QString &colour, int y)
{
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setStyleSheet(u"color: "_s + colour + u';');
    line->setGeometry(8, y, 366, 1);
    return line;
}

}

frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent, kFixedDialogFlags)
{
    setObjectName(u"frmAbout"_s);
    setFixedSize(382, 237);
    CenterForm(this, true);
    setWindowTitle(g_sAppTitle + u" 정보"_s);

    m_picIcon = PlaceControl(new QLabel(this), u"picIcon"_s, QRect(12, 12, 32, 32));
    // If no icon has been set, Qt's windowIcon gives the application icon; it is drawn at 32×32.
    m_picIcon->setPixmap(windowIcon().pixmap(32, 32));

    m_lblTitle = new QLabel(g_sAppTitle, this);
    m_lblTitle->setObjectName(u"lblTitle"_s);
    m_lblTitle->setStyleSheet(u"color: blue;"_s);
    QFont titleFont(u"굴림"_s);
    titleFont.setPointSize(12);
    m_lblTitle->setFont(titleFont);
    m_lblTitle->setGeometry(60, 10, 300, 22);

    m_lblVersion = PlaceControl(new QLabel(u"버전 "_s + VersionText(), this), u"lblVersion"_s,
                                QRect(60, 34, 300, 18));

    m_lblDescription = new QLabel(this);
    m_lblDescription->setObjectName(u"lblDescription"_s);
    m_lblDescription->setFrameShape(QFrame::Box);
    m_lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblDescription->setText(u"\n\n    이 프로그램은 헤어샵 회원포인트/고객관리 업무 전산관리를\n\n"_s
                              u"    목적으로 로벨소프트에서 제작한 프로그램입니다."_s);
    m_lblDescription->setGeometry(8, 58, 366, 100);

    // A sunken separator: a grey line over a white one.
    separator(this, u"Line1_0"_s, u"gray"_s, 166);
    separator(this, u"Line1_1"_s, u"white"_s, 167);

    m_lblDisclaimer = new QLabel(QString(), this);
    m_lblDisclaimer->setObjectName(u"lblDisclaimer"_s);
    m_lblDisclaimer->setStyleSheet(u"color: red;"_s);
    m_lblDisclaimer->setGeometry(8, 176, 250, 52);

    m_cmdOK = PlaceControl(new QPushButton(u"확인"_s, this), u"cmdOK"_s, QRect(266, 174, 108, 26));
    // As the default button, OK takes Enter.
    m_cmdOK->setDefault(true);
    connect(m_cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    m_cmdSysInfo = PlaceControl(new QPushButton(u"시스템 정보(&S)..."_s, this), u"cmdSysInfo"_s,
                                QRect(266, 204, 108, 26));
    // Not auto-default, so focusing this button does not move Enter away from OK.
    m_cmdSysInfo->setAutoDefault(false);
    connect(m_cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
}

QString frmAbout::VersionText()
{
    // The version is empty unless the application set one, and then the build version is used.
    QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        version = kBuildVersion;
    QStringList parts = version.split(u'.');
    while (parts.size() < 3)
        parts << u"0"_s;
    return parts.mid(0, 3).join(u'.');
}

QList<frmAbout::SysInfoProgram> frmAbout::SysInfoCandidates()
{
    const SysInfoProgram kde{u"kinfocenter"_s, {}};
    const SysInfoProgram gnome{u"gnome-control-center"_s, {u"info-overview"_s}};
    const SysInfoProgram xfce{u"xfce4-about"_s, {}};
    const SysInfoProgram profiler{u"hardinfo"_s, {}};
    // Upper-cased so the desktop names match in any case; a value such as "ubuntu:GNOME" still
    // contains GNOME.
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toUpper();
    QList<SysInfoProgram> order;
    if (desktop.contains(u"KDE"_s))
        order << kde;
    if (desktop.contains(u"GNOME"_s))
        order << gnome;
    if (desktop.contains(u"XFCE"_s))
        order << xfce;
    // The remaining programs follow in a fixed order, skipping those already placed. A GNOME
    // desktop gives gnome, hardinfo, kde, xfce; an unknown desktop gives hardinfo, kde, gnome,
    // xfce.
    for (const SysInfoProgram &p : {profiler, kde, gnome, xfce}) {
        const bool listed = std::any_of(order.cbegin(), order.cend(),
                                        [&p](const SysInfoProgram &q) { return q.program == p.program; });
        if (!listed)
            order << p;
    }
    return order;
}

void frmAbout::StartSysInfo()
{
    // The first program the desktop has is the one; if it will not start,
    // there is no system information now.
    for (const SysInfoProgram &candidate : SysInfoCandidates()) {
        // findExecutable searches PATH; a program that is not installed is skipped.
        const QString path = QStandardPaths::findExecutable(candidate.program);
        if (path.isEmpty())
            continue;
        if (StartProgram(path, candidate.arguments))
            return;
        break;
    }
    MsgBox(u"지금은 시스템 정보를 사용할 수 없습니다."_s, vbOKOnly);
}
