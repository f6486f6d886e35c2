#include "ui/SplashDialog.h"

#include "platform/Dialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScreen>

#include <algorithm>

QPixmap SplashPicture()
{
    QPixmap pm(97, 104);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A round base with a standing figure: the miniature the program is about.
    QRadialGradient base(48, 92, 40);
    base.setColorAt(0, QColor(90, 90, 110));
    base.setColorAt(1, QColor(30, 30, 45));
    p.setPen(Qt::NoPen);
    p.setBrush(base);
    p.drawEllipse(QRectF(10, 80, 77, 20));
    QLinearGradient body(30, 10, 70, 90);
    body.setColorAt(0, QColor(205, 170, 90));
    body.setColorAt(1, QColor(120, 80, 30));
    p.setBrush(body);
    p.drawEllipse(QRectF(38, 8, 22, 22));                     // head
    QPainterPath cloak;
    cloak.moveTo(49, 28);
    cloak.cubicTo(72, 34, 76, 70, 70, 88);
    cloak.lineTo(28, 88);
    cloak.cubicTo(22, 70, 26, 34, 49, 28);
    p.drawPath(cloak);
    p.setPen(QPen(QColor(70, 170, 255), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(70, 56), QPointF(88, 14));             // a blade of light
    p.setPen(QPen(QColor(220, 240, 255), 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(70, 56), QPointF(88, 14));
    return pm;
}

TSplashDialogBox::TSplashDialogBox(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("SplashDialogBox"));
    setWindowTitle(qv::applicationTitle());
    setModal(false);
    // The box only informs: it never takes the focus from the window behind.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setFont(QFont(QStringLiteral("Verdana")));
    setFixedSize(371, 106);

    TheImage = new QLabel(this);
    TheImage->setObjectName(QStringLiteral("TheImage"));
    TheImage->setGeometry(8, 1, 97, 104);
    TheImage->setAlignment(Qt::AlignCenter);
    TheImage->setAttribute(Qt::WA_TranslucentBackground);
    TheImage->setPixmap(SplashPicture());

    SplashLabel = new QLabel(QStringLiteral("A virtue patience is ......"), this);
    SplashLabel->setObjectName(QStringLiteral("SplashLabel"));
    QFont font(QStringLiteral("Times New Roman"));
    font.setBold(true);
    font.setPixelSize(24);
    // Where the serif face that stands in is wider than the original one,
    // the text is set smaller so that it stays whole inside the box.
    // The widths grow with the size, so the size is first estimated from
    // the width at 24 pixels and then settled in single steps: each size
    // measured loads a font of its own, which costs a start dearly.
    const int room = width() - 118 - 6;
    const QString text = SplashLabel->text();
    auto fits = [&](int size) {
        font.setPixelSize(size);
        return QFontMetrics(font).horizontalAdvance(text) <= room;
    };
    const int widest = QFontMetrics(font).horizontalAdvance(text);
    int size = 24;
    if (widest > room) {
        size = std::clamp(24 * room / std::max(1, widest), 12, 23);
        while (size > 12 && !fits(size))
            --size;
        while (size < 23 && fits(size + 1))
            ++size;
    }
    font.setPixelSize(size);
    SplashLabel->setFont(font);
    SplashLabel->move(118, 41);
    SplashLabel->adjustSize();
}

void TSplashDialogBox::ShowPleaseWait()
{
    // Centred on the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    repaint();
    // One round of painting so the box is on the screen before the caller
    // blocks; no input is taken meanwhile.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TSplashDialogBox::HidePleaseWait()
{
    hide();
}
