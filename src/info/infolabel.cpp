/*
 * Draws and sizes the info window's labels and turns their mouse events into signals. The kind
 * given at construction decides colour, cursor and which signals go out: text labels report
 * presses and drags, links change colour instead, and both report clicks as judged by the click
 * tracker. That tracker must see each press before its release.
 */
#include "infolabel.h"

#include <QMouseEvent>

#include <algorithm>

namespace info {

namespace {

const QColor textColour{0, 0, 0};
const QColor linkColour{0, 0, 255};
const QColor hotLinkColour{255, 0, 0};

QFont labelFont(int pixelSize, bool underline)
{
    QFont font;
    // DejaVu Sans stands in where Verdana is not installed.
    font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixelSize);
    font.setUnderline(underline);
    return font;
}

} // namespace

InfoLabel::InfoLabel(const QString &name, Kind kind, int pixelSize, QWidget *parent)
    : QLabel(parent)
    , m_kind(kind)
{
    setObjectName(name);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(false);
    setFont(labelFont(pixelSize, kind == Kind::Link));
    setTextColour(kind == Kind::Link ? linkColour : textColour);
    if (kind == Kind::Link)
        setCursor(Qt::PointingHandCursor);
}

// Drops any larger size that setBounds gave and keeps the position.
void InfoLabel::setCaption(const QString &text)
{
    setText(text);
    adjustSize();
}

void InfoLabel::setBounds(int left, int top, int width, int height)
{
    setGeometry(left, top, width, height);
    // Width and height act as minimums: with 278 asked and 290 needed, the label becomes 290 wide.
    // The caption must be set before this call to count.
    const QSize needed = sizeHint();
    resize(std::max(width, needed.width()), std::max(height, needed.height()));
}

void InfoLabel::setTextColour(const QColor &colour)
{
    QPalette p = palette();
    // QLabel paints its text in the WindowText role.
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

void InfoLabel::mousePressEvent(QMouseEvent *event)
{
    m_click.press(event);
    if (m_kind == Kind::Text)
        Q_EMIT mousePressed(event->button(), event->position().toPoint());
}

void InfoLabel::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton || m_kind != Kind::Text) {
        // An ignored event goes on to the parent widget, so moves over a link are not swallowed
        // here.
        event->ignore();
        return;
    }
    // Given in screen coordinates, which stay meaningful while the label itself moves along with a
    // dragged window.
    Q_EMIT mouseDragged(event->globalPosition().toPoint(), event->buttons());
}

void InfoLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_click.release(event, this))
        Q_EMIT clicked();
}

void InfoLabel::enterEvent(QEnterEvent *event)
{
    if (m_kind == Kind::Link)
        setTextColour(hotLinkColour);
    QLabel::enterEvent(event);
}

void InfoLabel::leaveEvent(QEvent *event)
{
    if (m_kind == Kind::Link)
        setTextColour(linkColour);
    QLabel::leaveEvent(event);
}

} // namespace info
