// nuribit-notice-picture FILE: draws the start-up notice the program shows
// before its main window (Image/SoftwareInfoMsg.jpg): what to do first and
// where the manual is, in the notice's picture size. Run by the build with
// the offscreen platform; the picture is made anew each time.

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// The notice box's picture area.
constexpr int kWidth = 454;
constexpr int kHeight = 404;

struct Step {
    QString title;
    QString detail;
};

const QString kHeading = u"누리빗을 처음 쓰실 때"_s;
const Step kSteps[] = {
    {u"1. 가게 정보 입력"_s, u"[자료등록] - [사용자등록/환경설정]에서\n가게 이름, 주소, 전화번호를 입력합니다."_s},
    {u"2. 기초 자료 등록"_s, u"[자료등록]에서 직원, 상품(시술), 고객을\n등록합니다. 판매 중에도 바로 등록됩니다."_s},
    {u"3. 판매 입력"_s, u"주 화면 맨 아래 줄에 고객명, 상품명 순으로\n입력하면 곧바로 저장됩니다."_s},
    {u"4. 자료 보관"_s, u"하루를 마치면 [파일] - [데이터 백업 및\n서버보관]으로 자료를 보관하세요."_s},
};
const QString kManual = u"사용 설명서: [도움말] - [누리빗 도움말]\n(프로그램 폴더의 Doc/설명서.htm)"_s;

QFont nanum(int pixelSize, bool bold)
{
    QFont font(u"NanumGothic"_s);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QImage draw()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The heading on a band of the program's blue.
    const QColor blue(0x1f, 0x4e, 0x8c);
    p.fillRect(0, 0, kWidth, 52, blue);
    p.setPen(Qt::white);
    p.setFont(nanum(22, true));
    p.drawText(QRect(0, 0, kWidth, 52), Qt::AlignCenter, kHeading);

    int y = 64;
    for (const Step &step : kSteps) {
        p.setPen(blue);
        p.setFont(nanum(15, true));
        p.drawText(QRect(20, y, kWidth - 40, 20), Qt::AlignLeft | Qt::AlignVCenter, step.title);
        p.setPen(Qt::black);
        p.setFont(nanum(13, false));
        p.drawText(QRect(36, y + 21, kWidth - 56, 40), Qt::AlignLeft | Qt::AlignTop, step.detail);
        y += 66;
    }
    p.setPen(QColor(0xc0, 0xc0, 0xc0));
    p.drawLine(20, y + 2, kWidth - 20, y + 2);
    p.setPen(Qt::black);
    p.setFont(nanum(13, true));
    p.drawText(QRect(20, y + 8, kWidth - 40, kHeight - y - 12), Qt::AlignLeft | Qt::AlignTop, kManual);
    p.end();
    return image;
}

// The texts the picture shows, kept with it as its description.
QString description()
{
    QStringList lines{kHeading};
    for (const Step &step : kSteps)
        lines << step.title << QString(step.detail).replace(u'\n', u' ');
    lines << QString(kManual).replace(u'\n', u' ');
    return lines.join(u'\n');
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    if (args.size() != 1) {
        err << u"usage: nuribit-notice-picture FILE\n"_s;
        return 2;
    }
    if (!QFontDatabase::families().contains(u"NanumGothic"_s)) {
        err << u"nuribit-notice-picture: NanumGothic 글꼴이 없습니다 (fonts-nanum).\n"_s;
        return 1;
    }
    QImage picture = draw();
    picture.setText(u"Description"_s, description());
    QImageWriter writer(args[0], "jpg");
    writer.setQuality(92);
    if (!writer.write(picture)) {
        err << u"nuribit-notice-picture: "_s << args[0] << u": "_s << writer.errorString() << u"\n"_s;
        return 1;
    }
    return 0;
}
